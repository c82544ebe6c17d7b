#pragma once
// The keyword dialogs of the topic editor.
#include <string>

class QWidget;

// Shows the add-keywords dialog on an entry text; returns one keyword entry
// per line (CR LF between lines), or empty when cancelled.
// Stand-in: tells the author the dialog is not available and answers empty.
std::string EditKeywords(QWidget* owner, const std::string& entry);
