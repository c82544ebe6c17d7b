// Texts, numbers and dates of the script library: tables of scripts and the
// exact text they write, as on a French desktop.
#include <gtest/gtest.h>

#include "library_test_support.h"
#include "script/library/script_library.h"
#include "services/text/encoding.h"

namespace {

// Run takes a statement body and RunSource a whole program. A failing script comes back as its
// message after '!', as the error tables below show.
class StringFunctions : public TLibraryTest {};

TEST_F(StringFunctions, Texts) {
  // Each case pairs a script body with the exact text it writes.
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      {"Write('[' + Trim('  a b ' + #9) + ']')", "[a b \t]"},
      {"Write('[' + TrimLeft(#9#13#10' a') + '|' + TrimRight('a '#13#10) + ']')", "[a|a]"},
      {"Write(UpperCase('été') + AnsiLowerCase('ÉCOLE') + LowerCase('Œuf'))", "ÉTÉécoleœuf"},
      {"Write(IntToStr(Length('abc')) + IntToStr(Pos('c', 'abcabc')) + IntToStr(Pos('z', 'abc')))", "330"},
      {"Write(Copy('abcdef', 2, 3) + '|' + Copy('abc', 5, 1) + '|' + Copy('abc', 0, 2))", "bcd||ab"},
      {"Write(getchar('abc', 2) + getchar('abc', 0) + getchar('abc', 9) + getchar('', 1) + '|')", "baa|"},
      {"Write(setchar('abc', 2, 'X') + '|' + setchar('abc', 9, 'Yz') + '|' + setchar('abc', 0, 'X') + '|' + "
       "setchar('abc', 1, ''))",
       "aXc|abcY|abc|abc"},
      {"Write(Chr(65) + Chr(321) + IntToStr(Ord('A')) + IntToStr(Ord('')) + IntToStr(Ord('é')))", "AA650233"},
      {"Write(Replace('Un un UN', 'un', 'deux') + '|' + Replace('abc', '', 'x') + '|' + Replace('Été', 'été', 'x'))",
       "deux deux deux|abc|x"},
      {"if match('*.sp?', 'menu.spr') and not match('[!m]*', 'menu') and match('[a-c]x', 'bx') then Write('ok')",
       "ok"},
      {"Write(TruncWord('un deux trois quatre cinq', 2) + '|' + TruncWord('un deux', 5) + '|' + TruncWord('a b', 0))",
       "un deux...|un deux|a b"},
      {"Write(md5('') + '|' + md5('abc'))", "D41D8CD98F00B204E9800998ECF8427E|900150983CD24FB0D6963F7D28E17F72"},
      {"Write(RemoveHtmlTag('<p>a<b>b</b></p>') + deleteHtmlTag('x<br/>y') + RemoveTag('<<B>>gras<</B>> > 3'))",
       "abxygras > 3"},
      {"Write(SecureStringForJavascript('Mon fichier-été.v2'))", "Mon_fichier_ete_v2"},
  };
  // Both sides go through Utf8ToAnsi, because the literals here are UTF-8 and the texts the
  // scripts see and write are ANSI.
  for (const auto& c : cases) EXPECT_EQ(Run(Utf8ToAnsi(c.body)), Utf8ToAnsi(c.output)) << c.body;
  // Traced: Insert at 3 gives 'abcdef' and at 99 appends '!'. Delete(s, 2, 2) drops 'bc', leaving
  // 'adef!', and Delete at 0 changes nothing. SetLength 2 gives 'ad', 4 pads it with two spaces,
  // and -1 empties it.
  EXPECT_EQ(RunSource("var s: string; begin s := 'abef'; Insert('cd', s, 3); Write(s + '|'); Insert('!', s, 99); "
                      "Write(s + '|'); Delete(s, 2, 2); Write(s + '|'); Delete(s, 0, 9); Write(s + '|'); "
                      "SetLength(s, 2); Write(s + '|'); SetLength(s, 4); Write(s + '|'); SetLength(s, -1); Write(s) end."),
            "abcdef|abcdef!|adef!|adef!|ad|ad  |");
}

TEST_F(StringFunctions, Comparisons) {
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      // The accented letter sorts with its plain form, before the next letter.
      {"if (CompareStr('été', 'f') < 0) and (CompareStr('ete', 'été') < 0) and (CompareStr('e', 'f') < 0) then "
       "Write('ok')",
       "ok"},
      // Lower case before upper case, unless case is ignored.
      {"if (CompareStr('a', 'A') < 0) and (CompareText('a', 'A') = 0) and (CompareText('ÉTÉ', 'été') = 0) then "
       "Write('ok')",
       "ok"},
      {"if (CompareStr('abc', 'abd') < 0) and (CompareStr('b', 'abc') > 0) and (CompareStr('ab', 'abc') < 0) then "
       "Write('ok')",
       "ok"},
  };
  // A case writes 'ok' only when all three of its comparisons hold, so one failing comparison
  // shows as an empty output.
  for (const auto& c : cases) EXPECT_EQ(Run(Utf8ToAnsi(c.body)), "ok") << c.body;
}

TEST_F(StringFunctions, Numbers) {
  const struct {
    const char* body;
    const char* output;
  } cases[] = {
      {"Write(IntToStr(42) + '|' + IntToStr('7') + '|' + IntToHex(255, 4) + '|' + IntToHex(-1, 2))",
       "42|7|00FF|FFFFFFFF"},
      {"Write(IntToBin(5) + '|' + IntToBin(0) + '|' + IntToBin('5') + '|' + IntToBin(-1))",
       "101|||11111111111111111111111111111111"},
      {"Write(IntToStr(StrToInt('12a')) + '|' + IntToStr(StrToInt(' 12')) + '|' + IntToStr(StrToInt('$1F')))",
       "0|12|31"},
      {"Write(FloatToStr(StrToFloat('3,5') * 2) + '|' + FloatToStr(1/3) + '|' + FloatToStr('x'))",
       "7|0,333333333333333|"},
      {"Write(FormatFloat('#,##0.00', 1234.5) + '|' + FormatFloat('0.0', -0.25))", "1\xA0" "234,50|-0,3"},
      {"Write(Format('%s-%s', ['un', 'deux']) + '|' + Format('%d %5.1f %x', [42, 3.14159, 255]))",
       "un-deux|42   3,1 FF"},
      {"Write(NumToRomain(1994) + '|' + NumToRomain(0) + '|' + IntToStr(RomainToNum('MCMXCIV')))", "MCMXCIV||1994"},
      {"Write(FloatToStr(Cos(0)) + FloatToStr(Sin(0)))", "10"},
  };
  // Bodies and outputs are passed unconverted. The only non-ASCII byte, \xA0 in the FormatFloat
  // case, is already a single byte, and its literal is split so the hex escape does not swallow
  // the digit 2.
  for (const auto& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  // Val reads '3.5' with a dot and code 0. For '12a' it gives 0 and code 3, the place of the bad
  // character. Str writes 1.5 in exponent form with a leading space and a dot, unlike FloatToStr's
  // comma.
  EXPECT_EQ(RunSource("var v, c: integer; s: string; begin Val('3.5', v, c); Write(FloatToStr(v) + '/' + IntToStr(c) + "
                      "'|'); Val('12a', v, c); Write(IntToStr(v) + '/' + IntToStr(c) + '|'); Str(1.5, s); Write(s) end."),
            "3,5/0|0/3| 1.50000000000000E+0000");
}

// Each error ends the script. StrToFloat takes a comma as decimal separator, so '3.5' fails here
// even though Val accepts it.
TEST_F(StringFunctions, BadNumbersAndFormatsEndTheScript) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"Write(FloatToStr(StrToFloat('3.5')))", "!StrToFloat : '3.5' n'est pas une valeur en virgule flottante correcte"},
      {"Write(StrToFloat('abc'))", "!StrToFloat : 'abc' n'est pas une valeur en virgule flottante correcte"},
      {"Write(Format('%s %s', ['un']))", "!Format"},
      {"Write(Format('%s', []))", "!Format"},
      {"Write(Format('%d', ['abc']))", "!Format"},
      {"Write(FormatDateTime('dd', 'hier'))", "!FormatDateTime : 'hier' n'est pas une date correcte"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.body), Utf8ToAnsi(c.error)) << c.body;
  // Format's second argument must be an array: a value alone does not compile.
  EXPECT_EQ(Run("Write(Format('%d', 5))"), "!Syntax error : [ expected but 5 found.");
  // A length of two billion is refused with an error instead of being allocated.
  EXPECT_EQ(RunSource("var s: string; begin SetLength(s, 2000000000) end."), "!SetLength : texte trop long");
}

TEST_F(StringFunctions, Dates) {
  // The date reads day first: 05/03/2024 is 5 March 2024, a Tuesday, written with French day and
  // month names.
  EXPECT_EQ(Run("Write(FormatDateTime('dddd d mmmm yyyy hh:nn', StrToDateTime('05/03/2024 14:07')))"),
            Utf8ToAnsi("mardi 5 mars 2024 14:07"));
  // FormatDateTime also accepts a date given as text.
  EXPECT_EQ(Run("Write(FormatDateTime('dd/mm/yy', '25/12/2023'))"), "25/12/23");
  // A year-first date with dashes is read as well.
  EXPECT_EQ(Run("Write(FormatDateTime('yyyy-mm-dd', StrToDateTime('2024-03-05')))"), "2024-03-05");
  // Now and Date depend on the clock, so only their order is checked, and Time stays below 1, one
  // whole day.
  EXPECT_EQ(Run("if (Now >= Date) and (Time < 1) then Write('ok')").substr(0, 2), "ok");
}

TEST_F(StringFunctions, RandomNumbersFollowTheirSeed) {
  // The same seed gives the same twenty digits, since each Random(10) writes one digit.
  SeedScriptRandom(7);
  const std::string loop = "var i: integer; begin for i := 1 to 20 do Write(IntToStr(Random(10))) end.";
  const std::string first = RunSource(loop);
  SeedScriptRandom(7);
  EXPECT_EQ(RunSource(loop), first);
  EXPECT_EQ(first.size(), 20u);
  // Random with 0, with a negative bound or with 1 writes 0 each time.
  EXPECT_EQ(Run("Write(IntToStr(Random(0)) + IntToStr(Random(-5)) + IntToStr(Random(1)))"), "000");
  // Its output is not checked.
  Run("Randomize");
}

}  // namespace
