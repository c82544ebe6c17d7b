#pragma once
// How projects come into being and into the list of known projects: the
// routines that the project commands call in the project tools. Each is
// declared here with the least it must do until the project tools are built,
// which is to answer as when the user cancelled; the comment of each says
// what it will do.
#include <string>

// Shows the project-model manager and answers how a new project starts:
// 0 cancelled, 1 a blank project, 2 a project from a model (`path` receives
// the model's first "*.avr" archive), 3 a WinHelp import, 4 an archive
// extraction. Until the manager exists: 0.
int ChooseProjectStart(std::string& path);

// Runs the new-project wizard and the project definition dialog, which
// create, register and open the project; true when a project was created.
// Until they exist: false.
bool NewProjectWizard();

// Opens the WinHelp import dialog, which imports a WinHelp project as a new
// project. Until it exists: nothing.
void ImportWinHelpProject();

// Extracts a model archive into a new project and opens it; false at once
// when the file does not exist. Until the archive dialog exists: false.
bool ExtractModelArchive(const std::string& modelFile);

// Registers the existing project file folder + name in the application INI
// and opens it; a name already registered is refused with a message. Until
// the project registry exists: nothing.
void RegisterProject(const std::string& folder, const std::string& name);
