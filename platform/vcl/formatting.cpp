/*
 * Turns numbers into text with the locale's separators, and parses number texts. Decompose breaks
 * a double into decimal digits and a point position, RoundDigits rounds those digits half away
 * from zero, and DigitAt reads them by position, padding with '0'. FixedParts, Scientific and
 * General build the fixed, exponent and shortest forms from these. FormatValues reads printf-like
 * directives (an optional "index:", '-', a width, a precision, with '*' taking a value from the
 * arguments) and types each value through TFormatArgs. FormatFloat applies a picture of up to
 * three ';' sections through ReadPicture and ApplyPicture. ValText reports where parsing stopped.
 */
#include "platform/vcl/formatting.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "services/text/encoding.h"

namespace {

// A finite non-negative number as decimal digits: value = 0.d1d2d3... x 10^point
// (so "15" with point 1 is 1.5). No digits for zero.
struct TDigits {
  std::string digits;
  int point = 0;
};

// The number's digits at `significant` significant digits (1 to 17), rounded
// to nearest by the conversion, trailing zeros removed.
TDigits Decompose(double value, int significant) {
  TDigits d;
  value = std::fabs(value);
  // Zero gives no digits; callers read empty digits as zero.
  if (value == 0) return d;
  char buf[64];
  // With significant-1 decimals in scientific form, the text holds exactly `significant` digits:
  // 1234.5 at 3 gives "1.23e+03".
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
  std::string_view text(buf, static_cast<std::size_t>(r.ptr - buf));
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.digits += text[i];
  int exponent = 0;
  // from_chars rejects a leading '+', so it is stepped over; "-05" reads as -5.
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
  // 1.23e+03 gives point 4, that is 0.123 x 10^4.
  d.point = exponent + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

// Keeps `count` digits, rounding half away from zero on the digits held;
// `count` may be 0 or negative (everything after the point position cut).
void RoundDigits(TDigits& d, int count) {
  if (d.digits.empty() || count >= static_cast<int>(d.digits.size())) return;
  // With count 0 the first digit still decides below: 0.6 gives digits "6" and point 0, which
  // round up to "1" with point 1.
  if (count < 0) {
    d.digits.clear();
    return;
  }
  // Only the first dropped digit decides: "125" kept to 2 gives "13".
  const bool up = d.digits[static_cast<std::size_t>(count)] >= '5';
  d.digits.resize(static_cast<std::size_t>(count));
  if (up) {
    int i = count - 1;
    // The carry runs left through nines: "1995" kept to 3 becomes "200", then "2" once trailing
    // zeros go.
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    // Every kept digit was a nine: "99" kept to 1 becomes "10" with the point one further right.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The k-th digit of the number from its first one (weight 10^(point-1-k)),
// '0' beyond the digits held.
char DigitAt(const TDigits& d, int k) {
  return k >= 0 && k < static_cast<int>(d.digits.size()) ? d.digits[static_cast<std::size_t>(k)] : '0';
}

std::string GroupThousands(const std::string& integer) {
  std::string out;
  const std::size_t n = integer.size();
  for (std::size_t i = 0; i < n; ++i) {
    out += integer[i];
    const std::size_t left = n - 1 - i;
    // `left` counts the digits still to come, so "1234567" gets a separator after the 1 and after
    // the 4.
    if (left > 0 && left % 3 == 0) out += kLocaleThousandSeparator;
  }
  return out;
}

std::string SpecialText(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Integer and fraction digits of |value| with `decimals` decimals.
void FixedParts(double value, int decimals, std::string& integer, std::string& fraction) {
  // Fifteen digits first, so a double that prints as 2.345 gives "2345"; rounding at point 1 plus
  // 2 decimals then gives "235", that is "2" and "35".
  TDigits d = Decompose(value, 15);
  RoundDigits(d, d.point + decimals);
  integer.clear();
  for (int k = 0; k < d.point; ++k) integer += DigitAt(d, k);
  if (integer.empty()) integer = "0";
  fraction.clear();
  for (int k = 0; k < decimals; ++k) fraction += DigitAt(d, d.point + k);
}

bool AllZero(const std::string& a, const std::string& b) {
  return a.find_first_not_of('0') == std::string::npos && b.find_first_not_of('0') == std::string::npos;
}

// "d,ddd" with `significant` digits and the exponent, for the e directive.
std::string Scientific(double value, int significant, int exponentDigits) {
  if (!std::isfinite(value)) return SpecialText(value);
  // Decompose holds at most 15 digits, so places 16 to 18 come out as '0' from DigitAt.
  significant = std::clamp(significant, 1, 18);
  TDigits d = Decompose(value, std::min(significant, 15));
  int exponent = 0;
  if (!d.digits.empty()) {
    RoundDigits(d, significant);
    // Taken after rounding, since a carry can move the point.
    exponent = d.point - 1;
  }
  // Zero prints with no sign.
  std::string out = value < 0 && !d.digits.empty() ? "-" : "";
  out += DigitAt(d, 0);
  if (significant > 1) {
    out += kLocaleDecimalSeparator;
    for (int k = 1; k < significant; ++k) out += DigitAt(d, k);
  }
  std::string digits = std::to_string(std::abs(exponent));
  while (static_cast<int>(digits.size()) < exponentDigits) digits.insert(digits.begin(), '0');
  out += exponent < 0 ? "E-" : "E+";
  return out + digits;
}

// The shortest form at `significant` digits: fixed unless the exponent is at
// least the precision or the value is below 0,0001; trailing zeros dropped.
std::string General(double value, int significant) {
  if (!std::isfinite(value)) return SpecialText(value);
  significant = std::clamp(significant, 1, 15);
  TDigits d = Decompose(value, significant);
  if (d.digits.empty()) return "0";
  std::string out = value < 0 ? "-" : "";
  const int exponent = d.point - 1;
  // At 15 digits, 1E15 has exponent 15 and prints "1E15"; 0.00001 prints "1E-5"; 0.0001 stays
  // fixed.
  if (exponent >= significant || exponent < -4) {
    out += d.digits[0];
    if (d.digits.size() > 1) out += kLocaleDecimalSeparator + d.digits.substr(1);
    return out + "E" + std::to_string(exponent);
  }
  // 0.00123 has digits "123" and point -2, so two zeros follow the separator.
  if (d.point <= 0) {
    out += "0";
    out += kLocaleDecimalSeparator;
    out.append(static_cast<std::size_t>(-d.point), '0');
    return out + d.digits;
  }
  for (int k = 0; k < d.point; ++k) out += DigitAt(d, k);
  if (static_cast<int>(d.digits.size()) > d.point) out += kLocaleDecimalSeparator + d.digits.substr(static_cast<std::size_t>(d.point));
  return out;
}

[[noreturn]] void BadFormat(std::string_view format) {
  throw EConvertError("Format '"_a + std::string(format) + "' incorrect ou incompatible avec l'argument"_a);
}

}  // namespace

std::string FormatFixed(double value, int decimals, bool thousands) {
  if (!std::isfinite(value)) return SpecialText(value);
  decimals = std::clamp(decimals, 0, 18);
  std::string integer, fraction;
  FixedParts(value, decimals, integer, fraction);
  // The sign goes only on a result with a non-zero digit: -0.004 at 2 decimals gives zero without
  // "-".
  std::string out = value < 0 && !AllZero(integer, fraction) ? "-" : "";
  out += thousands ? GroupThousands(integer) : integer;
  if (decimals > 0) out += kLocaleDecimalSeparator + fraction;
  return out;
}

// ---------------------------------------------------------------- FormatValues
std::string FormatValues(std::string_view format, const TFormatArgs& args) {
  std::string out;
  int next = 0;
  std::size_t i = 0;
  const std::size_t n = format.size();
  // Every argument access passes through here, so an index outside the arguments throws instead of
  // reading.
  auto take = [&](int index) {
    if (index < 0 || index >= args.Count()) BadFormat(format);
    return index;
  };
  // A number of the directive, or "*" for the next value read as an integer.
  auto number = [&](int& value) {
    if (i < n && format[i] == '*') {
      ++i;
      long long v = args.Integer(take(next++));
      // A '*' value below -1 becomes -1, which means no width or the default precision.
      value = static_cast<int>(std::clamp<long long>(v, -1, 1 << 20));
      return true;
    }
    if (i >= n || format[i] < '0' || format[i] > '9') return false;
    long long v = 0;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      // A run of digits stops growing at 2^20 so a long run cannot overflow.
      v = std::min<long long>(v * 10 + (format[i] - '0'), 1 << 20);
      ++i;
    }
    value = static_cast<int>(v);
    return true;
  };
  while (i < n) {
    const char c = format[i];
    if (c != '%') {
      const std::size_t stop = format.find('%', i);
      const std::size_t end = stop == std::string_view::npos ? n : stop;
      out.append(format.substr(i, end - i));
      i = end;
      continue;
    }
    ++i;
    if (i < n && format[i] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // Optional index followed by ':'.
    const std::size_t start = i;
    const int before = next;
    int value = 0;
    // "%1:s" sets the next argument to 1, and the directives after it go on from 2.
    if (number(value) && i < n && format[i] == ':') {
      next = value;
      ++i;
    } else {
      // Not an index: read again as the width.
      i = start;
      next = before;
    }
    bool left = false;
    if (i < n && format[i] == '-') {
      left = true;
      ++i;
    }
    int width = -1, precision = -1;
    number(width);
    if (i < n && format[i] == '.') {
      ++i;
      // A '.' with no digits means precision 0.
      if (!number(precision)) precision = 0;
    }
    if (i >= n) BadFormat(format);
    // Setting bit 0x20 makes the upper- and lower-case letters name the same directive.
    const char type = static_cast<char>(format[i] | 0x20);
    ++i;
    std::string text;
    switch (type) {
      case 'd': {
        const long long v = args.Integer(take(next++));
        // The magnitude is negated as unsigned so the smallest long long keeps all its digits;
        // precision then pads with zeros after the sign: -5 under "%.3d" gives "-005".
        std::string digits = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
        if (precision > 0 && static_cast<int>(digits.size()) < precision)
          digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
        text = (v < 0 ? "-" : "") + digits;
        break;
      }
      case 'u': {
        const long long v = args.Integer(take(next++));
        // A negative value within 32 bits is shown as its 32-bit unsigned form: -1 gives
        // 4294967295.
        const unsigned long long u =
            v < 0 && v >= INT32_MIN ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) : static_cast<unsigned long long>(v);
        text = std::to_string(u);
        if (precision > 0 && static_cast<int>(text.size()) < precision)
          text.insert(0, static_cast<std::size_t>(precision) - text.size(), '0');
        break;
      }
      case 'x': {
        const long long v = args.Integer(take(next++));
        const unsigned long long u =
            v < 0 && v >= INT32_MIN ? static_cast<std::uint32_t>(static_cast<std::int32_t>(v)) : static_cast<unsigned long long>(v);
        // The precision, or 0 when absent, is the digit count passed to IntToHex.
        text = IntToHex(u, std::max(precision, 0));
        break;
      }
      case 'p': {
        const long long v = args.Integer(take(next++));
        // Only the low 32 bits are kept, with 8 as the digit count.
        text = IntToHex(static_cast<std::uint32_t>(v), 8);
        break;
      }
      // Without a precision, e gives 15 significant digits with 3 exponent digits, g 15 digits,
      // and f, n and m 2 decimals.
      case 'e': text = Scientific(args.Real(take(next++)), precision < 0 ? 15 : precision, 3); break;
      case 'f': text = FormatFixed(args.Real(take(next++)), precision < 0 ? 2 : precision, false); break;
      case 'g': text = General(args.Real(take(next++)), precision < 0 ? 15 : precision); break;
      case 'n': text = FormatFixed(args.Real(take(next++)), precision < 0 ? 2 : precision, true); break;
      case 'm': {
        const double v = args.Real(take(next++));
        if (!std::isfinite(v)) {
          text = SpecialText(v);
          break;
        }
        text = FormatFixed(v, precision < 0 ? 2 : precision, true) + " " + kLocaleCurrency;
        break;
      }
      case 's': {
        text = args.Text(take(next++));
        if (precision >= 0 && static_cast<int>(text.size()) > precision) text.resize(static_cast<std::size_t>(precision));
        break;
      }
      default: BadFormat(format);
    }
    // The width only pads, on the right with '-', and never cuts the text.
    if (width > static_cast<int>(text.size())) {
      const std::size_t pad = static_cast<std::size_t>(width) - text.size();
      if (left) text.append(pad, ' ');
      else text.insert(0, pad, ' ');
    }
    out += text;
  }
  return out;
}

// ---------------------------------------------------------------- FormatFloat
namespace {

// One section of a number format, read once.
struct TNumberPicture {
  std::string_view text;
  int intPlaces = 0;      // "0" and "#" before the decimal point
  int intMin = 0;         // digits from the first "0" to the decimal point
  int fracPlaces = 0;     // placeholders after the point
  int fracMin = 0;        // up to the last "0" after the point
  bool thousands = false;
  bool scientific = false;
  bool exponentSign = false;  // "E+": the sign always
  int exponentDigits = 0;
};

// For "#,##0.00": four integer places, the first '0' at place 3, so intMin 1; fracPlaces and
// fracMin 2; thousands on.
TNumberPicture ReadPicture(std::string_view text) {
  TNumberPicture p;
  p.text = text;
  bool afterPoint = false;
  int seenInt = 0, firstZero = -1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Quoted text holds no placeholders; a quote that is not closed runs to the end.
    if (c == '"' || c == '\'') {
      const std::size_t e = text.find(c, i + 1);
      i = e == std::string_view::npos ? text.size() : e;
      continue;
    }
    // Once the exponent is read, the rest of the section counts for nothing.
    if (p.scientific) continue;
    // The zeros after the sign give the exponent's width: "0.00E+00" gives 2 digits, with the sign
    // written every time.
    if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
      p.scientific = true;
      p.exponentSign = text[i + 1] == '+';
      std::size_t k = i + 2;
      while (k < text.size() && text[k] == '0') {
        ++p.exponentDigits;
        ++k;
      }
      continue;
    }
    if (c == '.') {
      afterPoint = true;
    } else if (c == ',') {
      // A ',' anywhere before the point turns grouping on; a ',' after the point is ignored.
      if (!afterPoint) p.thousands = true;
    } else if (c == '0' || c == '#') {
      if (afterPoint) {
        ++p.fracPlaces;
        if (c == '0') p.fracMin = p.fracPlaces;
      } else {
        if (c == '0' && firstZero < 0) firstZero = seenInt;
        ++seenInt;
      }
    }
  }
  p.intPlaces = seenInt;
  p.intMin = firstZero < 0 ? 0 : seenInt - firstZero;
  return p;
}

// Splits at ';' outside quotes; there is at least one part, and "0.00;(0.00);zero" gives three.
std::vector<std::string_view> Sections(std::string_view format) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    if (c == '"' || c == '\'') {
      const std::size_t e = format.find(c, i + 1);
      // For a quote that is not closed, `i` goes to the last character so the loop ends.
      i = e == std::string_view::npos ? format.size() - 1 : e;
    } else if (c == ';') {
      parts.push_back(format.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(format.substr(start));
  return parts;
}

// Writes |value| through the picture.
std::string ApplyPicture(const TNumberPicture& p, double value) {
  std::string integer, fraction;
  int exponent = 0;
  if (p.scientific) {
    // "0.00E+00" asks for 1 + 2 = 3 significant digits.
    const int significant = std::clamp(std::max(p.intPlaces, 1) + p.fracPlaces, 1, 18);
    TDigits d = Decompose(value, std::min(significant, 15));
    if (!d.digits.empty()) {
      RoundDigits(d, significant);
      const int lead = std::max(p.intPlaces, 1);
      // The exponent leaves exactly `lead` digits before the point: 12345 under "0.00E+00" has
      // digits "123" and point 5, giving exponent 4 and "1.23E+04".
      exponent = d.point - lead;
      d.point = lead;
    }
    for (int k = 0; k < d.point; ++k) integer += DigitAt(d, k);
    for (int k = 0; k < p.fracPlaces; ++k) fraction += DigitAt(d, d.point + k);
  } else {
    FixedParts(value, p.fracPlaces, integer, fraction);
  }
  // Leading zeros only as the picture asks; trailing fraction zeros as far as
  // the last "0".
  std::size_t lead = integer.find_first_not_of('0');
  // Leading zeros go and only intMin come back: 0.5 under "#.##" gives ".5", under "0.##" gives
  // "0.5".
  integer = lead == std::string::npos ? std::string() : integer.substr(lead);
  if (static_cast<int>(integer.size()) < p.intMin) integer.insert(0, static_cast<std::size_t>(p.intMin) - integer.size(), '0');
  while (static_cast<int>(fraction.size()) > p.fracMin && fraction.back() == '0') fraction.pop_back();

  std::string out;
  const int nInt = static_cast<int>(integer.size());
  // A separator follows the digits at positions 4, 7 and so on.
  auto putDigit = [&](int position) {  // position counted from the point, 1 = units
    out += integer[static_cast<std::size_t>(nInt - position)];
    if (p.thousands && position > 1 && (position - 1) % 3 == 0) out += kLocaleThousandSeparator;
  };
  int intSeen = 0, fracSeen = 0;
  bool afterPoint = false, exponentDone = false;
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    const char c = p.text[i];
    if (c == '"' || c == '\'') {
      const std::size_t e = p.text.find(c, i + 1);
      const std::size_t end = e == std::string_view::npos ? p.text.size() : e;
      out.append(p.text.substr(i + 1, end - i - 1));
      i = end;
      continue;
    }
    if (p.scientific && !exponentDone && (c == 'E' || c == 'e') && i + 1 < p.text.size() &&
        (p.text[i + 1] == '+' || p.text[i + 1] == '-')) {
      exponentDone = true;
      out += c;
      if (exponent < 0) out += '-';
      else if (p.exponentSign) out += '+';
      std::string digits = std::to_string(std::abs(exponent));
      while (static_cast<int>(digits.size()) < p.exponentDigits) digits.insert(digits.begin(), '0');
      out += digits;
      i += 1;
      while (i + 1 < p.text.size() && p.text[i + 1] == '0') ++i;
      continue;
    }
    if (c == '.' && !afterPoint) {
      afterPoint = true;
      // The separator is written only when fraction digits remain: 2 under "0.##" gives "2".
      if (!fraction.empty()) out += kLocaleDecimalSeparator;
      continue;
    }
    // Commas before the point write nothing; grouping comes from putDigit.
    if (c == ',' && !afterPoint) continue;
    if (c == '0' || c == '#') {
      if (afterPoint) {
        if (fracSeen < static_cast<int>(fraction.size())) out += fraction[static_cast<std::size_t>(fracSeen)];
        ++fracSeen;
      } else {
        const int position = p.intPlaces - intSeen;
        // The first placeholder also writes the digits wider than the picture: 12345 under "#0"
        // writes positions 5, 4 and 3 here, then 2 and 1.
        if (intSeen == 0)
          for (int extra = nInt; extra > p.intPlaces; --extra) putDigit(extra);
        // A placeholder left of the number's digits writes nothing.
        if (position <= nInt) putDigit(position);
        ++intSeen;
      }
      continue;
    }
    // Any other character is copied as it stands.
    out += c;
  }
  // A picture without digit placeholders still shows the number's sign text only.
  return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
  if (!std::isfinite(value)) return SpecialText(value);
  // An empty format falls back to FloatToStr.
  if (format.empty()) return FloatToStr(value, kLocaleDecimalSeparator);
  const std::vector<std::string_view> sections = Sections(format);
  std::string_view section = sections[0];
  bool sign = value < 0;
  // A non-empty second section formats negatives without "-"; an empty one leaves the first
  // section with "-".
  if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
    section = sections[1];
    sign = false;
  }
  const TNumberPicture picture = ReadPicture(section);
  // The third section serves only an exact zero; a value that merely rounds to zero uses the
  // others.
  if (value == 0 && sections.size() > 2 && !sections[2].empty()) return ApplyPicture(ReadPicture(sections[2]), 0);
  std::string body = ApplyPicture(picture, value);
  if (sign) {
    // No "-" for a value that rounds to zero.
    if (body.find_first_of("123456789") != std::string::npos) body.insert(0, "-");
  }
  return body;
}

// ---------------------------------------------------------------- Val and Str
void ValText(std::string_view text, double& value, bool& isInteger, int& code) {
  value = 0;
  isInteger = true;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const std::size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
    while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      ++digits;
    }
  } else {
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      ++i;
      ++digits;
    }
    if (i < text.size() && text[i] == '.') {
      isInteger = false;
      ++i;
      while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
      }
    }
    // An exponent counts only after digits and only when a digit follows, so "1e" stops at the
    // 'e'.
    if (digits > 0 && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
      std::size_t k = i + 1;
      if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
      if (k < text.size() && text[k] >= '0' && text[k] <= '9') {
        isInteger = false;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
        i = k;
      }
    }
  }
  if (digits == 0 || i < text.size()) {
    // `code` is the 1-based place where reading stopped: "12x" gives 3, "abc" gives 1.
    code = static_cast<int>((digits == 0 ? (i < text.size() ? i : text.size()) : i) + 1);
    // A failed text leaves value 0 and reports an integer.
    isInteger = true;
    return;
  }
  code = 0;
  const std::string number(text.substr(start, i - start));
  if (hex) {
    const bool negative = number[0] == '-';
    const std::size_t h = number.find('$');
    unsigned long long v = 0;
    std::from_chars(number.data() + h + 1, number.data() + number.size(), v, 16);
    // The hex digits are taken as 32 bits in two's complement: "$FFFFFFFF" gives -1, and a leading
    // '-' negates that.
    value = static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    if (negative) value = -value;
    return;
  }
  value = CStrToD(number.c_str(), nullptr);
  // An integer text beyond the 32-bit range is reported as not an integer.
  if (isInteger && (value > INT32_MAX || value < INT32_MIN)) isInteger = false;
  if (!isInteger && std::floor(value) == value && std::fabs(value) <= INT32_MAX) {
    // "3.0" has no fractional part: it reads as the integer 3.
    isInteger = true;
  }
}

std::string RealToStrDefault(double value) {
  // Gives "-Inf", " Inf" or " Nan", with a space in place of a sign.
  if (!std::isfinite(value)) return std::string(value < 0 ? "-" : " ") + (std::isnan(value) ? "Nan" : "Inf");
  // 15 digits and 4 exponent digits, with '.' as the separator: 1.5 gives "
  // 1.50000000000000E+0000".
  std::string text = Scientific(value, 15, 4);
  for (char& c : text)
    if (c == kLocaleDecimalSeparator) c = '.';
  // A space stands in for the sign, so results for positive and negative numbers are the same
  // length.
  return value < 0 && text[0] == '-' ? text : " " + text;
}
