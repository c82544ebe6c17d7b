#pragma once
// The sample project that the run command opens: a short guide to the system
// written as a help project, with topics in a tree, formatting, links between
// topics, a table and a picture (drawn here). It is made by the system's own
// topic store, so it opens like any project the system made.
#include <string>
#include <utility>
#include <vector>

// The project's name: its file is "Exemple.TBX" in its folder.
inline constexpr const char* kSampleProjectName = "Exemple";

// Writes the sample project into `folder` (made when missing) unless a
// project file is already there, so that an author's changes are kept.
// Returns the project file.
std::string MakeSampleProject(const std::string& folder);

// Registers the project of `folder` in the application INI `iniFile` as the
// project commands do ("Date de creation", "Répertoire du projet", the next
// "P" key of "Projets"), unless its section already has a creation date.
void RegisterSampleProject(const std::string& iniFile, const std::string& folder);

// The picture of the sample (a diagram of the way from topics to outputs), as
// PNG bytes.
std::string SamplePicturePng();

// The sample's topics in outline order: title and markup (Windows-1252).
std::vector<std::pair<std::string, std::string>> SampleTopicTexts();
