#pragma once
// Files of the open project and other projects' topics, as the topic model
// includes them. Without a project object nothing is found.
#include <string>

// The shared-content file of a model reference (the part after "@", trimmed)
// with the extension ".MOJ" in the project's "MODELES.VRN" folder, else in the
// work folder's; empty when neither exists.
std::string GetModelFilePath(const std::string& reference);
// The text of the topic at `position` (from 0) of a project's record-number
// list, read from the project's ".hdt" store without opening the project.
// The project is a registered name or the path of its project file. When the
// position is past the list of the open project, that project is saved and
// its list read again. Empty when the project file or the record is not found.
std::string ReadProjectTopicText(const std::string& project, int position);
// The text of the topic of that title (trimmed, letter case ignored) of a
// registered project's outline; empty when not found.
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

// The text shown for a topic: its "_AlternateTitle_" property, else the file
// name (without folder) when the text names an existing file, else
// GetTopicTitle.
std::string GetTopicDisplayTitle(const std::string& titleOrFile);

class TStringList;
// Fills the list with the topic's bookmarks, every conditional block counted
// (the publication-running flag is off for the scan); the count.
int GetTopicBookmarks(const std::string& title, TStringList& list);

class TOutline;
// The first item from item 2 on whose text is the name, or the prefix and the
// name, letter case ignored; 0 when none.
int FindOutlineItem(const TOutline& outline, const std::string& name, const std::string& prefix);
// Selects the topic-tree line whose text is the link element's target; nothing
// when no line has it.
void GoToLinkTarget(const std::string& element);
// The model file of a reference, as GetModelFilePath (the model dialogs call it by this name).
inline std::string FindModelFile(const std::string& reference) { return GetModelFilePath(reference); }
