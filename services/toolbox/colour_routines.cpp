/*
 * Derives shades, floors, palette colours, hexadecimal digits and a readability verdict from a
 * colour's red, green and blue bytes. The lighten, darken and shade routines all go through
 * AddToChannels, which resolves a system colour first and clamps each channel to 0..255 through
 * Clamp255; the floor, palette and hexadecimal routines work on the bytes as given.
 */
#include "services/toolbox/colour_routines.h"

#include <cmath>

#include "platform/vcl/sysutils.h"

namespace {
int Clamp255(long long v) { return v < 0 ? 0 : (v > 255 ? 255 : static_cast<int>(v)); }

// Adds `delta` to each channel of the resolved colour. The sum is taken in 64
// bits so that any amount a caller passes stays within the channel's range.
TColor AddToChannels(TColor color, long long delta) {
  TColor c = ColorToRGB(color);
  return RGB(Clamp255(GetRValue(c) + delta), Clamp255(GetGValue(c) + delta), Clamp255(GetBValue(c) + delta));
}
}  // namespace

TColor LightenColor(TColor color) { return AddToChannels(color, 64); }
TColor DarkenColor(TColor color) { return AddToChannels(color, -64); }
TColor LightenColorBy(TColor color, int amount) { return AddToChannels(color, amount); }
TColor DarkenColorBy(TColor color, int amount) { return AddToChannels(color, -static_cast<long long>(amount)); }

TColor ShadeColor(TColor color, int kind, int step) {
  // Taken in 64 bits so that doubling a large step cannot overflow before the clamp.
  long long a = 2 * static_cast<long long>(step);
  switch (kind) {
    // Kind 2 with step 10 adds 20 + 64 = 84 to every channel, so a channel of 200 stops at 255.
    case 1: return AddToChannels(color, a + 32);
    case 2: return AddToChannels(color, a + 64);
    case 3: return AddToChannels(color, a + 96);
    case 4: return AddToChannels(color, -(a + 32));
    case 5: return AddToChannels(color, -(a + 64));
    case 6: return AddToChannels(color, -(a + 96));
    default: return clBlack;
  }
}

TColor RaiseColorFloor(TColor rgb, int n) {
  // n = 70 gives 4 × 6 = 24; n = -5 gives -20, which raises no channel.
  int floor = 4 * (n % 64);  // C++ keeps the dividend's sign, as wanted
  return RGB(MaxInt(GetRValue(rgb), floor), MaxInt(GetGValue(rgb), floor), MaxInt(GetBValue(rgb), floor));
}

TColor NormalizeColor(TColor rgb) { return RGB(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }

TColor ColorFromIndex(int number) {
  static const TColor kPalette[15] = {RGB(0, 0, 0),     RGB(0x80, 0, 0),    RGB(0, 0x80, 0),    RGB(0x80, 0x80, 0),
                                      RGB(0, 0, 0x80),  RGB(0x80, 0, 0x80), RGB(0, 0x80, 0x80), RGB(0x80, 0x80, 0x80),
                                      RGB(0xC0, 0xC0, 0xC0), RGB(0xFF, 0, 0), RGB(0, 0xFF, 0),  RGB(0xFF, 0xFF, 0),
                                      RGB(0, 0, 0xFF),  RGB(0xFF, 0, 0xFF), RGB(0, 0xFF, 0xFF)};
  return number >= 0 && number < 15 ? kPalette[number] : RGB(0xFF, 0xFF, 0xFF);
}

std::string ColorToHtmlHex(TColor rgb) {
  // The bytes are read without ColorToRGB, so a system colour gives the digits of its own value,
  // not of what it paints.
  return IntToHex(static_cast<unsigned>(GetRValue(rgb)), 2) + IntToHex(static_cast<unsigned>(GetGValue(rgb)), 2) +
         IntToHex(static_cast<unsigned>(GetBValue(rgb)), 2);
}

std::string CheckColorContrast(TColor text, TColor background) {
  // A system colour is judged by its present value, as it is painted.
  TColor a = ColorToRGB(text), b = ColorToRGB(background);
  auto brightness = [](TColor c) { return (299.0 * GetRValue(c) + 587.0 * GetGValue(c) + 114.0 * GetBValue(c)) / 1000.0; };
  double brightnessDiff = std::fabs(brightness(a) - brightness(b));
  int colourDiff = std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
                   std::abs(GetBValue(a) - GetBValue(b));
  // White on black: brightness difference 255 and colour difference 765 give "OK"; mid grey (128)
  // on white: 127 and 381 give "!".
  bool brightOk = brightnessDiff >= 125.0, colourOk = colourDiff >= 500;
  if (brightOk && colourOk) return "OK";
  if (brightOk || colourOk) return "!";
  return "NO";
}

int MinInt(int a, int b) { return a < b ? a : b; }
int MaxInt(int a, int b) { return a > b ? a : b; }
