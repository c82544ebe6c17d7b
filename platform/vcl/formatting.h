#pragma once
// The platform's formatting routines for texts shown to people, as a French
// desktop runs them whatever the machine's locale: decimal comma, a no-break
// space between thousands, the euro after amounts. Scripts and field codes
// format numbers through these; stored files use the '.' routines of sysutils.
//
// Every text is Windows-1252.
#include <string>
#include <string_view>

#include "platform/vcl/sysutils.h"

inline constexpr char kLocaleDecimalSeparator = ',';
inline constexpr char kLocaleThousandSeparator = '\xA0';
inline constexpr const char* kLocaleCurrency = "\x80";  // the euro sign

// The values that the directives of FormatValues read. Each value is converted
// as its directive asks; a value that has no such reading raises
// EConvertError.
class TFormatArgs {
 public:
  virtual ~TFormatArgs() = default;
  virtual int Count() const = 0;
  virtual long long Integer(int index) const = 0;
  virtual double Real(int index) const = 0;
  virtual std::string Text(int index) const = 0;
};

// The platform's formatting routine. A directive is "%", an optional argument
// index and ":", an optional "-" (left alignment), an optional width, an
// optional "." and precision, and a type letter (either case):
//   d  decimal integer, the precision its least number of digits
//   u  the same read as an unsigned 32-bit number
//   x  upper-case hexadecimal integer, the precision its least number of digits
//   p  a pointer: eight hexadecimal digits
//   e  scientific, the precision its significant digits (default 15):
//      "1,50000000000000E+000"
//   f  fixed, the precision its decimals (default 2)
//   g  the shortest form, the precision its significant digits (default 15)
//   n  fixed with thousands separated (default 2 decimals)
//   m  an amount: thousands separated, 2 decimals, " €" after, "-" before
//   s  text, the precision its greatest length
// Index, width and precision may be "*", taking the next value as an integer.
// "%%" writes "%". A directive without a value, an unknown letter or a value
// its letter cannot read raises EConvertError.
std::string FormatValues(std::string_view format, const TFormatArgs& args);

// The platform's number format: sections "positive;negative;zero" of digit
// placeholders "0" (a digit, or 0) and "#" (a digit when there is one), "."
// (the decimal comma), "," (thousands separated), "E+0" "E-0" "e+0" "e-0"
// (scientific, the zeros the exponent's least digits), quoted texts copied, any
// other character copied. An empty format gives FloatToStr's text.
std::string FormatFloat(std::string_view format, double value);

// The value with `decimals` digits after the comma, rounded half away from
// zero on its 15 significant digits (so 1.005 gives "1,01"); thousands
// separated on request.
std::string FormatFixed(double value, int decimals, bool thousands);

// Pascal's Val: the text read as a number ('.' as decimal point, leading
// blanks allowed, nothing after the number). `code` is 0 on success, else
// the 1-based position of the first character that is not part of a number
// (1 for an empty text); `value` is then 0. `isInteger` tells whether the
// number has no fractional part and fits 32 bits.
void ValText(std::string_view text, double& value, bool& isInteger, int& code);

// Pascal's Str of a real: the default scientific form, 23 characters:
// " 1.50000000000000E+0000" (a blank or "-", '.' as decimal point).
std::string RealToStrDefault(double value);
