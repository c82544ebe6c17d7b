#pragma once
// How projects come into being and into the list of known projects: the
// routines that the project commands call in the project tools. Those marked
// as stand-ins answer as when the user cancelled, as their comments say.
#include <functional>
#include <string>

// Shows the project-model manager and answers how a new project starts:
// 0 cancelled, 1 a blank project, 2 a project from a model (`path` receives
// the model's first "*.avr" archive), 3 a WinHelp import, 4 an archive
// extraction.
// Stand-in: the author is told that creating a project is not available yet;
// 0, `path` emptied.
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
// (the caller then opens it); a name already registered is refused with the
// message "Impossible de récupérer ..." (shown through `tell` when given,
// else in a message box) and false.
bool RegisterProject(const std::string& folder, const std::string& name,
                     const std::function<void(const std::string& message)>& tell = {});
