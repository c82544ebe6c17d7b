/*
 * Tests that drawing a rounded panel onto a QImage touches only the panel's rectangle, keeps the
 * given background picture in its corners, blends the antialiased edge, and places gradients and
 * centred captions where expected. Each test fills a target with one colour, draws a
 * TRoundedPanelLook at an offset, then samples chosen pixels.
 */
#include "services/toolbox/rounded_panel.h"

#include <gtest/gtest.h>

namespace {
// A solid RGB32 fill means every pixel the panel leaves alone reads back as exactly this colour.
QImage Filled(int w, int h, QRgb colour) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(colour);
  return image;
}
}  // namespace

TEST(RoundedPanel, DrawsOnlyInsideItsBoundsWithTheBackgroundInItsCorners) {
  QImage target = Filled(120, 80, qRgb(0, 128, 0));
  // The copy is both the background handed to the drawing for the corners and the reference for
  // the untouched-pixel check.
  const QImage before = target.copy();
  TRoundedPanelLook look;
  look.Width = 40;
  look.Height = 24;
  look.CornerWidth = 12;
  look.Color = clRed;
  look.BorderColor = clBlue;
  look.Caption.clear();
  DrawRoundedPanel(target, 10, 20, look, &before);
  // The panel covers x 10..49 and y 20..43 (offset 10,20 plus width 40, height 24).
  for (int y = 0; y < target.height(); ++y)
    for (int x = 0; x < target.width(); ++x)
      if (x < 10 || x >= 50 || y < 20 || y >= 44) { ASSERT_EQ(target.pixel(x, y), before.pixel(x, y)) << x << "," << y; }
  // The middle in the panel's colour, the very corner the picture under it,
  // the edge between them a blend (drawn three times larger and averaged).
  EXPECT_EQ(target.pixel(30, 32), qRgb(255, 0, 0));
  // The top-left pixel of the bounds lies outside the 12-wide corner curve, so it keeps the
  // background green.
  EXPECT_EQ(target.pixel(10, 20), qRgb(0, 128, 0));
  bool blended = false;
  for (int x = 10; x < 16; ++x) {
    const QRgb p = target.pixel(x, 22);
    blended = blended || (p != qRgb(0, 128, 0) && p != qRgb(255, 0, 0) && p != qRgb(0, 0, 255));
  }
  EXPECT_TRUE(blended);
}

TEST(RoundedPanel, GradientAndCaption) {
  QImage target = Filled(60, 40, qRgb(255, 255, 255));
  TRoundedPanelLook look;
  look.Width = 60;
  look.Height = 40;
  look.Gradient = true;
  look.GradientType = TRbGradientType::Horizontal;
  look.DefaultFrom = clBlack;
  look.DefaultTo = clWhite;
  look.Antialiased = false;
  look.Caption.clear();
  // A null background pointer is accepted here.
  DrawRoundedPanel(target, 0, 0, look, nullptr);
  EXPECT_LT(qRed(target.pixel(8, 20)), qRed(target.pixel(50, 20)));
  // A black-to-white blend stays grey, so red and green match.
  EXPECT_EQ(qRed(target.pixel(30, 20)), qGreen(target.pixel(30, 20)));
  // A caption in the font colour, centred.
  QImage captioned = Filled(60, 40, qRgb(255, 255, 255));
  TRoundedPanelLook bullet;
  bullet.Width = 60;
  bullet.Height = 40;
  bullet.Color = clRed;
  bullet.FontColor = clWhite;
  bullet.FontSize = 14;
  bullet.FontBold = true;
  bullet.TextShadow = false;
  bullet.CaptionPosition = TRbCaptionPos::MiddleCenter;
  bullet.Caption = "88";
  DrawRoundedPanel(captioned, 0, 0, bullet, nullptr);
  // More than 20 white pixels in the central box shows the caption was drawn there, while a point
  // left of it keeps the panel's red.
  int white = 0;
  for (int y = 8; y < 32; ++y)
    for (int x = 18; x < 42; ++x) white += captioned.pixel(x, y) == qRgb(255, 255, 255);
  EXPECT_GT(white, 20);
  EXPECT_EQ(captioned.pixel(8, 20), qRgb(255, 0, 0));
}
