#pragma once
// Files of the open project and other projects' topics, as the topic model
// includes them. The project object completes these; until then no project
// is open and nothing is found.
#include <string>

// The shared-content file of a model reference (the part after "@", trimmed)
// with the extension ".MOJ" in the project's "MODELES.VRN" folder, else in the
// work folder's; empty when neither exists.
std::string GetModelFilePath(const std::string& reference);
// The text of a topic of another registered project; empty when not found.
std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title);
