#pragma once
// The experts and batch dialogs of the project tools that the main window's
// numbered commands run. Each is declared here with the least it must do
// until its dialog is built, which is to answer as when the user cancelled;
// the comment of each says what it will do.
class QWidget;

// The dialog-help expert, modal; true when it ended with OK. Until it exists: false.
bool RunDialogHelpExpert(QWidget* owner);
// The thumbnail expert, modal; true when it ended with OK. Until it exists: false.
bool RunThumbnailExpert(QWidget* owner);
// The multiple-choice quiz expert, modal; true when it ended with OK. Until it exists: false.
bool RunQuizExpert(QWidget* owner);
// The batch topic-properties dialog over the project's topics. Until it exists: nothing.
void EditTopicsProperties(QWidget* owner);
// The browse-sequence organiser over the project's topics and their "BROWSE"
// values. Until it exists: nothing.
void EditBrowseSequences();
