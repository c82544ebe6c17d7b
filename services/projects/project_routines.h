#pragma once
// Files of the open project and other projects' topics, as the topic model
// includes them. Without a project object nothing is found.
#include <string>

// The shared-content file of a model reference (the part after "@", trimmed)
// with the extension ".MOJ" in the project's "MODELES.VRN" folder, else in the
// work folder's; empty when neither exists.
std::string GetModelFilePath(const std::string& reference);
// The text of a topic of another registered project; empty when not found.
// Stand-in: always empty; other projects' stores are not read.
std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title);

// The project file of a registered project: the folder is "Répertoire du
// projet" of the project's section of the application INI (default the work
// folder + the name), and the path that folder + name + ".tbx", lower-cased;
// when no such file exists, the work folder + name is tried the same way. An
// existing path is kept in the project object's path cache; empty when none
// exists or the name is empty.
std::string GetProjectFilePath(const std::string& name);

// The main window's caption (UpdateMainCaption shows it): the open project's
// name, " version " and its version (else "VARNEL"), then " - " and the title
// of the topic on show when there is one, and in debug mode " - " and that
// topic's record number. Without a project object: "VARNEL" alone.
std::string MainCaption();

// Reads the project's counter of context numbers when a project opens, giving
// numbers to the topics when there is none.
// Stand-in: nothing; topics keep the numbers they have.
void LoadMapIdCounter();
