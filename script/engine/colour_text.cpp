/*
 * Turns colour text into a TColor after trimming it. "#" with exactly six hex digits is split into
 * red, green and blue bytes, and "$" with one to eight hex digits is taken as the colour value
 * itself. Anything else gives 0.
 */
#include "script/engine/colour_text.h"

#include <charconv>

#include "platform/vcl/sysutils.h"

namespace {
bool ReadHex(std::string_view digits, unsigned& value) {
  if (digits.empty() || digits.size() > 8) return false;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
  // Both tests are needed: from_chars stops at the first non-hex digit, so "1G" would otherwise be
  // read as 1.
  return error == std::errc() && end == digits.data() + digits.size();
}
}  // namespace

TColor TextToColor(std::string_view text) {
  const std::string trimmed = Trim(text);
  const std::string_view t = trimmed;
  unsigned value = 0;
  if (t.size() == 7 && t[0] == '#' && ReadHex(t.substr(1), value))
    return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
  if (t.size() > 1 && t[0] == '$' && ReadHex(t.substr(1), value)) return static_cast<TColor>(value);
  return 0;
}
