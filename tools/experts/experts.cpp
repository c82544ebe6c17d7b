#include "tools/experts/experts.h"

#include "mainwindow/message_box_form.h"

// Stand-in: the author is told each dialog is not available, and the callers see a cancel.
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
