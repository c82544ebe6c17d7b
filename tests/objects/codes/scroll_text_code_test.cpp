// Special text codes: the values of the form written as a code and read back.
#include <gtest/gtest.h>

#include "objects/codes/scroll_text_code.h"
#include "topic/markup/topic_context.h"

namespace {

// Splits the inside of a code at its commas into at most 14 fields. The loop cuts 13 fields at
// most, and the last field keeps the rest of the text with any commas in it, so a link such as
// "JI(`a.hlp',`b')" in field 14 comes back whole.
std::vector<std::string> Fields(const std::string& code) {
  // The 6 is the length of "<<SCR(" and the 9 is those 6 plus the 3 of ")>>". For "<<SCR(a)>>",
  // which has size 10, this gives substr(6, 1), which is "a".
  std::string inner = code.substr(6, code.size() - 9);  // between "<<SCR(" and ")>>"
  std::vector<std::string> out;
  std::size_t start = 0;
  for (int i = 0; i < 13; ++i) {
    const std::size_t comma = inner.find(',', start);
    if (comma == std::string::npos) break;
    out.push_back(inner.substr(start, comma - start));
    start = comma + 1;
  }
  out.push_back(inner.substr(start));
  return out;
}

// The same inner text as Fields works on, left unsplit, because ReadSpecialTextParams takes the
// parameters without the surrounding code marks.
std::string Params(const std::string& code) { return code.substr(6, code.size() - 9); }

// For each case, fills the values, builds the code, checks one field of it, then reads the code
// back and builds it again to get the same text.
TEST(SpecialTextCode, FieldsAreWrittenAndReadBack) {
  TTopicContext context;
  struct Case {
    const char* name;
    void (*fill)(TSpecialTextValues&);
    int field;  // 1-based
    const char* expected;
  };
  // The expected strings are exactly what the builder writes for the field, so each case pins how
  // that value is encoded.
  const Case cases[] = {
      {"negative offset", [](TSpecialTextValues& v) { v.NegativeOffset = true; v.Offset = 3; v.FontSize = "12"; }, 4,
       "33292"},
      {"positive offset", [](TSpecialTextValues& v) { v.Offset = 4; v.FontSize = "10"; }, 4, "1034"},
      {"negative offset of 0", [](TSpecialTextValues& v) { v.NegativeOffset = true; v.FontSize = "9"; }, 4, "9"},
      {"frame edges left and top",
       [](TSpecialTextValues& v) { v.DrawTop = v.DrawBottom = false; v.LeftTopColor = 16; }, 12, "216"},
      {"frame edges right and bottom", [](TSpecialTextValues& v) { v.DrawLeft = false; v.RightBottomColor = 8; },
       13, "58"},
      {"top only missing", [](TSpecialTextValues& v) { v.DrawTop = false; v.LeftTopColor = 3; }, 12, "103"},
      {"full frame", [](TSpecialTextValues& v) { v.FrameKind = 1; }, 12, "-1"},
      {"sunken frame", [](TSpecialTextValues& v) { v.FrameKind = 2; }, 13, "-2"},
      {"comma and lines", [](TSpecialTextValues& v) { v.Lines = {"Un, deux", "trois"}; }, 2, "Un\xA7 deux~trois"},
      {"bitmap", [](TSpecialTextValues& v) { v.Lines = {"a"}; v.Bitmap = "fond.bmp"; }, 2, "a<FOND.BMP"},
      {"height", [](TSpecialTextValues& v) { v.Height = 40; }, 1, "100x40"},
      {"class", [](TSpecialTextValues& v) { v.CssClass = "titre"; }, 3, "titre.Arial"},
      {"bold italic", [](TSpecialTextValues& v) { v.Bold = v.Italic = true; }, 5, "257"},
      {"own colour", [](TSpecialTextValues& v) { v.OwnColor = true; v.TextColor = 0x102030; v.BackgroundStyle = 2; },
       6, "$102030:2"},
      {"palette colour", [](TSpecialTextValues& v) { v.PaletteIndex = 13; v.BackgroundStyle = 1; }, 6, "1013"},
      {"placement", [](TSpecialTextValues& v) { v.Placement = 3; v.Tiled = true; v.Shadow = true; }, 7, "309"},
      {"background", [](TSpecialTextValues& v) { v.Background = 0x030201; }, 9, "2"},
      {"link with commas", [](TSpecialTextValues& v) { v.Link = "JI(`a.hlp',`b')"; }, 14, "JI(`a.hlp',`b')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpecialTextValues v;
    // Every case starts with one line of text; the "comma and lines" and "bitmap" cases replace it
    // in their fill.
    v.Lines = {"Texte"};
    c.fill(v);
    std::string code;
    // An empty message means the code was built; any other text is a refusal.
    ASSERT_EQ(BuildSpecialTextCode(v, code), "");
    ASSERT_TRUE(code.starts_with("<<SCR(") && code.ends_with(")>>")) << code;
    const auto fields = Fields(code);
    // Checked before indexing, so a code with too few fields fails here instead of reading past
    // the vector.
    ASSERT_GE(fields.size(), static_cast<std::size_t>(c.field)) << code;
    EXPECT_EQ(fields[c.field - 1], c.expected) << code;
    // Read back and written again: the same code.
    const TSpecialTextValues back = ReadSpecialTextParams(Params(code), 1024, context);
    std::string again;
    ASSERT_EQ(BuildSpecialTextCode(back, again), "");
    EXPECT_EQ(again, code);
    EXPECT_EQ(back.Lines, v.Lines);
    // A negative flag with an offset of 0 is not kept: the "negative offset of 0" case writes only
    // "9" in field 4, so the flag reads back false.
    EXPECT_EQ(back.NegativeOffset, v.NegativeOffset && v.Offset > 0);
    EXPECT_EQ(back.Offset, v.Offset);
  }
}

TEST(SpecialTextCode, AScrollingTextEndsAfterTheBackgroundAndReadsAStandardFrame) {
  TTopicContext context;
  TSpecialTextValues v;
  v.Lines = {"D\xE9" "file"};
  v.Scrolling = true;
  v.Height = 50;  // a scrolling text has no height
  v.FrameKind = 1;
  v.Link = "x";
  std::string code;
  ASSERT_EQ(BuildSpecialTextCode(v, code), "");
  // The height of 50, the frame and the link are all left out: the width field is a bare "100" and
  // the code ends after ten fields.
  EXPECT_EQ(code, "<<SCR(100,D\xE9" "file,Arial,8,0,1,1,255,255,255)>>");
  const TSpecialTextValues back = ReadSpecialTextParams(Params(code), 1024, context);
  EXPECT_TRUE(back.Scrolling);
  // With those fields absent, reading back gives no height, no frame, all four edges drawn, zero
  // edge colours and no link.
  EXPECT_EQ(back.Height, 0);
  EXPECT_EQ(back.FrameKind, 0);
  EXPECT_EQ(back.FrameThickness, 0);
  EXPECT_TRUE(back.DrawTop && back.DrawBottom && back.DrawLeft && back.DrawRight);
  EXPECT_EQ(back.LeftTopColor, 0);
  EXPECT_EQ(back.RightBottomColor, 0);
  EXPECT_EQ(back.Link, "");
}

TEST(SpecialTextCode, TheScreenWidthIsShownAndWrittenAsZero) {
  TTopicContext context;
  // A width equal to the screen width passed (800) reads back as 0.
  const TSpecialTextValues v = ReadSpecialTextParams("800x30,a,Arial,8,0,1,0,255,255,255,0,16,9,", 800, context);
  EXPECT_EQ(v.Width, 0);
  EXPECT_EQ(v.Height, 30);
  std::string code;
  ASSERT_EQ(BuildSpecialTextCode(v, code), "");
  // So that zero is also what gets written: "0x30" rather than "800x30".
  EXPECT_TRUE(code.starts_with("<<SCR(0x30,a,")) << code;
  // A width smaller than the screen width stays as it is.
  EXPECT_EQ(ReadSpecialTextParams("640,a,Arial,8", 800, context).Width, 640);
}

TEST(SpecialTextCode, WhatWouldCutTheCodeIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    const char* size;
    const char* link;
  };
  const Case cases[] = {
      {"size with a decimal", {"a"}, "12,5", ""},
      {"size in words", {"a"}, "grand", ""},
      {"empty size", {"a"}, "", ""},
      {"opening code", {"a <<B>> b"}, "8", ""},
      {"closing code", {"fin >> ici"}, "8", ""},
      {"picture mark", {"a < b"}, "8", ""},
      {"link closing the code", {"a"}, "8", "x>>y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSpecialTextValues v;
    v.Lines = c.lines;
    v.FontSize = c.size;
    v.Link = c.link;
    // Starts as "old" so the test can see that a refusal empties the output.
    std::string code = "old";
    const std::string message = BuildSpecialTextCode(v, code);
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(code, "");
  }
  // A single ">" is accepted, unlike a single "<", which the "picture mark" case refuses.
  TSpecialTextValues fine;
  fine.Lines = {"a > b"};
  std::string code;
  EXPECT_EQ(BuildSpecialTextCode(fine, code), "");
}

}  // namespace
