/*
 * Both lookups ignore their arguments and return empty text, so nothing is found.
 */
#include "services/toolbox/project_routines.h"

std::string GetModelFilePath(const std::string& reference) { return {}; }

std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title) { return {}; }
