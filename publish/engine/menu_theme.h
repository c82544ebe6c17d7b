#pragma once
// The style sheet and script of a menu's theme, written beside the menu's array.
#include <string>

class TxdataNode;

// Writes output folder + name + theme + ".css" and ".js" from the theme's
// templates of the work folder, filled with the menu's look.
// Stand-in: writes nothing until the theme writer is built.
void WriteMenuTheme(const TxdataNode& menu, const std::string& theme, const std::string& name,
                    const std::string& folder);
