#pragma once
// How projects come into being and into the list of known projects: the
// routines that the project commands call in the project tools. Each is a
// stand-in that answers as when the user cancelled, as its comment says.
#include <string>

// Shows the project-model manager and answers how a new project starts:
// 0 cancelled, 1 a blank project, 2 a project from a model (`path` receives
// the model's first "*.avr" archive), 3 a WinHelp import, 4 an archive
// extraction.
// Stand-in: 0, `path` emptied.
int ChooseProjectStart(std::string& path);

// Runs the new-project wizard and the project definition dialog, which
// create, register and open the project; true when a project was created.
// Stand-in: false.
bool NewProjectWizard();

// Opens the WinHelp import dialog, which imports a WinHelp project as a new
// project.
// Stand-in: nothing.
void ImportWinHelpProject();

// Extracts a model archive into a new project and opens it; false at once
// when the file does not exist.
// Stand-in: false.
bool ExtractModelArchive(const std::string& modelFile);

// Registers the existing project file folder + name in the application INI
// and opens it; a name already registered is refused with a message.
// Stand-in: nothing.
void RegisterProject(const std::string& folder, const std::string& name);
