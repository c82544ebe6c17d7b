// The formatting routines of a French desktop: Format's directives with index,
// width and precision, number pictures, dates with 12-hour clocks and the
// Pascal conversions, whatever locale the process runs under.
#include <gtest/gtest.h>

#include <clocale>
#include <vector>

#include "platform/vcl/formatting.h"
#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

namespace {

// Values of three kinds for the directives to read.
struct TValue {
  // Only the field matching `kind` is read by TArgs.
  enum { Int, Real, Text } kind;
  long long i = 0;
  double d = 0;
  std::string s;
};
TValue I(long long v) { return {TValue::Int, v, 0, {}}; }
TValue D(double v) { return {TValue::Real, 0, v, {}}; }
TValue S(const char* v) { return {TValue::Text, 0, 0, v}; }

class TArgs : public TFormatArgs {
 public:
  explicit TArgs(std::vector<TValue> v) : v_(std::move(v)) {}
  int Count() const override { return static_cast<int>(v_.size()); }
  // Texts go through StrToInt and reals through Round, so D(2.6) under "%d" gives 3.
  long long Integer(int i) const override {
    const TValue& v = v_[static_cast<std::size_t>(i)];
    if (v.kind == TValue::Text) return StrToInt(v.s);
    return v.kind == TValue::Int ? v.i : Round(v.d);
  }
  double Real(int i) const override {
    const TValue& v = v_[static_cast<std::size_t>(i)];
    if (v.kind == TValue::Text) {
      double r;
      // The decimal separator is ','; "abc" throws EConvertError, as the "%f" error case expects.
      if (!TryStrToFloat(v.s, r, ',')) throw EConvertError("pas un nombre");
      return r;
    }
    return v.kind == TValue::Int ? static_cast<double>(v.i) : v.d;
  }
  std::string Text(int i) const override {
    const TValue& v = v_[static_cast<std::size_t>(i)];
    return v.kind == TValue::Text ? v.s : (v.kind == TValue::Int ? IntToStr(v.i) : FloatToStr(v.d));
  }

 private:
  std::vector<TValue> v_;
};

TEST(FormatValues, EveryDirective) {
  // A German process locale must change nothing.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  // Worked cases: "%u" of -1 gives 4294967295, a 32-bit unsigned value; "%.3d" of -7 pads the
  // digits after the sign to "-007"; "%.0f" of 2.5 gives 3, half rounded away from zero. "%*d"
  // takes width 4 from the values before 7, and "%-*.*f" takes width 6, precision 1, then 3.14159,
  // giving "3,1   ". In "%1:s %0:s %s" the plain "%s" reads the value after index 0, so it prints
  // "b".
  const struct {
    const char* format;
    std::vector<TValue> values;
    std::string expected;
  } cases[] = {
      {"%s-%s", {S("un"), S("deux")}, "un-deux"},
      {"%d|%5d|%-5d|%.3d", {I(42), I(42), I(42), I(-7)}, "42|   42|42   |-007"},
      {"%u", {I(-1)}, "4294967295"},
      {"%x %.4x %X", {I(255), I(26), I(-1)}, "FF 001A FFFFFFFF"},
      {"%p", {I(4096)}, "00001000"},
      {"%f %.1f %.0f %.3f", {D(1.5), D(2.25), D(2.5), D(1.0005)}, "1,50 2,3 3 1,001"},
      {"%.2f", {D(1.005)}, "1,01"},
      {"%.2f", {D(-0.001)}, "0,00"},
      {"%e", {D(1.5)}, "1,50000000000000E+000"},
      {"%.3e", {D(-1234.5)}, "-1,23E+003"},
      {"%g %g %g %g", {D(0.5), D(1e20), D(0.00001), D(123456)}, "0,5 1E20 1E-5 123456"},
      {"%n", {D(1234567.891)}, "1\xA0" "234\xA0" "567,89"},
      {"%m", {D(-1234.5)}, "-1\xA0" "234,50 \x80"},
      {"%.2s|%5s|%-5s|", {S("abcdef"), S("ab"), S("ab")}, "ab|   ab|ab   |"},
      {"%1:s %0:s %s", {S("a"), S("b")}, "b a b"},
      {"%*d|%-*.*f", {I(4), I(7), I(6), I(1), D(3.14159)}, "   7|3,1   "},
      {"100%% %d", {I(5)}, "100% 5"},
      {"%d", {D(2.6)}, "3"},
      {"%f", {I(3)}, "3,00"},
      {"sans directive", {}, "sans directive"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatValues(c.format, TArgs(c.values)), c.expected) << c.format;
  std::setlocale(LC_ALL, "C");
}

TEST(FormatValues, BadFormatsAndValuesAreErrors) {
  const struct {
    const char* format;
    std::vector<TValue> values;
  } cases[] = {
      {"%s %s", {S("un")}},       // a directive without a value
      {"%k", {I(1)}},             // an unknown letter
      {"%5", {I(1)}},             // no letter at all
      {"%d", {S("abc")}},         // a text that is no integer
      {"%f", {S("abc")}},         // nor a number
      {"%3:s", {S("a")}},         // an index past the values
  };
  // Each case must throw EConvertError, whether the fault lies in the format or in the value.
  for (const auto& c : cases) EXPECT_THROW(FormatValues(c.format, TArgs(c.values)), EConvertError) << c.format;
}

TEST(FormatFloat, Pictures) {
  // "0.00;(0.00);zéro" has sections for positive, negative and zero, so -2.5 gives "(2,50)" with
  // no minus sign. -0.001 under "0.00" rounds to "0,00", not "-0,00".
  const struct {
    const char* format;
    double value;
    std::string expected;
  } cases[] = {
      {"0.00", 3.14159, "3,14"},
      {"#,##0.00", 1234567.5, "1\u00A0234\u00A0567,50"},
      {"#,##0", 999, "999"},
      {"000", 7, "007"},
      {"0.##", 2.5, "2,5"},
      {"0.##", 2, "2"},
      {"#.##", 0.25, ",25"},
      {"0.00E+00", 12345, "1,23E+04"},
      {"0.0E-0", 0.00012, "1,2E-4"},
      {"0.00;(0.00);zéro", -2.5, "(2,50)"},
      {"0.00;(0.00);zéro", 0, "zéro"},
      {"0.00", -2.5, "-2,50"},
      {"0.00", -0.001, "0,00"},
      {"\"n°\" 0", 12, "n° 12"},
      {"0 €", 12, "12 €"},
      {"", 1.5, "1,5"},
  };
  // Both the picture and the expected text go through Utf8ToAnsi, so "é", "°" and "€" compare as
  // single-byte characters.
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(Utf8ToAnsi(c.format), c.value), Utf8ToAnsi(c.expected)) << c.format;
}

TEST(FormatDateTime, FrenchNamesAndClocks) {
  // 14:07:09 and 45 ms, so "zzz" gives "045" and 12-hour markers give "2 pm". At midnight "c"
  // leaves out the time and "hh AM/PM" gives "12 AM", keeping the marker's case.
  const TDateTime when = EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9, 45);
  const TDateTime midnight = EncodeDate(2024, 3, 5);
  const struct {
    const char* format;
    TDateTime value;
    std::string expected;
  } cases[] = {
      {"dd/mm/yyyy hh:nn:ss", when, "05/03/2024 14:07:09"},
      {"d m yy", when, "5 3 24"},
      {"ddd dddd mmm mmmm", when, "mar. mardi mars mars"},
      {"ddddd", when, "05/03/2024"},
      {"dddddd", when, "mardi 5 mars 2024"},
      {"t|tt", when, "14:07|14:07:09"},
      {"c", when, "05/03/2024 14:07:09"},
      {"c", midnight, "05/03/2024"},
      {"h:nn am/pm", when, "2:07 pm"},
      {"hh AM/PM", midnight, "12 AM"},
      {"h a/p", when, "2 p"},
      {"h ampm", when, "2 pm"},
      {"zzz", when, "045"},
      {"'le' d", when, "le 5"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), Utf8ToAnsi(c.expected)) << c.format;
}

TEST(PascalConversions, ValAndStr) {
  const struct {
    const char* text;
    double value;
    bool integer;
    int code;
  } cases[] = {
      {"3.5", 3.5, false, 0},  {"  42", 42, true, 0}, {"-7", -7, true, 0},  {"1e3", 1000, true, 0},
      {"12a", 0, true, 3},     {"abc", 0, true, 1},   {"", 0, true, 1},     {"3,5", 0, true, 2},
      {"$FF", 255, true, 0},   {"3.", 3, true, 0},    {"5000000000", 5e9, false, 0},
  };
  for (const auto& c : cases) {
    double value = -1;
    bool integer = false;
    int code = -1;
    // The code is the 1-based position of the first bad character, or 0: "12a" gives 3, "abc" and
    // "" give 1, "3,5" gives 2. "$FF" is read as hex 255. "1e3" counts as an integer, while
    // 5000000000, past the 32-bit range, does not.
    ValText(c.text, value, integer, code);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(integer, c.integer) << c.text;
  }
  // Sign or a space, fifteen significant digits and a four-digit signed exponent.
  EXPECT_EQ(RealToStrDefault(1.5), " 1.50000000000000E+0000");
  EXPECT_EQ(RealToStrDefault(-0.025), "-2.50000000000000E-0002");
  EXPECT_EQ(RealToStrDefault(0), " 0.00000000000000E+0000");
}

}  // namespace
