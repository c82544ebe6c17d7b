#include "editor/dialogs/keyword_dialogs.h"

#include "mainwindow/message_box_form.h"

// Stand-in: the author is told the dialog is not available; no keyword is given.
std::string EditKeywords(QWidget*, const std::string&) {
  ShowCommandUnavailable();
  return {};
}
