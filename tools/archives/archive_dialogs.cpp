#include "tools/archives/archive_dialogs.h"

#include "mainwindow/message_box_form.h"

// Stand-in: the author is told each dialog is not available, and the callers see a cancel.
void ExecuteArchiver(QWidget*, const std::string&) { ShowCommandUnavailable(); }

void ExecuteExtractArchive(QWidget*) { ShowCommandUnavailable(); }

bool ExecuteCopyTopics(QWidget*) {
  ShowCommandUnavailable();
  return false;
}

bool ExecuteBadIndex(const std::string&) {
  ShowCommandUnavailable();
  return false;
}
