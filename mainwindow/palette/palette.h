#pragma once
// The fixed palette of 177 positions in which topic markup, object codes and
// some settings store a colour as a number. The values are part of the meaning
// of stored data and never change.
#include "platform/vcl/graphics.h"

// The colour of a position; any position outside 0..176 is white, and so are
// 16, 175 and 176.
TColor PaletteIndexToColor(int index);
// The lowest position of 1..174 holding exactly that colour (white gives 16,
// black 1); a colour not in the palette gives $FFFFFF (16777215).
int ColorToPaletteIndex(TColor color);
// The position of 1..174 whose colour lies nearest (red, green and blue
// distances squared and added; the lowest position on a tie): what an object
// writes for a colour chosen outside the palette, since a packed field cannot
// hold $FFFFFF.
int NearestPaletteIndex(TColor color);
