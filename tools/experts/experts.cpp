#include "tools/experts/experts.h"

#include "mainwindow/message_box_form.h"

// Until these dialogs exist the author is told so, and the callers see a cancel.
bool RunDialogHelpExpert(QWidget*) {
  ShowCommandUnavailable();
  return false;
}

bool RunThumbnailExpert(QWidget*) {
  ShowCommandUnavailable();
  return false;
}

bool RunQuizExpert(QWidget*) {
  ShowCommandUnavailable();
  return false;
}

void EditTopicsProperties(QWidget*) { ShowCommandUnavailable(); }

void EditBrowseSequences() { ShowCommandUnavailable(); }
