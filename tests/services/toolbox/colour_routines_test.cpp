#include "services/toolbox/colour_routines.h"

#include <gtest/gtest.h>

TEST(ColourRoutines, LightenAndDarkenClampEachChannel) {
  TColor c = RGB(200, 100, 10);
  EXPECT_EQ(LightenColor(c), RGB(255, 164, 74));
  EXPECT_EQ(DarkenColor(c), RGB(136, 36, 0));
  EXPECT_EQ(LightenColorBy(c, 60), RGB(255, 160, 70));
  EXPECT_EQ(DarkenColorBy(c, 150), RGB(50, 0, 0));
  // Amounts far beyond a channel's range neither wrap nor overflow.
  EXPECT_EQ(LightenColorBy(c, 2147483647), RGB(255, 255, 255));
  EXPECT_EQ(DarkenColorBy(c, -2147483647 - 1), RGB(255, 255, 255));
  // A system colour is resolved to its present value first.
  TColor window = ColorToRGB(clWindow);
  EXPECT_EQ(DarkenColor(clWindow), DarkenColor(window));
  EXPECT_EQ(GetRValue(DarkenColor(clBtnFace)), GetRValue(ColorToRGB(clBtnFace)) - 64);
}

TEST(ColourRoutines, ShadeKinds) {
  struct Case {
    int kind, step;
    TColor expected;
  } cases[] = {
      {1, 0, RGB(96, 96, 96)},   {2, 0, RGB(128, 128, 128)}, {3, 0, RGB(160, 160, 160)},
      {4, 0, RGB(32, 32, 32)},   {5, 0, RGB(0, 0, 0)},       {6, 0, RGB(0, 0, 0)},
      {1, 10, RGB(116, 116, 116)}, {4, 10, RGB(12, 12, 12)}, {2, 64, RGB(255, 255, 255)},
      {0, 5, clBlack},           {7, 5, clBlack},            {-1, 5, clBlack},
  };
  for (const Case& c : cases) EXPECT_EQ(ShadeColor(RGB(64, 64, 64), c.kind, c.step), c.expected) << c.kind << "," << c.step;
  EXPECT_EQ(ShadeColor(clWhite, 7, 0), clBlack);
  EXPECT_EQ(ShadeColor(RGB(10, 20, 30), 1, 1000000000), clWhite);
}

TEST(ColourRoutines, FloorNormalizeAndPalette) {
  EXPECT_EQ(RaiseColorFloor(RGB(0, 30, 200), 70), RGB(24, 30, 200));
  EXPECT_EQ(RaiseColorFloor(RGB(0, 30, 200), 64), RGB(0, 30, 200));
  EXPECT_EQ(RaiseColorFloor(RGB(5, 30, 200), -70), RGB(5, 30, 200));
  EXPECT_EQ(NormalizeColor(clBtnFace), 0x00000F);
  EXPECT_EQ(NormalizeColor(static_cast<TColor>(0x12345678)), 0x345678);
  const char* const hex[16] = {"000000", "800000", "008000", "808000", "000080", "800080", "008080", "808080",
                               "C0C0C0", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF"};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ColorToHtmlHex(ColorFromIndex(i)), hex[i]) << i;
  EXPECT_EQ(ColorFromIndex(-1), clWhite);
  EXPECT_EQ(ColorToHtmlHex(RGB(0x12, 0xAB, 0x0F)), "12AB0F");
  EXPECT_EQ(MinInt(-3, 2), -3);
  EXPECT_EQ(MaxInt(-3, 2), 2);
}

TEST(ColourRoutines, ContrastVerdicts) {
  EXPECT_EQ(CheckColorContrast(clBlack, clWhite), "OK");
  EXPECT_EQ(CheckColorContrast(RGB(90, 90, 90), RGB(90, 90, 90)), "NO");
  // Pure red on black: brightness difference 76.245, colour difference 255.
  EXPECT_EQ(CheckColorContrast(RGB(255, 0, 0), clBlack), "NO");
  // Yellow on black: brightness 225.93 and colour difference 510.
  EXPECT_EQ(CheckColorContrast(RGB(255, 255, 0), clBlack), "OK");
  // White on light grey: brightness difference 63, colour difference 189.
  EXPECT_EQ(CheckColorContrast(clWhite, RGB(192, 192, 192)), "NO");
  // Blue on yellow: brightness difference 196.86, colour difference 765.
  EXPECT_EQ(CheckColorContrast(RGB(0, 0, 255), RGB(255, 255, 0)), "OK");
  // Red on green: brightness difference 73.44 only, colour difference 510.
  EXPECT_EQ(CheckColorContrast(RGB(255, 0, 0), RGB(0, 255, 0)), "!");
  // Black on mid grey 128: brightness 128 (>=125) but colour difference 384: "!".
  EXPECT_EQ(CheckColorContrast(clBlack, RGB(128, 128, 128)), "!");
  // The thresholds are inclusive: brightness difference exactly 125 with white.
  EXPECT_EQ(CheckColorContrast(RGB(130, 130, 130), clWhite), "!");
}
