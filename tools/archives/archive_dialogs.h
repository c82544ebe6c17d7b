#pragma once
// The archive, copy and repair dialogs of the project tools that the main
// window's commands open. Each is declared here with the least it must do
// until its dialog is built, which is to answer as when the user cancelled;
// the comment of each says what it will do.
#include <string>

class QWidget;

// Runs the project archiver on the project file (default archive in
// "ARCHIVES.VRN", named after the project, extension ".avr"). Until the
// archiver exists: nothing.
void ExecuteArchiver(QWidget* owner, const std::string& projectFile);

// Runs the project-archive extraction dialog and, when confirmed, opens the
// extracted project. Until it exists: nothing.
void ExecuteExtractArchive(QWidget* owner);

// The inter-project copy dialog; true on OK, the copied topic text being left
// on the clipboard. Until it exists: false.
bool ExecuteCopyTopics(QWidget* owner);

// The index repair dialog for the topic title: on OK the record number typed
// becomes that of the tree's selected line, and true is returned. Until it
// exists: false.
bool ExecuteBadIndex(const std::string& title);
