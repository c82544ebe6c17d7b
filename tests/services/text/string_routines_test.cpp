/*
 * Exercises the string helpers one group per test: cutting tokens and quoted fields off the front
 * of a line, splitting at a first, last or nth separator, name=value pairs and lists with a value
 * cache, replacing, number, size and colour formatting, and wide text turned into code-page
 * markers or decoded from UTF-8. Each table row is one call and its expected result, and the row
 * text goes into the failure message so a broken row names itself. The cache test clears the
 * shared cache when it ends, so later tests start with it empty.
 */
#include <gtest/gtest.h>

#include "services/text/encoding.h"
#include "services/text/string_routines.h"

TEST(StringRoutines, CutToken) {
  std::string t = "a;b";
  EXPECT_EQ(CutToken(t, ';'), "a");
  EXPECT_EQ(t, "b");
  EXPECT_EQ(CutToken(t, ';'), "b");
  EXPECT_EQ(t, "");
  // A separator past index 65535 checks that cutting works beyond 16-bit positions: 70000 - 68999
  // - 1 = 1000 characters are left after the cut.
  std::string longText(70000, 'x');
  longText[68999] = ';';
  EXPECT_EQ(CutToken(longText, ';').size(), 68999u);
  EXPECT_EQ(longText.size(), 1000u);
}

TEST(StringRoutines, CutQuotedField) {
  struct Case {
    std::string line, field, rest;
  } cases[] = {
      {"a,b", "a", "b"},
      {"abc", "abc", ""},
      {"\"a\\,b\",c", "a,b", "c"},             // escaped separator inside quotes
      {"\"x,y\",z", "x,y", "z"},               // separator inside quotes
      {"\"say \\\"hi\\\"\",n", "say \"hi\"", "n"},  // escaped quotes
      {"\"a\\\\b\",c", "a\\b", "c"},           // escaped backslash
      {"\"a\\tb\"", "a\\tb", ""},              // a lone backslash stays
      {"\"whole\"", "whole", ""},
      {"", "", ""},
      {",x", "", "x"},
  };
  for (auto c : cases) {
    std::string field;
    // The routine cuts the field off the line it is given and keeps what follows the separator, so
    // each row works on its own copy.
    std::string line = c.line;
    CutQuotedField(line, ',', field);
    EXPECT_EQ(field, c.field) << c.line;
    EXPECT_EQ(line, c.rest) << c.line;
  }
}

TEST(StringRoutines, Splits) {
  std::string l, r;
  struct Case {
    // Each row names its split routine through a function pointer, so the three variants share one
    // loop. l and r are reused across rows, so every call must set both halves even when it fails:
    // a failed forward split puts the whole text on the left, a failed backward split puts it on
    // the right.
    bool (*fn)(std::string_view, char, std::string&, std::string&);
    const char* text;
    char c;
    bool ok;
    const char* left;
    const char* right;
  } cases[] = {
      {SplitAtChar, "k=v", '=', true, "k", "v"},       {SplitAtChar, "kv", '=', false, "kv", ""},
      {SplitAtChar, "a=b=c", '=', true, "a", "b=c"},   {SplitAtLastChar, "a.b.c", '.', true, "a.b", "c"},
      {SplitAtLastChar, "abc", '.', false, "", "abc"}, {SplitAtCharNoCase, "abXcd", 'x', true, "ab", "cd"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.fn(c.text, c.c, l, r), c.ok) << c.text;
    EXPECT_EQ(l, c.left) << c.text;
    EXPECT_EQ(r, c.right) << c.text;
  }
  // The separator is the single code-page byte of é, and the upper-case É in the text still
  // matches it.
  EXPECT_TRUE(SplitAtCharNoCase("côtÉs"_a, "é"_a[0], l, r));
  EXPECT_EQ(l, "côt"_a);

  struct Nth {
    bool last;
    const char* text;
    int n;
    bool ok;
    const char* left;
    const char* right;
  } nth[] = {
      {false, "a,b,c", 2, true, "a,b", "c"}, {false, "a,b,", 2, false, "a,b,", ""}, {false, "a,b", 3, false, "a,b", ""},
      {true, "a,b,c", 2, true, "a", "b,c"},  {true, ",b,c", 2, false, "", ",b,c"},  {true, "a,b", 2, false, "", "a,b"},
      {true, "a,b,c", 1, true, "a,b", "c"},
  };
  for (const auto& c : nth) {
    // n counts separators from the left, or from the right for the Last variant: with n = 2, a,b,c
    // splits into a,b | c going forward and a | b,c going backward. A missing nth separator, or
    // one that leaves an empty side (a,b, forward, ,b,c backward), fails and keeps the text whole,
    // as the one-separator split does.
    bool ok = c.last ? SplitAtNthLastChar(c.text, ',', l, c.n, r) : SplitAtNthChar(c.text, ',', l, c.n, r);
    EXPECT_EQ(ok, c.ok) << c.text << " " << c.n;
    EXPECT_EQ(l, c.left) << c.text;
    EXPECT_EQ(r, c.right) << c.text;
  }
  EXPECT_EQ(TextBeforeChar("ab:c", ':'), "ab");
  EXPECT_EQ(TextBeforeChar("abc", ':'), "abc");
  // The tags match without regard to case, and a missing closing tag gives empty text rather than
  // the rest of the line.
  EXPECT_EQ(TextBetween("x<B>y</b>z", "<b>", "</B>"), "y");
  EXPECT_EQ(TextBetween("x<b>y", "<b>", "</b>"), "");
  // n is the number of words kept. An ellipsis is added only when words are dropped, and 0 keeps
  // the whole text.
  EXPECT_EQ(FirstWords("one two three", ' ', 2), "one two...");
  EXPECT_EQ(FirstWords("one two three", ' ', 3), "one two three");
  EXPECT_EQ(FirstWords("one two", ' ', 0), "one two");
  EXPECT_EQ(CountSeparators("a,b,c", ','), 3);
  EXPECT_EQ(CountSeparators("a,,b", ','), 1);
  EXPECT_EQ(CountSeparators("", ','), 0);
}

TEST(StringRoutines, NamedPairValues) {
  using V = std::vector<std::string>;
  const struct {
    const char* list;
    const char* name;
    V values;
  } cases[] = {
      {"titre=Haut,signet=true", "titre", V{"Haut"}},
      {" TITRE =A b ,x=1,titre=C", "titre", V{"A b ", "C"}},  // names trimmed and folded, values as written
      {"titre,titre=,=x", "titre", V{""}},                    // a pair without "=" names nothing
      {"a=b=c", "a", V{"b=c"}},
      {"", "titre", V{}},
  };
  // Every value stored under the name comes back in list order, so a repeated name gives several
  // entries.
  for (const auto& c : cases) EXPECT_EQ(NamedPairValues(c.list, c.name), c.values) << c.list;
}

TEST(StringRoutines, Lists) {
  TStringList l;
  // Pieces are trimmed and an inner empty piece is kept, but nothing is added for the separator
  // that ends the text.
  SplitToList(" a ,,b ,", ',', l);
  EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "", "b"}));
  TStringList nv;
  SplitToNameValueList("k=1; K=2 ;x=;y=3", ';', nv);
  EXPECT_EQ(nv.ToVector(), (std::vector<std::string>{"k=1", "K\xA0=2", "y=3"}));
  // The value 3 is found under name y. With no list the result is empty text.
  EXPECT_EQ(FindNameOfValue(&nv, "3"), "y");
  EXPECT_EQ(FindNameOfValue(nullptr, "3"), "");

  TStringList src;
  src.Add("a=1");
  EXPECT_EQ(GetCachedValue(&src, "a"), "1");
  src.Put(0, "a=2");
  // The cache holds the first value read for a list and name, looked up without regard to case, so
  // the Put above stays unseen until the cache is cleared.
  EXPECT_EQ(GetCachedValue(&src, "A"), "1");  // served from the cache
  SetCachedValue(&src, "a", "9");
  // SetCachedValue writes only to the cache: after clearing, the list's own value 2 is read.
  EXPECT_EQ(GetCachedValue(&src, "a"), "9");
  ClearValueCache();
  EXPECT_EQ(GetCachedValue(&src, "a"), "2");
  ClearValueCache();
}

TEST(StringRoutines, SplitTextKeepsEveryPieceAsWritten) {
  using V = std::vector<std::string>;
  const struct {
    const char* text;
    char sep;
    V pieces;
  } cases[] = {
      {"", ',', {""}},
      {"seul", ',', {"seul"}},
      {"Arial,10,0", ',', {"Arial", "10", "0"}},
      {",a,,b,", ',', {"", "a", "", "b", ""}},  // empty pieces at both ends and inside
      {" a , b ", ',', {" a ", " b "}},          // blanks are not trimmed
      {"x|y", ',', {"x|y"}},
      {"1.2.3", '.', {"1", "2", "3"}},
  };
  // Unlike SplitToList, n separators always give n + 1 untrimmed pieces, so even empty text gives
  // one empty piece.
  for (const auto& c : cases) EXPECT_EQ(SplitText(c.text, c.sep), c.pieces) << c.text;
}

TEST(StringRoutines, Replacing) {
  struct Case {
    const char* text;
    const char* find;
    const char* repl;
    const char* all;
    const char* first;
  } cases[] = {
      {"aaa", "a", "aa", "aaaaaa", "aaaa"},  // inserted text is not rescanned
      {"abcabc", "bc", "", "aa", "aabc"},
      {"abc", "x", "y", "abc", "abc"},
      {"", "a", "b", "", ""},
      {"abc", "", "y", "abc", "abc"},
  };
  for (const auto& c : cases) {
    // Scanning resumes after the inserted text, so replacing a with aa in aaa gives six a's and
    // does not loop. An empty search text leaves the text unchanged.
    EXPECT_EQ(ReplaceAll(c.text, c.find, c.repl), c.all) << c.text;
    EXPECT_EQ(ReplaceFirst(c.text, c.find, c.repl), c.first) << c.text;
  }
  EXPECT_EQ(ReplaceAllNoCase("Été, été, ÉTÉ"_a, "été"_a, "x"), "x, x, x");
  EXPECT_EQ(ReplaceCharByText("a,b", ',', "%44%"), "a%44%b");
  EXPECT_EQ(TrimLeadingChar("000120", '0'), "120");
  // Each blank becomes the non-breaking space byte 0xA0, including blanks at the ends.
  EXPECT_EQ(BlanksToNbsp("  a "), "\xA0\xA0" "a\xA0");
  EXPECT_EQ(BlanksToNbsp("   "), "\xA0\xA0\xA0");
  EXPECT_EQ(AddNameSuffix("", "n", ':'), "");
  EXPECT_EQ(AddNameSuffix("x:n", "n", ':'), "x:n");
  // The separator and suffix are appended unless the text is empty or already ends with them.
  EXPECT_EQ(AddNameSuffix("x", "n", ':'), "x:n");
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(FastLowerCase("ÀBÇ"_a), "àbç"_a);
  // Every bare CR or LF becomes CRLF and an existing CRLF is kept, so \n\r counts as two breaks
  // and \r\r\n gives two CRLF.
  EXPECT_EQ(AdjustLineBreaks("a\r\nb\nc\rd\n\re\r\r\n"), "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\n");
  EXPECT_EQ(AdjustLineBreaks(""), "");
}

TEST(StringRoutines, NumbersAndSizes) {
  EXPECT_EQ(StrToIntZero(" 42"), 42);
  // A leading blank is accepted but a trailing one makes the text unreadable, and unreadable text
  // gives 0. A $ prefix reads hex: $1F = 31.
  EXPECT_EQ(StrToIntZero("42 "), 0);
  EXPECT_EQ(StrToIntZero("$1F"), 31);
  EXPECT_EQ(ValToIntDef("x", 7), 7);
  EXPECT_DOUBLE_EQ(TextToFloatZero("1.25"), 1.25);
  // Only a dot is taken as the decimal point, so 1,25 reads as 0.
  EXPECT_DOUBLE_EQ(TextToFloatZero("1,25"), 0);

  struct Size {
    std::int64_t size;
    const char* text;
  } sizes[] = {{1536, "1,5Ko"}, {1048575, "1024,0Ko"}, {1048576, "1,00Mo"}, {-1, ""}, {0, "0,0Ko"}, {-2, "-0,00Mo"}};
  // Below 1048576 bytes the size is written in Ko with one decimal, 1536 / 1024 = 1,5Ko. From
  // 1048576 it is written in Mo with two decimals. Both use a decimal comma.
  for (const auto& s : sizes) EXPECT_EQ(FormatFileSize(s.size), s.text) << s.size;

  struct Pdf {
    double v;
    const char* text;
  } pdf[] = {{1.125, "1.125"}, {1.5, "1.5"}, {2, "2"}, {100, "100"}, {0.004, "0"}, {-0.004, "0"}, {-2.25, "-2.25"}, {12.345, "12.345"}};
  // At most three decimals are kept and trailing zeros dropped. Values as small as ±0.004 round to
  // a plain 0 with no sign.
  for (const auto& p : pdf) EXPECT_EQ(FloatToPdfText(p.v), p.text) << p.v;

  EXPECT_EQ(FloatToTextDot(1.5), "1.5");
  // The result keeps 15 significant digits and a dot as the decimal point.
  EXPECT_EQ(FloatToTextDot(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(IntToSpacedText(7, 3), "  7");
  EXPECT_EQ(IntToZeroPaddedText(7, 2), "07");
  EXPECT_EQ(IntToZeroPaddedText(2024, 2), "2024");
  EXPECT_EQ(IntToZeroPaddedText(-5, 4), "00-5");
  // Bits are written most significant first, 0xA1 = 10100001. With the flag set, zeros are written
  // as dots.
  EXPECT_EQ(BitsToText(0xA1, true), "1.1....1");
  EXPECT_EQ(BitsToText(0xA1, false), "10100001");
  EXPECT_EQ(WordToBinaryText(0x8001), "1000000000000001");
  EXPECT_EQ(DWordToBinaryText(5), std::string(29, '0') + "101");

  // Three digits are used when each channel's two hex digits match: 17, 34, 51 is 11 22 33, which
  // gives #123. 18, 52, 86 gives 12 34 56 and keeps six.
  EXPECT_EQ(ColorToHtml(RGB(255, 0, 0)), "#F00");
  EXPECT_EQ(ColorToHtml(RGB(18, 52, 86)), "#123456");
  EXPECT_EQ(ColorToHtml(RGB(17, 34, 51)), "#123");
  EXPECT_EQ(ColorToHtml(clWindow), "#FFF");  // system colours are resolved
}

TEST(StringRoutines, WideTextsAndUtf8) {
  EXPECT_EQ(UnicodeToAnsiCode(8364), 128);
  EXPECT_EQ(UnicodeToAnsiCode(8230), 133);
  EXPECT_EQ(UnicodeToAnsiCode(1046), 32);
  // A code the code page lacks, like 1046, gives a blank (32). A value below 256 that is not
  // remapped comes back unchanged.
  EXPECT_EQ(UnicodeToAnsiCode(0x81), 0x81);

  // Codes above 254 become <<&code>> markers even when the code page has them: the euro sign is
  // marked, and so is 255, while é (233) stays a single byte.
  EXPECT_EQ(WideToMarkupEntities(u"\u20AC"), "<<&8364>>");
  EXPECT_EQ(WideToMarkupEntities(u"\u00E9"), "\xE9");
  EXPECT_EQ(WideToMarkupEntities(u"\u00FF"), "<<&255>>");
  // A character beyond U+FFFF is one marker with its real code point.
  EXPECT_EQ(WideToMarkupEntities(u"a\U0001F600b"), "a<<&128512>>b");
  EXPECT_EQ(WideToMarkupEntities(std::u16string(1, u'\xD800')), "<<&55296>>");  // a lone half stays a unit
  EXPECT_EQ(WideToSpanEntities(u"x\u0416"), "x<SPAN id=vr-entity vr=\"1046\">&#1046;</SPAN>");
  // The input is read as code-page bytes, so \x80 comes out as the UTF-8 euro sign.
  EXPECT_EQ(WideToAnsiUtf8("\xE9\x80"), "\xC3\xA9\xE2\x82\xAC");

  struct Utf8 {
    std::string bytes;
    std::u16string wide;  // empty: malformed
  } cases[] = {
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xC3", u""},              // cut short
      {"\xC0\xAF", u""},          // overlong
      {"\xE0\x80\xAF", u""},      // overlong three-byte form
      {"\x80", u""},              // stray continuation
      {"\xF8\x88\x80\x80\x80", u""},
      {"\xED\xA0\x80", u""},      // an encoded surrogate
      {"a\xC3\x28", u""},         // bad continuation
  };
  // Any malformed sequence makes the whole result empty, not only the bad part.
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.wide) << c.bytes;
  EXPECT_EQ(WideToMarkupEntities(DecodeUtf8("\xF0\x9F\x98\x80")), "<<&128512>>");

  const char* src = "ab\xC3\xA9";
  // With no buffer the call returns the units needed, counting the terminating zero: a, b and é
  // plus the zero is 4.
  EXPECT_EQ(DecodeUtf8Buffer(nullptr, 0, src, 4), 4);
  char16_t buf[3];
  EXPECT_EQ(DecodeUtf8Buffer(buf, 3, src, 4), 3);  // two units and the terminating zero
  EXPECT_EQ(buf[0], u'a');
  EXPECT_EQ(buf[2], 0);
  EXPECT_EQ(DecodeUtf8Buffer(nullptr, 0, nullptr, 4), 0);
  // No source gives 0, and malformed input gives -1.
  EXPECT_EQ(DecodeUtf8Buffer(nullptr, 0, "\xC3", 1), -1);
}
