#pragma once
// The keyword dialogs of the topic editor. Declared here with the least their
// callers need until the dialogs are built: the add-keywords dialog answers
// as when cancelled.
#include <string>

class QWidget;

// Shows the add-keywords dialog on an entry text; returns one keyword entry
// per line (CR LF between lines), or empty when cancelled. Until it is built: empty.
std::string EditKeywords(QWidget* owner, const std::string& entry);
