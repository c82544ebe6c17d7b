#include "tools/experts/experts.h"

bool RunDialogHelpExpert(QWidget*) { return false; }

bool RunThumbnailExpert(QWidget*) { return false; }

bool RunQuizExpert(QWidget*) { return false; }

void EditTopicsProperties(QWidget*) {}

void EditBrowseSequences() {}
