// The tables of an RTF publication's header, the Word style sheet, and the
// heading styles with their chapter numbers.
#include <gtest/gtest.h>

#include <map>

#include "platform/vcl/graphics.h"
#include "publish/engine/glyph_cache.h"
#include "publish/engine/rtf_heading_styles.h"
#include "publish/engine/rtf_tables.h"
#include "topic/display/object_params.h"

namespace {

TEST(RtfTables, FontFamiliesByName) {
  const std::map<std::string, std::string> cases = {
      {"Arial", "fswiss"},          {"MS Sans Serif", "fswiss"}, {"arial", "fnil"},
      {"Courier New", "fmodern"},   {"Courier", "fmodern"},      {"Times New Roman", "froman"},
      {"MS Serif", "froman"},       {"Tahoma", "fnil"},          {"", "fnil"},
  };
  for (const auto& [name, family] : cases) EXPECT_EQ(RtfFontFamily(name), family) << name;
}

TEST(RtfTables, FontTableNumbersTheFontsInOrderOfUse) {
  EXPECT_EQ(BuildRtfFontTable({"arial"}), "{\\fonttbl{\\f0\\fnil arial;}}");
  EXPECT_EQ(BuildRtfFontTable({"arial", "Courier New", "Times New Roman"}),
            "{\\fonttbl{\\f0\\fnil arial;}{\\f1\\fmodern Courier New;}{\\f2\\froman Times New Roman;}}");
  // An author's font name cannot end the entry or the table early.
  EXPECT_EQ(BuildRtfFontTable({"a{b};c\\"}), "{\\fonttbl{\\f0\\fnil a\\'7Bb\\'7Dc\\'5C;}}");
  EXPECT_EQ(BuildRtfFontTable({}), "{\\fonttbl}");
}

TEST(RtfTables, ColourTableStartsWithTheAutomaticColour) {
  EXPECT_EQ(BuildRtfColorTable({"0", "255"}),
            "{\\colortbl;\r\n\\red0\\green0\\blue0;\r\n\\red255\\green0\\blue0;}\r\n");
  // Blue and green parts come from the upper bytes of the colour value.
  EXPECT_EQ(BuildRtfColorTable({"1193046"}), "{\\colortbl;\r\n\\red86\\green52\\blue18;}\r\n");
  // A system colour is written as the colour it stands for.
  const TColor window = ColorToRGB(clWindow);
  EXPECT_EQ(BuildRtfColorTable({std::to_string(static_cast<std::uint32_t>(clWindow))}),
            "{\\colortbl;\r\n\\red" + std::to_string(window & 0xFF) + "\\green" + std::to_string((window >> 8) & 0xFF) +
                "\\blue" + std::to_string((window >> 16) & 0xFF) + ";}\r\n");
  EXPECT_EQ(BuildRtfColorTable({}), "{\\colortbl;\r\n}\r\n");
}

TEST(RtfTables, HeadingStylesNameTheArialOfTheFontList) {
  std::vector<std::string> fonts = {"Tahoma"};
  BuildRtfHeadingStyles(fonts);
  ASSERT_EQ(fonts, (std::vector<std::string>{"Tahoma", "arial"}));
  const std::map<int, std::string> cases = {
      {0, "\\s1\\keepn\\tx1200\\b\\f1\\fs36 "},  {1, "\\s2\\keepn\\tx1200\\b\\f1\\fs32 "},
      {2, "\\s3\\keepn\\tx1200\\b\\f1\\fs28 "},  {3, "\\s4\\keepn\\tx1200\\f1\\fs24 "},
      {8, "\\s9\\keepn\\tx1200\\f1\\fs24 "},     {9, "\\s10\\keepn\\tx1200\\ul\\f1\\fs24 "},
      {12, "\\s1\\keepn\\tx1200\\b\\f1\\fs36 "}, {-1, "\\s1\\keepn\\tx1200\\b\\f1\\fs36 "},
  };
  // The heading paragraph starts from the defaults, then takes its style.
  for (const auto& [level, style] : cases) {
    EXPECT_EQ(GetRtfHeadingStyle(level), "\\pard\\plain " + style) << level;
    EXPECT_EQ(RtfHeadingStylePrefix(level), style) << level;
  }
  // An Arial already listed, in any case, is the one used.
  fonts = {"Arial"};
  BuildRtfHeadingStyles(fonts);
  EXPECT_EQ(fonts.size(), 1u);
  EXPECT_EQ(GetRtfHeadingStyle(3), "\\pard\\plain \\s4\\keepn\\tx1200\\f0\\fs24 ");
  SetRtfHeadingNumber("3.2");
  EXPECT_EQ(GetRtfHeadingStyle(1), "\\pard\\plain \\s2\\keepn\\tx1200\\b\\f0\\fs32 3.2\\tab ");
  EXPECT_EQ(RtfHeadingStylePrefix(1), "\\s2\\keepn\\tx1200\\b\\f0\\fs32 ");
  BuildRtfHeadingStyles(fonts);  // a new run starts unnumbered
  EXPECT_EQ(GetRtfHeadingStyle(1), "\\pard\\plain \\s2\\keepn\\tx1200\\b\\f0\\fs32 ");
}

TEST(RtfTables, ChapterNumbersFollowTheOutline) {
  // Entry 1 is the project; levels of entries 2 to 11.
  const std::vector<int> levels = {1, 2, 3, 3, 2, 2, 3, 4, 4, 3, 2};
  const auto levelOf = [&levels](int i) { return levels.at(static_cast<std::size_t>(i - 1)); };
  const std::map<int, std::string> cases = {
      {1, ""},    {2, "1"},       {3, "1.1"},     {4, "1.2"}, {5, "2"},  {6, "3"},
      {7, "3.1"}, {8, "3.1.1"},   {9, "3.1.2"},   {10, "3.2"}, {11, "4"},
  };
  for (const auto& [index, number] : cases) EXPECT_EQ(OutlineHeadingNumber(levelOf, index), number) << index;
}

TEST(RtfTables, WordStyleSheetAndFirstPage) {
  std::vector<std::string> fonts = {"Courier New"};
  BuildRtfHeadingStyles(fonts);
  SetRtfHeadingNumber("2.1");  // the style sheet's headings carry no number
  const std::string sheet = WordStyleSheet(fonts);
  std::string expected = "{\\stylesheet\r\n{\\widctlpar \\f1\\fs20 \\snext0 Normal;}\r\n";
  for (int k = 1; k <= 10; ++k)
    expected += "{" + RtfHeadingStylePrefix(k - 1) + "\\sbasedon0\\snext0 heading " + std::to_string(k) + ";}\r\n";
  expected +=
      "}\r\n\\f1\\fs20 Pour ins\\'e9rer la table des mati\\'e8res et l'index sous Word, allez dans : "
      "{\\b Menu Insertion|Tables et index}\\par\\par \r\n\\par \\page\r\n";
  EXPECT_EQ(sheet, expected);
  EXPECT_NE(sheet.find("{\\s10\\keepn\\tx1200\\ul\\f1\\fs24 \\sbasedon0\\snext0 heading 10;}"), std::string::npos);
  SetRtfHeadingNumber("");
  // Without Arial in the list, the style sheet adds it.
  std::vector<std::string> none;
  EXPECT_NE(WordStyleSheet(none).find("{\\widctlpar \\f0\\fs20 "), std::string::npos);
  EXPECT_EQ(none, std::vector<std::string>{"arial"});
}

TEST(RtfTables, GlyphsAreCachedByNameAndNumber) {
  ClearGlyphCache();
  EXPECT_TRUE(GetGlyphBitmap("bouton", 0).isNull());
  EXPECT_TRUE(GetGlyphBitmap("bouton", -3).isNull());
  EXPECT_EQ(GlyphCacheCount(), 0);
  const QImage first = GetGlyphBitmap("bouton", 1);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(first, GetButtonGlyph(1));
  EXPECT_EQ(GetGlyphBitmap("bouton", 1), first);
  EXPECT_EQ(GlyphCacheCount(), 1);
  EXPECT_EQ(GetGlyphBitmap("bouton", 100), GetButtonGlyph(100));  // the second list
  GetGlyphBitmap("autre", 1);
  EXPECT_EQ(GlyphCacheCount(), 3);
  ClearGlyphCache();
  EXPECT_EQ(GlyphCacheCount(), 0);
}

}  // namespace
