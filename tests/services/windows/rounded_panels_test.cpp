#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <set>

#include "services/toolbox/colour_routines.h"
#include "services/windows/rounded_panels.h"

namespace {

QImage Paint(const TRoundedPanelStyle& style, QSize size, TRoundedPanelState state = {}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::magenta);
  QPainter painter(&image);
  PaintRoundedPanel(painter, size, style, state);
  return image;
}

int FirstInkColumn(const QImage& image, QRgb fill, int fromX, int toX) {
  for (int x = fromX; x < toX; ++x)
    for (int y = 3; y < image.height() - 4; ++y)
      if (image.pixel(x, y) != fill) return x;
  return -1;
}

constexpr QRgb kGreen = 0xFF00FF00, kRed = 0xFFFF0000;

}  // namespace

// The frame: the border one pixel in from the right and bottom, the four
// corners cut in the panel's colour; `clNone` draws neither; a corner left
// out of `Rounded` stays square; pressed with `RollOver`, the border takes the
// panel's colour; pointed, it is lightened by 32.
TEST(RoundedPanel, FrameCornersAndBorderStates) {
  TRoundedPanelStyle style;
  style.Color = RGB(0, 255, 0);
  style.BorderColor = RGB(255, 0, 0);
  const QSize size(40, 30);
  const QImage framed = Paint(style, size);
  const struct {
    int x, y;
    QRgb colour;
  } pixels[] = {
      {0, 0, kGreen},  {1, 0, kGreen},  {0, 1, kGreen},  {1, 1, kRed},     {2, 0, kRed},   {0, 2, kRed},
      {37, 0, kGreen}, {36, 0, kGreen}, {37, 1, kGreen}, {36, 1, kRed},    {0, 27, kGreen}, {1, 26, kRed},
      {36, 27, kGreen}, {37, 26, kGreen}, {37, 27, kGreen}, {36, 26, kRed}, {20, 0, kRed},   {37, 15, kRed},
      {20, 27, kRed},  {20, 15, kGreen}, {39, 15, kGreen}, {38, 15, kGreen},
  };
  for (const auto& p : pixels) EXPECT_EQ(framed.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;

  TRoundedPanelStyle square = style;
  square.Rounded = rpRightTop;
  EXPECT_EQ(Paint(square, size).pixel(0, 0), kRed);

  TRoundedPanelStyle none = style;
  none.BorderColor = clNone;
  const QImage bare = Paint(none, size);
  for (int x = 0; x < size.width(); ++x) EXPECT_EQ(bare.pixel(x, 0), kGreen) << x;
  for (int y = 0; y < size.height(); ++y) EXPECT_EQ(bare.pixel(0, y), kGreen) << y;

  TRoundedPanelStyle roll = style;
  roll.RollOver = true;
  roll.BorderColor = RGB(100, 0, 0);
  EXPECT_EQ(Paint(roll, size, {true, true}).pixel(20, 0), kGreen);
  EXPECT_EQ(Paint(roll, size, {true, false}).pixel(20, 0), qRgb(132, 32, 32));
  EXPECT_EQ(Paint(roll, size, {false, false}).pixel(20, 0), qRgb(100, 0, 0));
}

// A gradient panel 640 pixels wide is filled by 65 bands of 11 pixels from
// x = -1, band g the border darkened by 64 and lightened by g.
TEST(RoundedPanel, AGradientPanelPaintsItsBands) {
  const std::vector<QRect> bands = GradientBands(640, 22);
  ASSERT_EQ(bands.size(), 65u);
  for (size_t g = 0; g < bands.size(); ++g) {
    EXPECT_EQ(bands[g].width(), 11);
    EXPECT_EQ(bands[g].left(), -1 + int(g) * 11);
  }
  EXPECT_EQ(GradientBands(30, 10).size(), 31u);
  EXPECT_EQ(GradientBands(30, 10)[0].width(), 2);
  EXPECT_TRUE(GradientBands(0, 10).empty());

  TRoundedPanelStyle style;
  style.Gradient = true;
  style.BorderColor = RGB(200, 100, 70);
  const QImage image = Paint(style, QSize(640, 22));
  for (int x : {1, 9, 10, 120, 500}) {
    const int g = (x + 1) / 11;
    EXPECT_EQ(image.pixel(x, 10), qRgb(136 + g, 36 + g, 6 + g)) << x;
  }
}

// The caption starts after the state glyph, 10 pixels further right even for
// an empty one, and after a glyph wider than one pixel.
TEST(RoundedPanel, GlyphsMoveTheCaption) {
  TRoundedPanelStyle style;
  style.UpDown = TUpDown::udDown;
  EXPECT_EQ(RoundedPanelCaptionLeft(style), 9);
  style.Glyph = QImage(1, 1, QImage::Format_RGB32);
  EXPECT_EQ(RoundedPanelCaptionLeft(style), 9);
  style.Glyph = QImage(16, 16, QImage::Format_RGB32);
  EXPECT_EQ(RoundedPanelCaptionLeft(style), 30);
  style.GlyphUp = QImage(8, 8, QImage::Format_RGB32);
  EXPECT_EQ(RoundedPanelCaptionLeft(style), 38);
  style.UpDown = TUpDown::udUp;  // shows GlyphDown, empty
  EXPECT_EQ(RoundedPanelCaptionLeft(style), 30);

  TRoundedPanelStyle text;
  text.Color = RGB(0, 255, 0);
  text.BorderColor = clNone;
  text.FontColor = clBlack;
  text.Alignment = Qt::AlignLeft;
  text.Caption = QStringLiteral("Heading");
  const QImage image = Paint(text, QSize(200, 22));
  const int ink = FirstInkColumn(image, kGreen, 0, 200);
  EXPECT_GE(ink, 9);
  EXPECT_LE(ink, 12);
}

// OnPaint may stop the painting.
TEST(RoundedPanel, OnPaintMayStopThePainting) {
  TRoundedPanel panel;
  panel.resize(30, 20);
  TRoundedPanelStyle style;
  style.Color = RGB(0, 255, 0);
  panel.SetStyle(style);
  bool allow = false;
  panel.OnPaint = [&allow](bool& go_on) { go_on = allow; };
  EXPECT_EQ(qAlpha(panel.Picture().pixel(15, 10)), 0);
  allow = true;
  EXPECT_EQ(panel.Picture().pixel(15, 10), kGreen);
}

// Collapsing a 200-pixel panel with a 22-pixel title gives 24 pixels and
// expanding gives 200 again; without `collapsable` a press on the title
// clicks; a press below the title does nothing.
TEST(SchrinkRoundedPanel, CollapsesToItsTitleAndComesBack) {
  QWidget parent;
  auto* panel = new TSchrinkRoundedPanel(&parent);
  EXPECT_EQ(panel->size(), QSize(169, 81));
  EXPECT_EQ(panel->TrueHeight(), 81);
  EXPECT_EQ(panel->Title()->height(), 22);
  panel->resize(169, 200);
  int expands = 0, clicks = 0;
  panel->OnExpand = [&expands] { ++expands; };
  panel->OnClick = [&clicks] { ++clicks; };
  panel->PressAt(10);
  EXPECT_FALSE(panel->Expand());
  EXPECT_EQ(panel->height(), 24);
  EXPECT_EQ(panel->TrueHeight(), 200);
  EXPECT_EQ(panel->Title()->Style().UpDown, TUpDown::udDown);
  panel->PressAt(10);
  EXPECT_TRUE(panel->Expand());
  EXPECT_EQ(panel->height(), 200);
  EXPECT_EQ(panel->Title()->Style().UpDown, TUpDown::udUp);
  EXPECT_EQ(expands, 2);
  panel->PressAt(50);
  EXPECT_TRUE(panel->Expand());
  panel->SetCollapsable(false);
  panel->PressAt(10);
  EXPECT_TRUE(panel->Expand());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(expands, 2);
}

// A 10 × 10 tile on 25 × 25 is drawn nine times, the last row and column
// cut; the transparent colour lets the background through; an empty or
// 0 × 0 image draws nothing.
TEST(Tile, TilesCoverTheControlRowByRow) {
  QImage tile(10, 10, QImage::Format_RGB32);
  tile.fill(Qt::red);
  tile.setPixel(0, 9, qRgb(0, 0, 255));  // bottom-left: the transparent colour
  tile.setPixel(5, 5, qRgb(0, 0, 255));
  QImage target(25, 25, QImage::Format_RGB32);
  target.fill(Qt::green);
  {
    QPainter painter(&target);
    EXPECT_EQ(TileImage(painter, target.size(), tile, false, 0), 9);
  }
  EXPECT_EQ(target.pixel(24, 24), kRed);
  EXPECT_EQ(target.pixel(21, 19), kRed);
  EXPECT_EQ(target.pixel(15, 15), qRgb(0, 0, 255));

  EXPECT_EQ(ImageTransparentColor(tile), RGB(0, 0, 255));
  target.fill(Qt::green);
  {
    QPainter painter(&target);
    EXPECT_EQ(TileImage(painter, target.size(), tile, true, ImageTransparentColor(tile)), 9);
  }
  EXPECT_EQ(target.pixel(15, 15), kGreen);
  EXPECT_EQ(target.pixel(16, 15), kRed);

  QPainter painter(&target);
  EXPECT_EQ(TileImage(painter, target.size(), QImage(), false, 0), 0);
  EXPECT_EQ(TileImage(painter, target.size(), QImage(0, 0, QImage::Format_RGB32), false, 0), 0);
  EXPECT_EQ(TileImage(painter, QSize(0, 0), tile, false, 0), 0);
}

// The button's font, colour and border colour are the title panel's: the
// painted title shows them, and the rest of its look is kept.
TEST(SchrinkRoundedPanel, ButtonLookGoesToTheTitle) {
  QWidget parent;
  auto* panel = new TSchrinkRoundedPanel(&parent);
  panel->SetButtonCaption("Titre");
  panel->SetButtonColor(RGB(0, 0, 255));
  panel->SetButtonBorderColor(RGB(255, 0, 0));
  QFont font("Tahoma");
  font.setPixelSize(17);
  font.setBold(true);
  panel->SetButtonFont(font);
  EXPECT_EQ(panel->ButtonColor(), RGB(0, 0, 255));
  EXPECT_EQ(panel->ButtonBorderColor(), RGB(255, 0, 0));
  EXPECT_EQ(panel->ButtonFont().pixelSize(), 17);
  EXPECT_TRUE(panel->Title()->font().bold());
  const TRoundedPanelStyle& style = panel->Title()->Style();
  EXPECT_EQ(style.Caption, "Titre");
  EXPECT_TRUE(style.Gradient);
  EXPECT_TRUE(style.RollOver);
  const QImage title = Paint(style, panel->Title()->size());
  std::set<QRgb> colours;
  for (int y = 0; y < title.height(); ++y)
    for (int x = 0; x < title.width(); ++x) colours.insert(title.pixel(x, y));
  EXPECT_TRUE(colours.count(qRgb(255, 0, 0)));
}
