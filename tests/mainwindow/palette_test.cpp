/*
 * Tests the palette's mapping between table positions and colours both ways. Sample positions give
 * their colours and any position outside the table gives white. A colour maps back to the lowest
 * position holding it, and a colour not in the table gives 16777215.
 */
#include "mainwindow/palette/palette.h"

#include <gtest/gtest.h>

TEST(Palette, PositionsToColours) {
  struct Case {
    int index;
    TColor color;
  } cases[] = {
      {0, 0x000000},   {1, 0x000000},   {148, 0x000000}, {2, 0x000080},  {15, 0xFFFF00},  {17, 0xBF00BF},
      {79, 0x00D700},  {80, 0x10FF8F},  {114, 0x0FFFFF}, {147, 0x000FFF}, {174, 0xE0E7E0},
      // White: position 16, the last two, and every position outside the table.
      {16, 0xFFFFFF},  {175, 0xFFFFFF}, {176, 0xFFFFFF}, {-1, 0xFFFFFF},  {177, 0xFFFFFF}, {200, 0xFFFFFF},
  };
  for (const auto& c : cases) EXPECT_EQ(PaletteIndexToColor(c.index), c.color) << c.index;
}

TEST(Palette, ColoursBackToTheLowestPosition) {
  EXPECT_EQ(ColorToPaletteIndex(0x000000), 1);
  EXPECT_EQ(ColorToPaletteIndex(0xFFFFFF), 16);
  EXPECT_EQ(ColorToPaletteIndex(0x123456), 16777215);
  EXPECT_EQ(ColorToPaletteIndex(0x008001), 16777215);
  for (int i = 0; i <= 176; ++i) {
    int expected = i;
    // Positions sharing a colour with an earlier one map back to it: 0 and 148 to 1, 69 to 3, 162
    // to 8, and 175 and 176 to 16.
    if (i == 0 || i == 148) expected = 1;
    else if (i == 69) expected = 3;
    else if (i == 162) expected = 8;
    else if (i == 175 || i == 176) expected = 16;
    EXPECT_EQ(ColorToPaletteIndex(PaletteIndexToColor(i)), expected) << i;
  }
}
