/*
 * Colour arithmetic and text conversions behind the picker: the web grid, the preset list,
 * personal slot names and their hexadecimal values, lighter and darker variants, tooltip text, and
 * one channel read or written in decimal or hexadecimal. Apart from the preset array, nothing here
 * keeps state.
 */
#include "objects/dialogs/colour_values.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

TColor WebColourAt(int column, int row) {
  column = std::clamp(column, 0, kWebColumns - 1);
  row = std::clamp(row, 0, kWebRows - 1);
  // Six blocks of 6 x 6, one per step of red: green across a block, blue down.
  const int red = column / 6 + 3 * (row / 6);
  return RGB(red * 51, (column % 6) * 51, (row % 6) * 51);
}

const std::array<TColor, 16>& PresetColours() {
  static const std::array<TColor, 16> colours = {
      RGB(0x73, 0xC6, 0xEF), RGB(0x14, 0xA1, 0xFF), RGB(0x42, 0x7B, 0xD6), RGB(0x55, 0x77, 0xBB),
      RGB(0xFF, 0x88, 0x00), RGB(0xE7, 0x73, 0x18), RGB(0xEF, 0x63, 0x29), RGB(0xA6, 0x0F, 0x38),
      RGB(0xB5, 0xCE, 0x29), RGB(0x94, 0xAD, 0x10), RGB(0x7F, 0xC3, 0x1C), RGB(0x2C, 0xAF, 0x2D),
      RGB(0x80, 0x82, 0x85), RGB(0xFF, 0xFF, 0xFF), RGB(0xB5, 0xCE, 0xDE), RGB(0x17, 0x4C, 0x19)};
  return colours;
}

// Slot 2 gives "ColorC"; the slot is not range-checked here.
std::string PersonalSlotName(int slot) { return std::string("Color") + static_cast<char>('A' + slot); }

int PersonalSlotOf(std::string_view name) {
  // The inverse of PersonalSlotName; any other name, including a lowercase letter, gives -1.
  if (name.size() != 6 || name.substr(0, 5) != "Color") return -1;
  const int slot = name[5] - 'A';
  return slot >= 0 && slot < kPersonalSlots ? slot : -1;
}

std::optional<TColor> ReadPersonalColour(std::string_view value) {
  // A value that is not plain hexadecimal is left alone: the slot stays black
  // and the text goes back to the INI as it was.
  if (value.empty() || value.size() > 6) return std::nullopt;
  TColor color = 0;
  for (const char c : value) {
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    // The digits build the number as written. Example: "0000FF" gives 255.
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::toupper(c) - 'A' + 10;
    color = color * 16 + digit;
  }
  return color;
}

std::string PersonalColourText(TColor color) {
  char text[8];
  // Six zero-padded uppercase digits, the form ReadPersonalColour reads back.
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color) & 0xFFFFFFu);
  return text;
}

TColor ColourVariant(TColor color, int intensity, int index, bool lighter) {
  static constexpr int kSteps[3] = {64, 32, 96};
  // Example: intensity 10 and index 2 give a step of 2 * 10 + 96 = 116, so a channel of 200
  // lightens to 255 (clamped) and darkens to 84.
  const int step = 2 * std::clamp(intensity, 0, 64) + kSteps[std::clamp(index, 0, 2)];
  const auto shift = [&](int channel) { return std::clamp(channel + (lighter ? step : -step), 0, 255); };
  return RGB(shift(GetRValue(color)), shift(GetGValue(color)), shift(GetBValue(color)));
}

TColor Darker64(TColor color) {
  // Each channel drops by 64 and stops at 0.
  return RGB(std::max(GetRValue(color) - 64, 0), std::max(GetGValue(color) - 64, 0),
             std::max(GetBValue(color) - 64, 0));
}

std::string ColourHint(TColor color, bool decimal) {
  const TColor value = color & 0xFFFFFF;
  // The decimal hint is the whole 24-bit integer; the hexadecimal one is #RRGGBB in red, green,
  // blue order.
  if (decimal) return std::to_string(value);
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(value), GetGValue(value), GetBValue(value));
  return text;
}

std::string ChannelText(int value, bool decimal) {
  // Clamping keeps the hexadecimal form within two digits.
  value = std::clamp(value, 0, 255);
  if (decimal) return std::to_string(value);
  char text[4];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

int ReadChannel(std::string_view text, bool decimal) {
  long value = 0;
  bool any = false;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    int digit = -1;
    if (std::isdigit(u)) digit = c - '0';
    else if (!decimal && std::isxdigit(u)) digit = std::toupper(u) - 'A' + 10;
    // Reading stops at the first character that is not a digit of the base. The running value is
    // capped at 1000 so long input cannot overflow, and the result at 255. Examples: "300" decimal
    // gives 255, "1G" hexadecimal gives 1, "" gives 0.
    if (digit < 0) break;
    any = true;
    value = std::min(value * (decimal ? 10 : 16) + digit, 1000L);
  }
  return any ? static_cast<int>(std::min(value, 255L)) : 0;
}
