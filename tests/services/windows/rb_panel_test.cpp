#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>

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

namespace {
// A panel of plain colours, so that every pixel tells what drew it.
void MakePlain(TRbPanel& panel) {
  panel.SetAntialiased(false);
  panel.SetOuterColor(RGB(255, 255, 255));
  panel.SetColor(RGB(255, 255, 255));
  panel.SetBorderColor(RGB(0, 0, 0));
  panel.SetTextShadow(false);
}

int FirstRowOfColour(const QImage& image, int x, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == colour) return y;
  return -1;
}
}  // namespace

// The group-box caption lowers the frame's top line by half its height and
// opens a gap in that line under the caption; the other positions keep the
// line at the top.
TEST(RbPanel, GroupBoxCaptionSitsInAGapOfTheLoweredTopLine) {
  const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
  TRbPanel top;
  MakePlain(top);
  top.SetCaption("Groupe");
  const QImage plain = top.UpdateFrame();
  EXPECT_EQ(FirstRowOfColour(plain, 150, black), 0);

  TRbPanel group;
  MakePlain(group);
  group.SetCaption("Groupe");
  group.SetCaptionPosition(TRbCaptionPos::GroupBox);
  QImage framed = group.UpdateFrame();
  // Away from the caption, the top line is lowered below a band of the outer
  // colour.
  const int line = FirstRowOfColour(framed, 150, black);
  ASSERT_GT(line, 2);
  for (int y = 0; y < line; ++y) ASSERT_EQ(framed.pixel(150, y), white) << y;
  // The caption's ink is not black: the line's black pixels drop by the
  // width of the gap under the caption.
  auto blackOnLine = [&](const QImage& image) {
    int count = 0;
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, line) == black;
    return count;
  };
  group.SetCaption("");
  const QImage uncaptioned = group.UpdateFrame();
  EXPECT_EQ(FirstRowOfColour(uncaptioned, 150, black), line);
  EXPECT_LT(blackOnLine(framed) + 20, blackOnLine(uncaptioned));
}

// A disabled caption is embossed in the 3D highlight and shadow colours (both
// greys), not in the font colour; enabled, it takes the font colour and its
// shadow colour. Text edges blend with the white panel, so pixels are told
// by their tint rather than by exact value.
TEST(RbPanel, DisabledCaptionIsEmbossedAndShadowColourIsKept) {
  TRbPanel panel;
  MakePlain(panel);
  panel.SetCaption("HWHWHW");
  panel.SetCaptionPosition(TRbCaptionPos::MiddleCenter);
  panel.SetTextShadow(true);
  panel.SetTextShadowColor(RGB(0, 200, 0));
  auto count = [](const QImage& image, auto tinted) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        n += tinted(qRed(p), qGreen(p), qBlue(p));
      }
    return n;
  };
  auto blue = [](int r, int g, int b) { return b - std::max(r, g) > 40; };
  auto green = [](int r, int g, int b) { return g - std::max(r, b) > 40; };
  auto grey = [](int r, int g, int b) { return r == g && g == b && r > 0 && r < 255; };
  const QImage enabled = panel.UpdateFrame();
  EXPECT_GT(count(enabled, blue), 0);
  EXPECT_GT(count(enabled, green), 0);
  panel.setEnabled(false);
  const QImage disabled = panel.UpdateFrame();
  EXPECT_EQ(count(disabled, blue), 0);
  EXPECT_EQ(count(disabled, green), 0);
  EXPECT_GT(count(disabled, grey), 0);
}

// The fade counters stay within 0..100, each step repaints, and the timer
// stops once the counters have arrived.
TEST(RbPanel, FadeCountersStepWithinTheirRangeAndStopTheTimer) {
  TRbPanel panel;
  panel.StartFade(true, true);
  EXPECT_TRUE(panel.IsFading());
  for (int i = 0; i < 3; ++i) panel.FadeInStep(true);
  EXPECT_EQ(panel.FadeFirst(), 75);
  EXPECT_TRUE(panel.IsFading());
  panel.FadeInStep(true);
  EXPECT_EQ(panel.FadeFirst(), 100);
  EXPECT_FALSE(panel.IsFading());

  // Not active: the first falls by 25 and the second rises by 10; only both
  // arriving stops the timer.
  panel.StartFade(true, false);
  for (int i = 0; i < 4; ++i) panel.FadeInStep(false);
  EXPECT_EQ(panel.FadeFirst(), 0);
  EXPECT_EQ(panel.FadeSecond(), 40);
  EXPECT_TRUE(panel.IsFading());
  for (int i = 0; i < 6; ++i) panel.FadeInStep(false);
  EXPECT_EQ(panel.FadeSecond(), 100);
  EXPECT_FALSE(panel.IsFading());
  panel.FadeInStep(false);
  EXPECT_EQ(panel.FadeSecond(), 100);

  panel.StartFade(false);
  for (int i = 0; i < 9; ++i) panel.FadeOutStep();
  EXPECT_EQ(panel.FadeSecond(), 10);
  EXPECT_TRUE(panel.IsFading());
  panel.FadeOutStep();
  EXPECT_EQ(panel.FadeFirst(), 0);
  EXPECT_EQ(panel.FadeSecond(), 0);
  EXPECT_FALSE(panel.IsFading());
  panel.FadeOutStep();
  EXPECT_EQ(panel.FadeSecond(), 0);
}
