#pragma once
// WinHelp macros as links of the web outputs.
#include <string>

// The link target for HTML output of a macro text held by a topic.
// Stand-in: a web address ("http:", "https:", "mailto:") up to its first
// quote, apostrophe, ")" or comma; empty for any other macro.
std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle);
