// The variant values: arithmetic between kinds, the defined results of the
// integer corner cases, conversions and comparisons.
#include <gtest/gtest.h>

#include <cmath>

#include "script_test_support.h"
#include "services/text/encoding.h"

namespace {

// One expression, run as the right side of an assignment to Result, and the text that run must
// give.
struct ExprCase {
  const char* expression;
  // Written in UTF-8; the test converts it with Utf8ToAnsi before comparing, so accented messages
  // match the engine's text.
  const char* expected;  // Describe() of the value, or "error:" and the message
};

// Integers wrap in 32 bits. For example, 2147483647 * 2 gives -2, and -2147483647 - 2 gives
// 2147483647. Shift counts act modulo 32: 256 shr 33 shifts by 1 and gives 128, and 1 shl -1
// shifts by 31. Reals given to div round half away from zero, so 2.5 gives 3 and -2.5 gives -3.
// Doubles are written with a decimal comma.
const ExprCase kExpressions[] = {
    // Integer corner cases never trap.
    {"5 div 0", "error:Division par zéro"},
    {"5 mod 0", "error:Division par zéro"},
    {"(-2147483647 - 1) div -1", "Integer:-2147483648"},
    {"(-2147483647 - 1) mod -1", "Integer:0"},
    {"-(-2147483647 - 1)", "Integer:-2147483648"},
    {"2147483647 * 2", "Integer:-2"},
    {"-2147483647 - 2", "Integer:2147483647"},
    {"7 div -2", "Integer:-3"},
    {"-7 mod 2", "Integer:-1"},
    {"1 shl 32", "Integer:1"},
    {"1 shl 31", "Integer:-2147483648"},
    {"1 shl -1", "Integer:-2147483648"},
    {"256 shr 33", "Integer:128"},
    {"1 / 0", "Double:INF"},
    {"2.5 div 1", "Integer:3"},
    {"-2.5 div 1", "Integer:-3"},
    {"1.0E10 div 1", "error:Bad identifier <0E10>"},
    {"3000000000.0 div 1", "error:Débordement d'entier"},
    // Mixed kinds.
    {"'3' * '4'", "Integer:12"},
    {"'2,5' + 1", "Double:3,5"},
    {"' 2.5 ' + 1", "Double:3,5"},
    {"'1e3' + 0", "Double:1000"},
    {"'99999999999' + 0", "Double:99999999999"},
    {"'a' + 1", "error:Impossible de convertir une valeur de type (String) en type (Double)"},
    {"'abc' - 'a'", "error:Impossible de convertir une valeur de type (String) en type (Double)"},
    {"True + 1", "Integer:0"},
    {"1 + 0.5", "Double:1,5"},
    {"[1] + 1", "error:Impossible de convertir une valeur de type (Array) en type (Double)"},
    {"True and 6", "Integer:6"},
    {"not 'false'", "Boolean:True"},
    {"not '6'", "Integer:-7"},
    {"-'2'", "Integer:-2"},
    // Comparisons.
    {"'10' < 9", "Boolean:False"},
    {"'b' > 'a'", "Boolean:True"},
    {"'B' < 'a'", "Boolean:True"},
    {"True = 1", "Boolean:False"},
    {"[1, 2] = [1, 2]", "Boolean:True"},
    {"[1, 2] = [1, 2.0]", "Boolean:False"},
    {"'x' < 1", "error:Impossible de convertir une valeur de type (String) en type (Double)"},
};

// Parameterised over kExpressions, so each entry reports as its own test.
class ExpressionTest : public ::testing::TestWithParam<ExprCase> {};

TEST_P(ExpressionTest, GivesItsValue) {
  const ExprCase& c = GetParam();
  ScriptRunResult r = RunSource(std::string("begin Result := ") + c.expression + " end.");
  // A run error takes precedence over the result, so failures compare as "error:" plus the
  // message.
  std::string got = r.error.empty() ? r.result : "error:" + r.error;
  std::string want = Utf8ToAnsi(c.expected);
  // Compile errors carry the line and the "Syntax error" frame.
  if (got.find("Syntax error : ") != std::string::npos) got = "error:" + LastScriptError.substr(15, LastScriptError.size() - 16);
  EXPECT_EQ(got, want) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpressionTest, ::testing::ValuesIn(kExpressions));

// Zero, False, 0.0 and the texts 'false' and '0' skip the branch. Other numbers and 'TRUE' take
// it.
TEST(Values, ConditionsJumpOnFalseAndZero) {
  struct {
    const char* condition;
    bool taken;
  } cases[] = {{"0", false}, {"5", true}, {"-1", true}, {"False", false}, {"True", true},
               {"0.0", false}, {"0.5", true}, {"'false'", false}, {"'TRUE'", true}, {"'0'", false}};
  for (const auto& c : cases) {
    // Result is set to 0 first, so a skipped branch leaves Integer:0 instead of the value an
    // earlier run left.
    ScriptRunResult r = RunSource(std::string("begin Result := 0; if ") + c.condition + " then Result := 1 end.");
    EXPECT_EQ(r.result, c.taken ? "Integer:1" : "Integer:0") << c.condition;
  }
  // A text that reads as neither a boolean nor a number cannot be a condition, so the run fails.
  EXPECT_NE(RunSource("begin if 'maybe' then Result := 1 end.").error, "");
}

// Spaces and a sign are allowed, and a comma or a point is the decimal mark. A value past the
// 32-bit range, such as 2147483648, becomes a Double. A partial or trailing form such as "1e" or
// "12abc" is no number, and neither is the $ hex form.
TEST(Values, NumbersReadFromText) {
  struct {
    const char* text;
    const char* value;  // empty: no number
  } cases[] = {{"12", "Integer:12"},         {" -7 ", "Integer:-7"},        {"+3", "Integer:3"},
               {"2147483648", "Double:2147483648"}, {"1,5", "Double:1,5"}, {"1.5", "Double:1,5"},
               {".5", "Double:0,5"},          {"5.", "Double:5"},           {"1e-2", "Double:0,01"},
               {"", ""},                      {"-", ""},                    {"1e", ""},
               {"12abc", ""},                 {"1,5,6", ""},                {"$10", ""}};
  for (const auto& c : cases) {
    TVariant v;
    // When parsing fails, v is not looked at; the case's empty string is compared instead.
    bool ok = ParseScriptNumber(c.text, v);
    EXPECT_EQ(ok ? Describe(v) : std::string(), c.value) << c.text;
  }
}

TEST(Values, TextOfEachKind) {
  EXPECT_EQ(TVariant::Real(-0.25).ToString(), "-0,25");
  EXPECT_EQ(TVariant::Bool(true).ToString(), "True");
  EXPECT_EQ(TVariant::Null().ToString(), "");
  EXPECT_EQ(TVariant::Date(EncodeDate(2024, 3, 5)).ToString(), "05/03/2024");
  EXPECT_EQ(TVariant::Date(EncodeDate(2024, 3, 5) + EncodeTime(13, 4, 5, 0)).ToString(), "05/03/2024 13:04:05");
  EXPECT_THROW(TVariant::Array(2).ToString(), EVariantError);
  EXPECT_EQ(TVariant::Real(2.5).ToInt(), 3);
  EXPECT_THROW(TVariant::Real(NAN).ToInt(), EVariantError);
  EXPECT_THROW(TVariant::Null().ToInt(), EVariantError);
}

// A Date plus an Integer stays a Date. Date minus Date is a plain Double count of days, here 45010
// - 45000 = 10.
TEST(Values, DatesKeepTheirKindThroughAdditions) {
  TVariant d = TVariant::Date(45000);
  d.Add(TVariant::Int(1));
  EXPECT_EQ(d.Kind(), TVarKind::Date);
  TVariant diff = TVariant::Date(45010);
  diff.Sub(TVariant::Date(45000));
  EXPECT_EQ(Describe(diff), "Double:10");
}

// Null absorbs arithmetic. Compare reports an unordered pair through ok instead of throwing, yet
// two Nulls still count as equal by kind.
TEST(Values, NullPropagatesAndNeverOrders) {
  TVariant n = TVariant::Null();
  n.Add(TVariant::Int(1));
  EXPECT_TRUE(n.IsNull());
  bool ok = true;
  TVariant::Null().Compare(TVariant::Int(1), ok);
  EXPECT_FALSE(ok);
  EXPECT_TRUE(TVariant::Null().SameKindEquals(TVariant::Null()));
}

// Element 0 holds the count, so the first item is at index 1. Changing b leaves a intact. Index 3
// is past the count and throws, and indexing a non-array throws a variant error instead.
TEST(Values, ArraysAreValues) {
  TVariant a = TVariant::CountedArray({TVariant::Int(1), TVariant::Str("x")});
  TVariant b = a;
  b.ArrayPut(1, TVariant::Int(9));
  EXPECT_EQ(Describe(a), "Array[Integer:2|Integer:1|String:x]");
  EXPECT_EQ(Describe(b), "Array[Integer:2|Integer:9|String:x]");
  EXPECT_THROW(b.ArrayPut(3, TVariant()), EScriptError);
  EXPECT_THROW(b.ArrayItem(3), EScriptError);
  EXPECT_THROW(TVariant::Int(1).ArrayItem(0), EVariantError);
}

TEST(Values, TextsHaveALengthLimit) {
  // The limit is a global. It is restored at the end because EXPECT failures do not leave the test
  // early.
  std::size_t saved = ScriptMaxTextLength;
  ScriptMaxTextLength = 1000;
  ScriptRunResult r = RunSource("var s: string; begin s := 'ab'; while True do s := s + s end.");
  EXPECT_EQ(r.error, "Texte trop long");
  // Writing past the limit drops the text; writing never fails.
  r = RunSource("var i: integer; begin for i := 1 to 600 do Write('xy') end.");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.output.size(), 1000u);
  ScriptMaxTextLength = saved;
}

// The copy b shares a's text until b.Add changes it. Adding a value to itself reads the right side
// before the left side grows, which gives "xyxy".
TEST(Values, StringsAreSharedUntilChanged) {
  TVariant a = TVariant::Str("ab");
  TVariant b = a;
  b.Add(TVariant::Str("c"));
  EXPECT_EQ(a.StrRef(), "ab");
  EXPECT_EQ(b.StrRef(), "abc");
  TVariant self = TVariant::Str("xy");
  self.Add(self);
  EXPECT_EQ(self.StrRef(), "xyxy");
}

}  // namespace
