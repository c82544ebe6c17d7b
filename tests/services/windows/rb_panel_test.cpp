#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "services/windows/rb_panel.h"

// A negative corner width and a border width below 1 are ignored.
TEST(RbPanel, OutOfRangeWidthsKeepTheirValue) {
  TRbPanel panel;
  EXPECT_EQ(panel.size(), QSize(185, 105));
  const struct {
    int corner, border, keptCorner, keptBorder;
  } cases[] = {{-1, 0, 5, 2}, {-40, -3, 5, 2}, {0, 1, 0, 1}, {12, 4, 12, 4}};
  for (const auto& c : cases) {
    TRbPanel fresh;
    fresh.SetCornerWidth(c.corner);
    fresh.SetBorderWidth(c.border);
    EXPECT_EQ(fresh.CornerWidth(), c.keptCorner) << c.corner;
    EXPECT_EQ(fresh.BorderWidth(), c.keptBorder) << c.border;
  }
}

// Painting into a picture touches only the panel's place, even with a
// caption taller than the panel and its shadow.
TEST(RbPanel, DrawToBitmapLeavesTheRestOfTheTargetUntouched) {
  TRbPanel panel;
  panel.resize(40, 8);
  panel.SetCaption("Wgjq");
  panel.SetCaptionPosition(TRbCaptionPos::MiddleCenter);
  panel.SetBorderColor(RGB(255, 0, 0));
  QImage target(100, 100, QImage::Format_RGB32);
  target.fill(Qt::white);
  panel.DrawToBitmap(10, 20, &target);
  panel.DrawToBitmap(10, 20, nullptr);
  const QRect place(10, 20, 40, 8);
  int changedInside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      if (place.contains(x, y)) {
        changedInside += target.pixel(x, y) != qRgb(255, 255, 255);
        continue;
      }
      ASSERT_EQ(target.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
    }
  EXPECT_GT(changedInside, 0);
}

// With anti-aliasing the frame's edge blends border and outer colour; without
// it, the pixels are the plain colours.
TEST(RbPanel, AntialiasingBlendsTheEdges) {
  TRbPanel panel;
  panel.SetShowCaption(false);
  panel.SetOuterColor(RGB(255, 255, 255));
  panel.SetBorderColor(RGB(0, 0, 0));
  panel.SetColor(RGB(255, 255, 255));
  const QImage smooth = panel.UpdateFrame();
  ASSERT_EQ(smooth.size(), QSize(185, 105));
  panel.SetAntialiased(false);
  const QImage sharp = panel.UpdateFrame();
  auto greys = [](const QImage& image) {
    int count = 0;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 6; ++x) {
        const int r = qRed(image.pixel(x, y));
        count += r > 20 && r < 235;
      }
    return count;
  };
  EXPECT_GT(greys(smooth), greys(sharp));
  EXPECT_EQ(sharp.pixel(92, 52), qRgb(255, 255, 255));
}

// The outer colour follows the parent's background when asked.
TEST(RbPanel, TheOuterColourFollowsTheParent) {
  QWidget parent;
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, QColor(10, 200, 30));
  parent.setPalette(palette);
  auto* panel = new TRbPanel(&parent);
  panel->SetParentColor(true);
  panel->SetShowCaption(false);
  EXPECT_EQ(panel->UpdateFrame().pixel(0, 0), qRgb(10, 200, 30));
  panel->SetOuterColor(RGB(0, 0, 255));
  EXPECT_EQ(panel->UpdateFrame().pixel(0, 0), qRgb(0, 0, 255));
}
