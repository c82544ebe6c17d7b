#pragma once
// The experts and batch dialogs of the project tools that the main window's
// numbered commands run. Each is a stand-in: it tells the author the dialog
// is not available and answers as when the user cancelled.
class QWidget;

// The dialog-help expert, modal; true when it ended with OK.
// Stand-in: false.
bool RunDialogHelpExpert(QWidget* owner);
// The thumbnail expert, modal; true when it ended with OK.
// Stand-in: false.
bool RunThumbnailExpert(QWidget* owner);
// The multiple-choice quiz expert, modal; true when it ended with OK.
// Stand-in: false.
bool RunQuizExpert(QWidget* owner);
// The batch topic-properties dialog over the project's topics.
// Stand-in: nothing changes.
void EditTopicsProperties(QWidget* owner);
// The browse-sequence organiser over the project's topics and their "BROWSE"
// values.
// Stand-in: nothing changes.
void EditBrowseSequences();
