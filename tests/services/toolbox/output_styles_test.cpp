/*
 * Checks list numbering and font-spec helpers by exact strings: roman numerals and letters, named
 * styles resolved to specs, specs completed from a font, and tag specs.
 */
#include <gtest/gtest.h>

#include "services/toolbox/list_numbering.h"
#include "services/toolbox/output_styles.h"

TEST(ListNumbering, RomanNumeralsAndLetters) {
  EXPECT_EQ(IntToRoman(1994), "MCMXCIV");
  EXPECT_EQ(IntToRoman(3999), "MMMCMXCIX");
  // Only 1 to 3999 have numerals; 0 and 4000 give an empty string.
  EXPECT_EQ(IntToRoman(4000), "");
  EXPECT_EQ(IntToRoman(0), "");
  EXPECT_EQ(IntToRoman(4), "IV");
  EXPECT_EQ(IntToLetters(1), "a");
  EXPECT_EQ(IntToLetters(26), "z");
  EXPECT_EQ(IntToLetters(27), "aa");
  // Letters count without a zero digit: 702 = 26 + 26 × 26 is the last two-letter value, zz.
  EXPECT_EQ(IntToLetters(702), "zz");
  EXPECT_EQ(IntToLetters(703), "aaa");
  EXPECT_EQ(IntToLetters(0), "");
}

TEST(OutputStyles, StyleReferencesResolveToTheirDefaults) {
  EXPECT_EQ(ResolveStyleReference("Important:texte"), "Arial,10,10,G:texte");
  EXPECT_EQ(ResolveStyleReference("Arial,9,-,-:texte"), "Arial,9,-,-:texte");
  EXPECT_EQ(ResolveStyleReference("cls.Arial:texte"), "cls.Arial:texte");
  EXPECT_EQ(ResolveStyleReference("Inconnu:x"), "-,-,-,-:x");
}

TEST(OutputStyles, SpecificationsAreCompletedFromTheFont) {
  EXPECT_EQ(CompleteFontSpec("-,-,,G:texte", "Verdana", 11), "Verdana,11,-,G");
  EXPECT_EQ(CompleteFontSpec("Arial,12,1,", "Verdana", 11), "Arial,12,1,");
  EXPECT_EQ(CompleteFontSpec("", "Verdana", 11), "Verdana,11,-,");
}

TEST(OutputStyles, TagFontsUseTheWebOptionDefaults) {
  EXPECT_EQ(GetTagFontSpec("h1"), "h1.Arial,20,0,-");
  EXPECT_EQ(GetTagFontSpec("<H5"), "h5.Arial,10,0,-");
  EXPECT_EQ(GetTagFontSpec("h2 class=\"titre\""), "titre.Arial,16,0,-");
}
