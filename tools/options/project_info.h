#pragma once
// The project-information dialog (creation date, description and the other
// information of a project).
// Stand-in: tells the author the dialog is not available; nothing is shown.
#include <string>

class QWidget;

void ShowProjectInfo(QWidget* owner, const std::string& projectName);
