#pragma once
// WinHelp macros as links of the web outputs.
#include <string>

// The link target for HTML output of a macro text held by a topic. Will
// convert every macro of the catalogue; for now a web address ("http:",
// "https:", "mailto:") up to its first quote, apostrophe, ")" or comma, and
// empty for anything else.
std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle);
