#pragma once
// Colour texts as the scripts and the project's settings write them. The
// topic model, the project object and the topic editor read colours through
// it too, so it lives here, below them, rather than with the script
// library's colour functions.
#include <string>

#include "platform/vcl/graphics.h"

// A text holding "@": the project's CSS variable it names ("@fond" or
// "@fond@"), under the active theme; holding "#": "#RGB" or "#RRGGBB", any
// other form 0; holding "$": an integer, "$" introducing hexadecimal digits,
// 0 when unreadable; otherwise a colour name of the class library ("clRed",
// "clBtnFace") or a decimal number. A text that is none of these (an empty
// one included) raises EConvertError.
TColor TextToColor(const std::string& text);
