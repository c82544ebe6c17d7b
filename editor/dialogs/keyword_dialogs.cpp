#include "editor/dialogs/keyword_dialogs.h"

#include "mainwindow/message_box_form.h"

// Until the keyword dialog exists the author is told so; no keyword is given.
std::string EditKeywords(QWidget*, const std::string&) {
  ShowCommandUnavailable();
  return {};
}
