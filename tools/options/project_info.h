#pragma once
// The project-information dialog (creation date, description and the other
// information of a project). Declared here with the least its callers need
// until the dialog is built: nothing is shown.
#include <string>

class QWidget;

void ShowProjectInfo(QWidget* owner, const std::string& projectName);
