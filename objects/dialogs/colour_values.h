#pragma once
// What the colour picker computes, without a widget: the web colours, the
// preset colours, the lighter and darker variants, the channel texts in
// decimal or hexadecimal, the hints and the personal colours as the
// application INI keeps them ("ColorA" .. "ColorP" = six hexadecimal digits
// in the order blue, green, red).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/vcl/graphics.h"

class TStringList;

// The web colours: 18 columns by 12 rows of 10 x 10 pixel cells; each channel
// is 0, 51, 102, 153, 204 or 255.
inline constexpr int kWebColumns = 18;
inline constexpr int kWebRows = 12;
inline constexpr int kWebCell = 10;
TColor WebColourAt(int column, int row);

// The sixteen preset swatches, left to right.
const std::array<TColor, 16>& PresetColours();

// The personal slots: "ColorA" .. "ColorP".
inline constexpr int kPersonalSlots = 16;
std::string PersonalSlotName(int slot);
// The slot of a name ("ColorA" = 0); -1 for any other name.
int PersonalSlotOf(std::string_view name);
// A slot's value as kept in the INI: one to six hexadecimal digits of the
// colour value (blue, green, red); nothing for an empty or malformed value.
std::optional<TColor> ReadPersonalColour(std::string_view value);
// The six digits the INI keeps for a colour (blue, green, red, upper case).
std::string PersonalColourText(TColor color);

// Variant `index` (0..2) of the colour: 2 x intensity plus 64, 32 or 96 added
// to each channel (at most 255), or taken from it (at least 0) when darker.
TColor ColourVariant(TColor color, int intensity, int index, bool lighter);
// The outline of a chosen personal slot and of the previous colour: 64
// darker on each channel.
TColor Darker64(TColor color);

// A swatch's hint: the colour value in decimal, or "#RRGGBB" in upper case.
std::string ColourHint(TColor color, bool decimal);
// A channel as its box shows it: up to three decimal digits, or two
// hexadecimal digits.
std::string ChannelText(int value, bool decimal);
// A channel box's text as a value: what is not a number reads as 0, and a
// value above 255 as 255.
int ReadChannel(std::string_view text, bool decimal);
