#pragma once
// The archive, copy and repair dialogs of the project tools that the main
// window's commands open. Each is a stand-in: it tells the author the dialog
// is not available and answers as when the user cancelled.
#include <string>

class QWidget;

// Runs the project archiver on the project file (default archive in
// "ARCHIVES.VRN", named after the project, extension ".avr").
// Stand-in: nothing is archived.
void ExecuteArchiver(QWidget* owner, const std::string& projectFile);

// Runs the project-archive extraction dialog and, when confirmed, opens the
// extracted project.
// Stand-in: nothing is extracted.
void ExecuteExtractArchive(QWidget* owner);

// The inter-project copy dialog; true on OK, the copied topic text being left
// on the clipboard.
// Stand-in: false.
bool ExecuteCopyTopics(QWidget* owner);

// The index repair dialog for the topic title: on OK the record number typed
// becomes that of the tree's selected line, and true is returned.
// Stand-in: false.
bool ExecuteBadIndex(const std::string& title);
