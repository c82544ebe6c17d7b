#pragma once
// Links from the glossary terms of a text to their definitions.
#include <string>

// Stand-in: the glossary is not linked yet; the text comes back unchanged.
std::string AddDefinitionLinks(const std::string& text);
