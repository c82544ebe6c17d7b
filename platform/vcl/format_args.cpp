/*
 * Copies the pattern's literal characters and, at each '%', reads one conversion, takes the next
 * argument in order and checks that the conversion's kind matches the argument's kind before
 * writing it. Texts are cut and padded by hand. Numbers go through snprintf with a pattern rebuilt
 * from the parts already read, so the length modifier always matches the long long that is passed.
 * Every rejection throws EConvertError through BadFormat, which quotes the whole pattern.
 */
#include "platform/vcl/format_args.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// One conversion of a checked pattern, as read from it.
struct TConversion {
  std::string flags;
  int width = -1;
  int precision = -1;
  char kind = 0;
};

// Whether c is one of the characters of the set (never the NUL that ends it).
bool OneOf(const char* set, char c) { return c != '\0' && std::strchr(set, c) != nullptr; }

[[noreturn]] void BadFormat(std::string_view pattern) {
  throw EConvertError("Format \"" + std::string(pattern) + "\" incorrect ou incompatible avec ses arguments");
}

// Reads the conversion after the '%' at `i`, leaving `i` on its last character.
TConversion ReadConversion(std::string_view pattern, std::size_t& i) {
  TConversion c;
  auto number = [&](int& value) {
    value = 0;
    while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') {
      value = value * 10 + (pattern[i++] - '0');
      // Checked after each digit, so "1024" passes and "1025" throws before the int can overflow.
      if (value > kMaxFormatWidth) BadFormat(pattern);
    }
  };
  ++i;
  while (i < pattern.size() && OneOf("-+ #0", pattern[i])) c.flags += pattern[i++];
  // A width cannot start with '0', since the loop above has already taken a leading '0' as a flag.
  if (i < pattern.size() && pattern[i] >= '1' && pattern[i] <= '9') number(c.width);
  if (i < pattern.size() && pattern[i] == '.') {
    ++i;
    number(c.precision);
  }
  while (i < pattern.size() && OneOf("hlLqjzt", pattern[i])) ++i;
  if (i >= pattern.size()) BadFormat(pattern);
  // The kind is any character that follows, '*' and '$' included; FormatArgs rejects any kind
  // other than 's' and "diuxX".
  c.kind = pattern[i];
  return c;
}

void AppendText(std::string& out, const TConversion& c, std::string_view text) {
  // With precision 3, "abcdef" becomes "abc"; with width 5, "abc" then gets 2 spaces.
  if (c.precision >= 0 && text.size() > static_cast<std::size_t>(c.precision)) text = text.substr(0, c.precision);
  const std::size_t pad = c.width > static_cast<int>(text.size()) ? c.width - text.size() : 0;
  const bool left = c.flags.find('-') != std::string::npos;
  if (!left) out.append(pad, ' ');
  out += text;
  if (left) out.append(pad, ' ');
}

void AppendNumber(std::string& out, const TConversion& c, long long number) {
  // Rebuilt from what was checked, with the length that the argument has.
  std::string pattern = "%" + c.flags;
  if (c.width >= 0) pattern += std::to_string(c.width);
  if (c.precision >= 0) pattern += "." + std::to_string(c.precision);
  pattern += "ll";
  pattern += c.kind;
  // Width and precision are each at most kMaxFormatWidth, which leaves room for both, the sign, a
  // prefix and the NUL.
  char buffer[2 * kMaxFormatWidth + 32];
  int n;
  // Only d and i take the signed value; u, x and X read the same bits as unsigned, so -1 under
  // "%x" prints sixteen 'f' digits.
  if (c.kind == 'd' || c.kind == 'i')
    n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), number);
  else
    n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), static_cast<unsigned long long>(number));
  if (n > 0) out.append(buffer, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}
}  // namespace

std::string FormatArgs(std::string_view pattern, std::span<const TFormatArg> args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%') {
      out += pattern[i];
      continue;
    }
    // "%%" writes one '%' and uses no argument.
    if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    const TConversion conversion = ReadConversion(pattern, i);
    // More conversions than arguments throws; arguments left over are ignored.
    if (next == args.size()) BadFormat(pattern);
    const TFormatArg& arg = args[next++];
    if (conversion.kind == 's' && arg.IsText()) {
      AppendText(out, conversion, arg.Text());
    } else if (OneOf("diuxX", conversion.kind) && !arg.IsText()) {
      AppendNumber(out, conversion, arg.Number());
    } else {
      BadFormat(pattern);
    }
  }
  return out;
}
