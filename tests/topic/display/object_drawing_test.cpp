/*
 * Tests the object painters by painting onto a green canvas and reading pixels back. Paper gives a
 * canvas in a colour the painters do not choose, At reads a pixel as a TColor, and BoundsOf finds
 * the box around every pixel of one colour. Painted runs a painting lambda on fresh paper and ends
 * the QPainter before returning the image. The tests cover flood fill, image size limits, bevels,
 * figures, buttons, boxes, scroll-text borders and backgrounds, and text wrapping. They also check
 * that zero-size, huge or malformed arguments leave the canvas as it was, or at least keep its
 * size.
 */
#include "topic/display/object_drawing.h"

#include <QColor>
#include <QPainter>

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/toolbox/colour_routines.h"
#include "tests/topic/display/object_test_context.h"

namespace {

constexpr TColor kPaper = 0x00FF00;  // green: never a colour the painters choose

QImage Paper(int w, int h) { return ObjectBitmap(w, h, kPaper); }

// Reading the pixel back through RGB lets it compare with the same TColor constants the painters
// were given, such as clRed or 0x808080.
TColor At(const QImage& image, int x, int y) {
  const QRgb p = image.pixel(x, y);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The columns and rows holding a pixel of the colour; an empty rect when none.
QRect BoundsOf(const QImage& image, TColor colour) {
  // A default QRect is null, and uniting with a null rect gives the other rect. The first match
  // therefore starts the box and later matches grow it.
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) == colour) r = r.united(QRect(x, y, 1, 1));
  return r;
}

template <typename Paint>
QImage Painted(int w, int h, Paint paint) {
  QImage image = Paper(w, h);
  QPainter painter(&image);
  // The painter is ended before the image is returned, so all painting has been applied to the
  // image that is copied out.
  paint(painter);
  painter.end();
  return image;
}

// The ring's corner (5,5) is turned white. It touches the inside only diagonally, through (4,4),
// whose right and lower neighbours are black. A 4-connected fill therefore stays inside the ring.
TEST(FloodFill, FillsTheFourConnectedRegionOnly) {
  // A ring of black on white; a diagonal gap does not let the fill out.
  QImage image = ObjectBitmap(7, 7, clWhite);
  for (int i = 1; i <= 5; ++i) {
    image.setPixel(i, 1, qRgb(0, 0, 0));
    image.setPixel(i, 5, qRgb(0, 0, 0));
    image.setPixel(1, i, qRgb(0, 0, 0));
    image.setPixel(5, i, qRgb(0, 0, 0));
  }
  image.setPixel(5, 5, qRgb(255, 255, 255));  // only a diagonal neighbour outside
  FloodFill(image, 3, 3, clRed);
  EXPECT_EQ(At(image, 3, 3), clRed);
  EXPECT_EQ(At(image, 2, 4), clRed);
  EXPECT_EQ(At(image, 1, 1), clBlack);
  EXPECT_EQ(At(image, 0, 0), clWhite);
  EXPECT_EQ(At(image, 5, 5), clWhite);
  EXPECT_EQ(At(image, 6, 6), clWhite);
}

TEST(FloodFill, OutsideSameColourAndLargeImages) {
  QImage image = ObjectBitmap(3, 3, clWhite);
  const QImage before = image;
  // Starting points outside a 3×3 image, (-1,0) and (3,3), and a fill in the colour already there
  // all leave the image equal to before. A null image is accepted too.
  FloodFill(image, -1, 0, clRed);
  FloodFill(image, 3, 3, clRed);
  FloodFill(image, 0, 0, clWhite);
  EXPECT_EQ(image, before);
  QImage none;
  FloodFill(none, 0, 0, clRed);
  // A serpentine path of 2000 × 2000 pixels fills without exhausting a stack.
  QImage maze = ObjectBitmap(2000, 2000, clWhite);
  // Each odd row is black except for one opening. The opening is at x 1999 when (y/2) is even
  // (rows 1, 5, 9…) and at x 0 otherwise. The white pixels thus form one path through every even
  // row, about two million pixels long.
  for (int y = 1; y < 2000; y += 2)
    for (int x = 0; x < 2000; ++x)
      if (!((y / 2) % 2 == 0 ? x == 1999 : x == 0)) maze.setPixel(x, y, qRgb(0, 0, 0));
  FloodFill(maze, 0, 0, clBlue);
  // (0,1998) lies on the last row of the path, so it turns blue only if the whole path was filled.
  EXPECT_EQ(At(maze, 0, 1998), clBlue);
  EXPECT_EQ(At(maze, 1999, 0), clBlue);
  EXPECT_EQ(At(maze, 5, 1), clBlack);
}

TEST(ObjectBitmap, ZeroSizesGiveNothingAndHugeSizesAreBounded) {
  EXPECT_TRUE(ObjectBitmap(0, 10).isNull());
  EXPECT_TRUE(ObjectBitmap(10, -1).isNull());
  // A request for a million by a million still gives an image, capped at kMaxObjectSide per side
  // and kMaxObjectPixels in total.
  const QImage big = ObjectBitmap(1000000, 1000000);
  ASSERT_FALSE(big.isNull());
  EXPECT_LE(big.width(), kMaxObjectSide);
  EXPECT_LE(static_cast<long long>(big.width()) * big.height(), kMaxObjectPixels);
}

TEST(DrawBevel, NestedLinesDarkRightBottomLightLeftTop) {
  // With one line around a 6×5 area, the right and bottom edges are dark and the left and top are
  // light. The corners show which edge owns them: (0,4) is light and (5,0) is dark.
  const QImage image = Painted(6, 5, [](QPainter& p) { DrawBevel(p, 6, 5, true, 0x808080, 1); });
  const TColor dark = 0x404040, light = 0xC0C0C0;
  EXPECT_EQ(At(image, 5, 0), dark);
  EXPECT_EQ(At(image, 5, 4), dark);
  EXPECT_EQ(At(image, 1, 4), dark);
  EXPECT_EQ(At(image, 0, 4), light);
  EXPECT_EQ(At(image, 0, 0), light);
  EXPECT_EQ(At(image, 4, 0), light);
  EXPECT_EQ(At(image, 2, 2), kPaper);
  // Two lines, colour as given.
  const QImage two = Painted(6, 6, [](QPainter& p) { DrawBevel(p, 6, 6, false, clRed, 2); });
  EXPECT_EQ(At(two, 4, 2), clRed);
  EXPECT_EQ(At(two, 1, 2), clRed);
  EXPECT_EQ(At(two, 2, 2), kPaper);
}

TEST(DrawFigure, Shapes) {
  TFigureParams f;
  f.FillColor = clWhite;
  f.ShapeColor = clBlue;
  f.Width = 12;
  f.Height = 9;
  // Points are relative to the figure's origin at (1,1). Each case lists two points that must be
  // in the shape colour and two in the fill colour. A shape point with x -1 means no shape pixel
  // is checked.
  struct Case {
    int shape;
    QPoint blue[2];
    QPoint white[2];
  } cases[] = {
      {1, {{2, 3}, {10, 7}}, {{11, 4}, {5, 8}}},     // rectangle to width - 1, height - 1
      {5, {{0, 3}, {11, 5}}, {{5, 2}, {5, 6}}},      // band rows 3..5
      {6, {{5, 0}, {7, 8}}, {{4, 4}, {8, 4}}},       // band columns 5..7
      {7, {{-1, -1}, {-1, -1}}, {{6, 4}, {11, 8}}},  // only the fill
      {0, {{6, 2}, {6, 7}}, {{0, 0}, {11, 0}}},      // triangle up
  };
  for (const Case& k : cases) {
    f.Shape = k.shape;
    const QImage image = Painted(14, 11, [&](QPainter& p) { DrawFigure(p, 1, 1, f); });
    SCOPED_TRACE(k.shape);
    for (const QPoint& b : k.blue)
      if (b.x() >= 0) {
        EXPECT_EQ(At(image, b.x() + 1, b.y() + 1), clBlue) << b.x() << "," << b.y();
      }
    for (const QPoint& w : k.white) EXPECT_EQ(At(image, w.x() + 1, w.y() + 1), clWhite) << w.x() << "," << w.y();
    EXPECT_EQ(At(image, 0, 0), kPaper);
  }
  // Shape 7 fills exactly the 12×9 figure area and draws no pixel in the shape colour.
  const QImage shape7 = Painted(14, 11, [&](QPainter& p) {
    f.Shape = 7;
    DrawFigure(p, 1, 1, f);
  });
  EXPECT_EQ(BoundsOf(shape7, clWhite), QRect(1, 1, 12, 9));
  EXPECT_TRUE(BoundsOf(shape7, clBlue).isEmpty());
}

TEST(DrawButton, TenLetterCaptionPaints98Wide) {
  const std::string caption = " Continuer ";  // ten letters... and the blanks
  ASSERT_EQ(caption.size(), 11u);
  const std::string twelve = " Continuez! ";
  ASSERT_EQ(twelve.size(), 12u);
  QRect r;
  // The twelve-character caption at scale 1 gives a 98×25 rect. The outer frame is black on column
  // 97 and row 24, and the highlight is white on the left and top. Just inside the right edge is
  // grey 0x808080, and the face is 0xC0C0C0.
  const QImage image = Painted(120, 30, [&](QPainter& p) { r = DrawButton(p, 0, 0, twelve, 1); });
  EXPECT_EQ(r, QRect(0, 0, 98, 25));
  EXPECT_EQ(At(image, 97, 10), clBlack);
  EXPECT_EQ(At(image, 98, 10), kPaper);
  EXPECT_EQ(At(image, 10, 24), clBlack);
  EXPECT_EQ(At(image, 1, 10), clWhite);
  EXPECT_EQ(At(image, 10, 2), clWhite);
  EXPECT_EQ(At(image, 96, 10), 0x808080);
  EXPECT_EQ(At(image, 3, 20), 0xC0C0C0);
  // Some caption pixels in black inside the face.
  EXPECT_FALSE(BoundsOf(image.copy(4, 4, 90, 17), clBlack).isEmpty());
}

TEST(Draw3dsBox, RaisedAndSunken) {
  T3dsParams box{8, 6, 0x808080, true};
  // Raised, the right side is dark and the left light, with the box colour between them. Sunken
  // swaps this: the right side turns light and the top dark.
  QImage image = Painted(10, 8, [&](QPainter& p) { Draw3dsBox(p, 1, 1, box); });
  EXPECT_EQ(At(image, 8, 3), 0x404040);
  EXPECT_EQ(At(image, 1, 3), 0xC0C0C0);
  EXPECT_EQ(At(image, 4, 3), 0x808080);
  box.Raised = false;
  image = Painted(10, 8, [&](QPainter& p) { Draw3dsBox(p, 1, 1, box); });
  EXPECT_EQ(At(image, 8, 3), 0xC0C0C0);
  EXPECT_EQ(At(image, 4, 1), 0x404040);
}

TEST(DrawScrollText, BorderColour205HidesBothSidesOfThatColour) {
  TObjectTestContext c;
  TScrollTextParams p;
  p.Width = 20;
  p.Height = 10;
  p.BackgroundColor = clWhite;
  p.BorderWidth = 2;
  p.BorderColorA = 205;  // palette 5, neither the right nor the left side
  p.BorderColorB = 9;    // palette 9, both flags: bottom (in A's colour) and top
  // With BorderWidth 2, both of the bottom rows, 8 and 9, of the 10-high box are in A's colour.
  const QImage image = Painted(30, 20, [&](QPainter& pt) { DrawScrollText(pt, 5, 5, p, c); });
  EXPECT_EQ(At(image, 5 + 10, 5 + 9), 0x050505);  // bottom, in A's colour
  EXPECT_EQ(At(image, 5 + 10, 5 + 8), 0x050505);
  EXPECT_EQ(At(image, 5 + 10, 5 + 0), 0x090909);  // top, in B's colour
  EXPECT_EQ(At(image, 5 + 19, 5 + 4), clWhite);   // no right side
  EXPECT_EQ(At(image, 5 + 0, 5 + 4), clWhite);    // no left side
  EXPECT_EQ(At(image, 0, 0), kPaper);             // drawn around the object, not the canvas origin
}

TEST(DrawScrollText, NegativeBorderColoursGiveABevel) {
  TObjectTestContext c;
  TScrollTextParams p;
  p.Width = 20;
  p.Height = 10;
  p.BackgroundColor = 0x808080;
  p.BorderWidth = 1;
  p.BorderColorA = -1;
  p.BorderColorB = -1;
  // With -1 for both colours the border is raised: light on the left, dark on the right. Setting B
  // to -2 swaps the sides.
  QImage image = Painted(20, 10, [&](QPainter& pt) { DrawScrollText(pt, 0, 0, p, c); });
  EXPECT_EQ(At(image, 0, 5), 0xC0C0C0);
  EXPECT_EQ(At(image, 19, 5), 0x404040);
  p.BorderColorB = -2;  // sunken
  image = Painted(20, 10, [&](QPainter& pt) { DrawScrollText(pt, 0, 0, p, c); });
  EXPECT_EQ(At(image, 0, 5), 0x404040);
  EXPECT_EQ(At(image, 19, 5), 0xC0C0C0);
}

TEST(DrawScrollText, Alignment52CentresTheTextAndTilesThePicture) {
  TempDir dir;
  QImage tile(4, 4, QImage::Format_RGB32);
  tile.fill(QColor(255, 0, 0));
  tile.setPixel(0, 0, qRgb(0, 0, 255));
  ASSERT_TRUE(tile.save(QString::fromStdString(dir / "tuile.png")));
  TObjectTestContext c;
  c.Pictures["TUILE.PNG"] = dir / "tuile.png";
  const std::string args = "120x40,IIII<tuile.png,Arial,12,0,$FFFFFF,52,0,0,0";
  // In the arguments, the alignment value 52 decodes to Alignment 2 with TileBackground set.
  const TScrollTextParams p = DecodeScrollTextParams(args, 1, c);
  ASSERT_EQ(p.Alignment, 2);
  ASSERT_TRUE(p.TileBackground);
  const QImage image = Painted(120, 40, [&](QPainter& pt) { DrawScrollText(pt, 0, 0, p, c); });
  // Tiled: the tile's blue corner repeats every four pixels across the box.
  EXPECT_EQ(At(image, 0, 0), clBlue);
  // (116,36) falls on a multiple of four in both directions, so it is a tile's blue corner.
  // (117,37) is one pixel further in, so it is red.
  EXPECT_EQ(At(image, 116, 36), clBlue);
  EXPECT_EQ(At(image, 117, 37), clRed);
  // Centred: the white text sits about the middle.
  const QRect text = BoundsOf(image, clWhite);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_NEAR(text.center().x(), 60, 3);
}

TEST(DrawScrollText, GradientBandsRightToLeft) {
  TObjectTestContext c;
  TScrollTextParams p;
  p.Width = 64;
  p.Height = 4;
  p.BackgroundColor = 0x000000;
  p.BackgroundMode = 1;
  // Mode 1 starts black at x 0 and reaches 0x282828 by x 10. Mode 2 mirrors it: black at the right
  // edge, x 63, and the same shade ten pixels in, at x 53.
  QImage image = Painted(64, 4, [&](QPainter& pt) { DrawScrollText(pt, 0, 0, p, c); });
  EXPECT_EQ(At(image, 0, 0), 0x000000);
  EXPECT_EQ(At(image, 10, 0), 0x282828);
  p.BackgroundMode = 2;
  image = Painted(64, 4, [&](QPainter& pt) { DrawScrollText(pt, 0, 0, p, c); });
  EXPECT_EQ(At(image, 63, 0), 0x000000);
  EXPECT_EQ(At(image, 53, 0), 0x282828);
}

TEST(DrawDrawnButton, FrameAndBevel) {
  TButtonParams b;
  b.Width = 40;
  b.Height = 20;
  b.ButtonColor = 0x808080;
  b.CaptionColor = clWhite;
  b.Bevel = 2;
  // A bevel of 2 darkens columns 38 and 39 of the 40-wide button, while column 40 stays paper.
  // Flat drops the bevel, so the button colour reaches the edges and the corner.
  QImage image = Painted(50, 30, [&](QPainter& p) { DrawDrawnButton(p, QImage(), 0, 0, b, 1); });
  EXPECT_EQ(At(image, 39, 10), 0x404040);
  EXPECT_EQ(At(image, 38, 10), 0x404040);
  EXPECT_EQ(At(image, 0, 10), 0xC0C0C0);
  EXPECT_EQ(At(image, 40, 10), kPaper);
  b.Flat = true;
  image = Painted(50, 30, [&](QPainter& p) { DrawDrawnButton(p, QImage(), 0, 0, b, 1); });
  EXPECT_EQ(At(image, 39, 10), 0x808080);
  EXPECT_EQ(At(image, 0, 0), 0x808080);
}

TEST(DrawBox, PlainBorderAndBevel) {
  TDivParams box;
  box.Width = 10;
  box.Height = 8;
  box.BackgroundColor = clWhite;
  box.BorderColor = 0x808080;
  box.BorderWidth = 2;
  // A BorderWidth of 2 gives a plain border two pixels deep inside the 10×8 box placed at (1,1). A
  // BorderWidth of 101 gives a bevel one pixel deep instead, light on the left and dark on the
  // right.
  QImage image = Painted(12, 10, [&](QPainter& p) { DrawBox(p, 1, 1, box); });
  EXPECT_EQ(At(image, 1, 1), 0x808080);
  EXPECT_EQ(At(image, 2, 2), 0x808080);
  EXPECT_EQ(At(image, 3, 3), clWhite);
  EXPECT_EQ(At(image, 10, 8), 0x808080);
  box.BorderWidth = 101;
  image = Painted(12, 10, [&](QPainter& p) { DrawBox(p, 1, 1, box); });
  EXPECT_EQ(At(image, 10, 4), 0x404040);
  EXPECT_EQ(At(image, 1, 4), 0xC0C0C0);
  EXPECT_EQ(At(image, 2, 4), clWhite);
}

TEST(DrawInputPreview, WindowColourInABlackFrame) {
  // The frame spans columns 2 to 31, matching the width of 30. It spans rows 3 to 26, a height of
  // 24 that is not passed in.
  const QImage image = Painted(40, 30, [](QPainter& p) { DrawInputPreview(p, 2, 3, 30); });
  EXPECT_EQ(At(image, 2, 3), clBlack);
  EXPECT_EQ(At(image, 31, 10), clBlack);
  EXPECT_EQ(At(image, 32, 10), kPaper);
  EXPECT_EQ(At(image, 10, 26), clBlack);
  EXPECT_EQ(At(image, 10, 27), kPaper);
  EXPECT_EQ(At(image, 10, 10), clWhite);
}

TEST(DrawMultilineText, WrapsAtBlanksAndAligns) {
  QImage image = Paper(60, 80);
  {
    QPainter p(&image);
    QFont font("Arial");
    font.setPixelSize(12);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::black);
    // Antialiasing is off and the pen is pure black, so BoundsOf finds every inked pixel. Six
    // words cannot fit on one 60-pixel line, so the text must wrap.
    DrawMultilineText(p, QRect(0, 0, 60, 80), "mot mot mot mot mot mot", TTextAlign::Right);
  }
  const QRect inked = BoundsOf(image, clBlack);
  ASSERT_FALSE(inked.isEmpty());
  EXPECT_GT(inked.height(), 20);  // more than one line
  EXPECT_GE(inked.right(), 55);   // right-aligned
  EXPECT_LE(inked.right(), 59);
}

// Zero-size objects leave the canvas as it was; garbage never crashes.
TEST(ObjectPainters, ZeroSizeDrawsNothing) {
  TObjectTestContext c;
  const QImage blank = Paper(20, 20);
  // Each painter draws on fresh paper, and the result is compared with blank paper of the same
  // size, so any touched pixel fails.
  const auto unchanged = [&](const char* name, auto paint) {
    const QImage image = Painted(20, 20, paint);
    EXPECT_EQ(image, blank) << name;
  };
  unchanged("bevel", [](QPainter& p) { DrawBevel(p, 0, 5, true, 0, 3); });
  unchanged("figure", [](QPainter& p) { DrawFigure(p, 1, 1, TFigureParams{1, 0, 0, 0, 5}); });
  unchanged("scroll", [&](QPainter& p) { DrawScrollText(p, 1, 1, TScrollTextParams{}, c); });
  unchanged("3ds", [](QPainter& p) { Draw3dsBox(p, 1, 1, T3dsParams{0, 4, 0, true}); });
  unchanged("check", [](QPainter& p) { DrawCheckObject(p, 1, 1, TCheckParams{}, 1); });
  unchanged("drawn button", [](QPainter& p) { DrawDrawnButton(p, QImage(), 1, 1, TButtonParams{}, 1); });
  unchanged("banner", [&](QPainter& p) { DrawBanner(p, 1, 1, "0,10,0,texte", c); });
  unchanged("box", [](QPainter& p) { DrawBox(p, 1, 1, TDivParams{}); });
  unchanged("input", [](QPainter& p) { DrawInputPreview(p, 1, 1, 0); });
  unchanged("avi", [](QPainter& p) { DrawAviPreview(p, 1, 1, "0,0,film.avi"); });
  unchanged("bitmap", [](QPainter& p) { DrawBitmapAt(p, 1, 1, QImage()); });
}

TEST(ObjectPainters, HugeAndGarbageArgumentsAreBounded) {
  TObjectTestContext c;
  QImage image = Paper(16, 16);
  QPainter p(&image);
  // The only check here is that every call returns and the image keeps its 16×16 size.
  DrawBanner(p, 0, 0, "99999999,99999999,x,y,z,-5,1,1,-77,12345,$FFFFFFFF,,,,,", c);
  DrawAviPreview(p, 0, 0, "2147483647,2147483647,<<>>");
  DrawBox(p, 0, 0, DecodeDivParams("2000000000,2000000000,$FF,,1,,250", c));
  DrawScrollText(p, 0, 0, DecodeScrollTextParams("100000x100000,a~b~c,,65535,0,$0:7,65535,0,0,0,99999,-3,-4", 1, c),
                 c);
  DrawButton(p, 0, 0, std::string(100000, 'x'), 1000);
  p.end();
  EXPECT_EQ(image.size(), QSize(16, 16));
}

}  // namespace
