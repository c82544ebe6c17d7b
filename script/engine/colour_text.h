#pragma once
// Colour texts of scripts and component parameters.
#include <string_view>

#include "platform/vcl/graphics.h"

// Stand-in: "#rrggbb" and "$" followed by a hexadecimal value ($BBGGRR) are
// read; project CSS variables ("@" and a name) and colour names ("clRed") are
// not known yet and give black.
TColor TextToColor(std::string_view text);
