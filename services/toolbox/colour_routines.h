#pragma once
// Small routines on colours for painting, the style sheets and the web output:
// lighter and darker shades, a floor on each channel, the readability test of a
// text colour on a background, the 16 colours of the colour numbers and the
// six hexadecimal digits of HTML. Colours are TColor values ($BBGGRR); the
// routines that say "resolved" first turn a system colour into its RGB value.
#include <string>

#include "platform/vcl/graphics.h"

// Resolved; each channel + 64, at most 255.
TColor LightenColor(TColor color);
// Resolved; each channel - 64, at least 0.
TColor DarkenColor(TColor color);
// Resolved; each channel + amount, kept within 0..255.
TColor LightenColorBy(TColor color, int amount);
// Resolved; each channel - amount, kept within 0..255.
TColor DarkenColorBy(TColor color, int amount);
// With a = 2 × step: kinds 1, 2, 3 lighten by a + 32, a + 64, a + 96; kinds 4,
// 5, 6 darken by the same amounts; any other kind gives black.
TColor ShadeColor(TColor color, int kind, int step);
// Each channel raised to at least 4 × (n mod 64), the remainder keeping the sign of n.
TColor RaiseColorFloor(TColor rgb, int n);
// The colour rebuilt from its red, green and blue bytes (the high byte dropped).
TColor NormalizeColor(TColor rgb);
// 0 black, 1 maroon, 2 green, 3 olive, 4 navy, 5 purple, 6 teal, 7 grey,
// 8 silver, 9 red, 10 lime, 11 yellow, 12 blue, 13 fuchsia, 14 aqua; else white.
TColor ColorFromIndex(int number);
// "RRGGBB" in capitals, from the colour's own bytes.
std::string ColorToHtmlHex(TColor rgb);
// The readability verdict of a text colour on a background: "OK" when the
// brightness difference is at least 125 and the colour difference at least
// 500, "!" when only one holds, "NO" when neither does.
std::string CheckColorContrast(TColor text, TColor background);
int MinInt(int a, int b);
int MaxInt(int a, int b);
