// The drawing objects of scripts: the class library's numbers scripts rely
// on, and sizes refused before any memory is taken.
#include <gtest/gtest.h>

#include "platform/vcl/canvas.h"

namespace {

TEST(Canvas, NumbersOfTheClassLibrary) {
  const struct {
    const char* name;
    int value, expected;
  } numbers[] = {
      {"pmBlack", pmBlack, 0},      {"pmCopy", pmCopy, 4},          {"pmNotCopy", pmNotCopy, 5},
      {"pmMerge", pmMerge, 10},     {"pmMask", pmMask, 12},         {"pmXor", pmXor, 14},
      {"pmNotXor", pmNotXor, 15},   {"psSolid", psSolid, 0},        {"psClear", psClear, 5},
      {"psInsideFrame", psInsideFrame, 6}, {"bsSolid", bsSolid, 0}, {"bsClear", bsClear, 1},
      {"bsDiagCross", bsDiagCross, 7}, {"pfDevice", pfDevice, 0},   {"pf8bit", pf8bit, 3},
      {"pf24bit", pf24bit, 6},      {"pfCustom", pfCustom, 8},      {"fsSurface", fsSurface, 0},
      {"fsBorder", fsBorder, 1},    {"cmSrcCopy", cmSrcCopy, 0x00CC0020}, {"cmSrcInvert", cmSrcInvert, 0x00660046},
      {"cmBlackness", cmBlackness, 0x00000042}, {"cmWhiteness", cmWhiteness, 0x00FF0062},
  };
  for (const auto& n : numbers) EXPECT_EQ(n.value, n.expected) << n.name;
}

TEST(Canvas, SizesPastTheLimitsAreRefused) {
  TBitmap b;
  EXPECT_THROW(b.SetSize(kMaxBitmapSide + 1, 1), EGraphicsError);
  EXPECT_THROW(b.SetSize(9000, 9000), EGraphicsError);
  EXPECT_THROW(b.SetSize(-1, 5), EGraphicsError);
  EXPECT_TRUE(b.Empty());
  b.SetSize(kMaxBitmapSide, 4);
  EXPECT_EQ(b.Width(), kMaxBitmapSide);
  // Drawing on a canvas without a surface is refused; reading a pixel is not.
  TCanvas alone;
  EXPECT_THROW(alone.Rectangle(0, 0, 2, 2), EGraphicsError);
  EXPECT_EQ(alone.Pixel(0, 0), -1);
}

}  // namespace
