#pragma once
// The style sheet and script of a menu's theme, written beside the menu's array.
#include <string>

class TxdataNode;

// Writes output folder + name + theme + ".css" and ".js" from the theme's
// templates in the work folder's "SYSTEM.VRN", filled with the menu's look
// (font, colours, border). Nothing is written for a theme that has no
// templates or whose name could leave that folder.
void WriteMenuTheme(const TxdataNode& menu, const std::string& theme, const std::string& name,
                    const std::string& folder);
