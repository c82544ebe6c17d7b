#pragma once
// Colour texts as the scripts and the project's settings write them.
#include <string>

#include "platform/vcl/graphics.h"

// "@name": the project's CSS variable of that name (under the active theme);
// "#rrggbb": that colour; "$" and a hexadecimal value: that value; otherwise a
// colour name of the class library ("clRed") or a number. A text that is
// none of these gives black.
// Stand-in: kept in the script engine's folder, below the topic and project
// levels that call it, until the script library's built-in functions are
// built and take it over.
TColor TextToColor(const std::string& text);
