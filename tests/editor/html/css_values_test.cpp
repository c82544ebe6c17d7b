/*
 * Tests the CSS value helpers. These turn hex, system and region colour names into colours, map
 * HTML colour names to hex, split lengths into a number and a unit, and give the suffix for each
 * unit.
 */
#include "editor/html/css_values.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "platform/vcl/sysutils.h"

TEST(CssValues, HexColours) {
  EXPECT_EQ(HexColorToColor("#F00"), RGB(255, 0, 0));
  EXPECT_EQ(HexColorToColor("#FF0000"), RGB(255, 0, 0));
  EXPECT_EQ(HexColorToColor("#1a2B3c"), RGB(0x1A, 0x2B, 0x3C));
  // The three-digit form doubles each digit: "#abc" gives AA, BB, CC.
  EXPECT_EQ(HexColorToColor("#abc"), RGB(0xAA, 0xBB, 0xCC));
  // A missing "#" or a length other than three or six digits gives 0 rather than throwing.
  for (const char* other : {"F00", "", "#", "#12", "#1234", "#1234567", "FF0000"})
    EXPECT_EQ(HexColorToColor(other), 0) << other;
  // The right length with other characters is a conversion error.
  EXPECT_THROW(HexColorToColor("#GGG"), EConvertError);
  EXPECT_THROW(HexColorToColor("#12345Z"), EConvertError);
}

TEST(CssValues, SystemAndRegionColours) {
  struct Case {
    const char* text;
    bool known;
    TColor colour;
  } cases[] = {
      {"#0F0", true, RGB(0, 255, 0)},
      {"ButtonFace", true, clBtnFace},
      {"threedface", true, clBtnFace},
      {"InfoBackground", true, clInfoBk},
      {"ThreeDLightShadow", true, cl3DLight},
      {"WindowText", true, clWindowText},
      {"InactiveCaptionText", true, clInactiveCaptionText},
      {"vrScroll", true, clWhite},
      {"VRFIXE", true, clWhite},
      {"red", false, 0},
      {"", false, 0},
      {"#GGG", false, 0},
      {"#12", false, 0},
  };
  for (const Case& c : cases) {
    // The output is preset to 12345, so the check proves that a failed conversion still writes 0
    // into it.
    TColor got = 12345;
    // Names match regardless of case, as "threedface" and "VRFIXE" show.
    EXPECT_EQ(TryCssColorToColor(c.text, got), c.known) << c.text;
    EXPECT_EQ(got, c.colour) << c.text;
    // The direct conversion agrees with the try form on every case and gives 0 for unknown names.
    EXPECT_EQ(CssSystemColorToColor(c.text), c.colour) << c.text;
  }

  // The project gives the region colours of its first window.
  struct : TCssRegionColours {
    TColor ScrollColour() override { return RGB(1, 2, 3); }
    TColor FixedColour() override { return RGB(4, 5, 6); }
  } regions;
  // With `regions` installed, the region names read its colours instead of white.
  TInstalled<TCssRegionColours> use(CssRegionColours, SetCssRegionColours, &regions);
  EXPECT_EQ(CssSystemColorToColor("vrScroll"), RGB(1, 2, 3));
  EXPECT_EQ(CssSystemColorToColor("vrFixe"), RGB(4, 5, 6));
}

TEST(CssValues, HtmlColourNames) {
  EXPECT_EQ(HtmlColorNameToHex("green"), "#008000");
  EXPECT_EQ(HtmlColorNameToHex("Fuchsia"), "#FF00FF");
  EXPECT_EQ(HtmlColorNameToHex("GRAY"), "#808080");
  // A hex value passes through in lower case.
  EXPECT_EQ(HtmlColorNameToHex("#AbC"), "#abc");
  EXPECT_EQ(HtmlColorNameToHex("orange"), "");
  EXPECT_EQ(HtmlColorNameToHex(""), "");
}

TEST(CssValues, LengthsAndUnits) {
  struct Case {
    const char* value;
    const char* number;
    const char* unit;
  } cases[] = {
      {" 12px ", "12", "pixels"}, {"50%", "50", "%"},     {"2mm", "2mm", ""},      {"1.5EM", "1.5", "ems"},
      {"3ex", "3", "exs"},        {"10pt", "10", "points"}, {"2pc", "2", "picas"}, {"1in", "1", "in"},
      {"4mn", "4", "mn"},         {"2cm", "2", "cm"},     {"normal", "normal", ""}, {"x-large", "x-large", ""},
      {"text-bottom", "text-bottom", ""}, {"px", "", "pixels"}, {"auto", "auto", ""},
  };
  for (const Case& c : cases) {
    // Both outputs are preset to "?", so every case must be seen to write both of them.
    std::string number = "?", unit = "?";
    // An unknown unit such as "mm" leaves the whole value as the number with an empty unit. A bare
    // "px" gives an empty number.
    SplitCssLength(c.value, number, unit);
    EXPECT_EQ(number, c.number) << c.value;
    EXPECT_EQ(unit, c.unit) << c.value;
  }
  // Too short to hold a unit: the outputs are left as they were.
  std::string number = "keep", unit = "keep";
  SplitCssLength(" 5 ", number, unit);
  EXPECT_EQ(number, "keep");
  EXPECT_EQ(unit, "keep");

  // An empty unit name gives "px", the same suffix as "pixels".
  const char* suffixes[][2] = {{"pixels", "px"}, {"", "px"}, {"points", "pt"}, {"picas", "pc"},
                               {"ems", "em"},    {"exs", "ex"}, {"%", "%"},     {"cm", "cm"}};
  for (const auto& s : suffixes) EXPECT_EQ(CssUnitSuffix(s[0]), s[1]) << s[0];
}
