#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "services/windows/ext_list_box.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00, kWhite = 0xFFFFFFFF;

QImage PaintLine(const TExtListLook& look, int index, int count, const TExtListLine& line,
                 const QList<QImage>* images = nullptr, QSize size = QSize(200, 16)) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  PaintExtListLine(painter, QRect(QPoint(0, 0), size), look, index, count, line, images);
  return image;
}

// The leftmost and rightmost columns holding a pixel other than `fill`.
std::pair<int, int> InkColumns(const QImage& image, QRgb fill) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y)
      if ((image.pixel(x, y) | 0xFF000000u) != fill) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return {first, last};
}

}  // namespace

// What a line shows: its zero-padded number, then its text up to the
// separator; a list of 120 lines numbers from 001 to 120.
TEST(ExtListBox, LineTextNumbersAndCutsAtTheSeparator) {
  TExtListLook numbered;
  numbered.ShowDigit = true;
  TExtListLook cut;
  cut.LogicSeparation = QLatin1Char('|');
  TExtListLook both = cut;
  both.ShowDigit = true;
  struct Case {
    const TExtListLook* look;
    int index, count;
    const char* text;
    const char* shown;
  } cases[] = {
      {&numbered, 0, 120, "a", "001 a"},     {&numbered, 119, 120, "b", "120 b"},
      {&numbered, 8, 9, "c", "9 c"},         {&numbered, 9, 10, "d", "10 d"},
      {&cut, 0, 1, "Titre|code", "Titre"},   {&cut, 0, 1, "Titre", "Titre"},
      {&cut, 0, 1, "|code", ""},             {&cut, 0, 1, "a|b|c", "a"},
      {&both, 4, 120, "Titre|code", "005 Titre"},
      {&numbered, 0, 1, "Titre|code", "1 Titre|code"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtListLineText(*c.look, c.index, c.count, QString::fromUtf8(c.text)).toStdString(), c.shown)
        << c.text << " " << c.index;
  EXPECT_EQ(DigitCount(0), 1);
  EXPECT_EQ(DigitCount(99), 2);
  EXPECT_EQ(DigitCount(100), 3);
}

// Even and odd lines alternate their colours, a selected line takes its own,
// a focused line gets a frame, and a header line is centred on its colour.
TEST(ExtListBox, LinesArePaintedStripedSelectedFramedAndCentred) {
  TExtListLook look;
  look.LineColorEven = RGB(0, 255, 0);
  look.LineColorOdd = RGB(255, 0, 0);
  look.LineColorSelected = RGB(0, 0, 255);
  look.LineColorSelectedBorder = RGB(255, 255, 255);
  look.ColorSection = RGB(0, 0, 255);
  TExtListLine plain;
  plain.HasObject = true;
  TExtListLine selected = plain;
  selected.Selected = true;
  TExtListLine focused = plain;
  focused.Focused = true;
  struct Case {
    int index;
    TExtListLine line;
    QRgb inside, corner;
  } cases[] = {
      {0, plain, kGreen, kGreen},
      {1, plain, kRed, kRed},
      {2, selected, kBlue, kBlue},
      {3, focused, kRed, kWhite},
  };
  for (const Case& c : cases) {
    const QImage image = PaintLine(look, c.index, 10, c.line);
    EXPECT_EQ(image.pixel(198, 8), c.inside) << c.index;
    EXPECT_EQ(image.pixel(0, 0), c.corner) << c.index;
  }

  TExtListLook sections = look;
  sections.Section = true;
  TExtListLine header;
  header.Text = QStringLiteral("Chapitre premier");
  const QImage image = PaintLine(sections, 1, 10, header);
  EXPECT_EQ(image.pixel(0, 0), kBlue);
  EXPECT_EQ(image.pixel(199, 15), kBlue);
  const auto [first, last] = InkColumns(image, kBlue);
  ASSERT_GE(first, 0);
  EXPECT_GT(first, 40);
  EXPECT_LE(std::abs(first - (199 - last)), 3);  // as much room on each side
  // The same line with an object is a plain line, its text starting at the left.
  header.HasObject = true;
  const QImage plainLine = PaintLine(sections, 1, 10, header);
  EXPECT_LT(InkColumns(plainLine, kRed).first, 15);
}

// The image list: the image is drawn at 2 pixels from the left with its
// top-left colour transparent, and the text moves right by its width; an
// index outside the list draws no image.
TEST(ExtListBox, ImagesAreDrawnTransparentAndOutOfRangeIndexesDrawNothing) {
  TExtListLook look;
  look.LineColorEven = RGB(0, 255, 0);
  QImage picture(12, 12, QImage::Format_RGB32);
  picture.fill(Qt::white);  // the transparent colour
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) picture.setPixel(x, y, kBlue);
  const QList<QImage> images{picture};
  for (int index : {-1, 1, 5}) {
    TExtListLine line;
    line.HasObject = true;
    line.ImageIndex = index;
    const QImage image = PaintLine(look, 0, 1, line, &images);
    EXPECT_EQ(InkColumns(image, kGreen).first, -1) << index;
  }
  TExtListLine line;
  line.HasObject = true;
  line.ImageIndex = 0;
  const QImage image = PaintLine(look, 0, 1, line, &images);
  EXPECT_EQ(image.pixel(2, 2), kGreen);   // white corner: transparent
  EXPECT_EQ(image.pixel(2 + 5, 2 + 5), kBlue);
  EXPECT_EQ(InkColumns(image, kGreen).first, 2 + 4);
}

// A wheel turn moves one line whatever its speed: a fast upward turn (240)
// goes up, not down as a reading of the delta as an unsigned 16-bit number
// would have it.
TEST(ExtListBox, TheWheelMovesOneLineInTheDirectionOfTheTurn) {
  const struct {
    int delta, step;
  } steps[] = {{120, -1}, {240, -1}, {480, -1}, {-120, 1}, {-240, 1}, {0, 0}};
  for (const auto& s : steps) EXPECT_EQ(WheelLineStep(s.delta), s.step) << s.delta;

  TExtListBox list;
  for (int i = 0; i < 100; ++i) list.addItem(QString::number(i));
  list.resize(120, 100);
  list.show();
  QScrollBar* bar = list.verticalScrollBar();
  bar->setValue(50);
  const struct {
    int delta, top;
  } turns[] = {{240, 49}, {120, 48}, {-240, 49}, {-120, 50}};
  for (const auto& t : turns) {
    QWheelEvent wheel(QPointF(10, 10), list.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, t.delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list.viewport(), &wheel);
    EXPECT_EQ(bar->value(), t.top) << t.delta;
  }
  bar->setValue(0);
  QWheelEvent up(QPointF(10, 10), list.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(list.viewport(), &up);
  EXPECT_EQ(bar->value(), 0);
}

// Dragging within 5 pixels of an edge scrolls one line toward it.
TEST(ExtListBox, DraggingNearAnEdgeScrollsOneLine) {
  const struct {
    int y, step;
  } cases[] = {{0, -1}, {4, -1}, {5, 0}, {50, 0}, {95, 0}, {96, 1}, {99, 1}};
  for (const auto& c : cases) EXPECT_EQ(DragScrollStep(c.y, 100), c.step) << c.y;
}

// The control: an empty list shows the even colour; lines are striped and
// numbered; each painted line fires OnScroll and asks OnImageIndex.
TEST(ExtListBox, TheControlPaintsItsLinesAndTheEmptyArea) {
  TExtListBox list;
  TExtListLook look;
  look.LineColorEven = RGB(0, 255, 0);
  look.LineColorOdd = RGB(255, 0, 0);
  list.SetLook(look);
  list.resize(150, 120);
  list.show();
  QImage empty = list.viewport()->grab().toImage();
  EXPECT_EQ(empty.pixel(empty.width() / 2, empty.height() / 2) | 0xFF000000u, kGreen);

  int painted = 0;
  QList<int> asked;
  list.OnScroll = [&painted] { ++painted; };
  list.OnImageIndex = [&asked](int line, int& image) {
    asked.append(line);
    image = -1;
  };
  for (int i = 0; i < 3; ++i) {
    auto* item = new QListWidgetItem(QStringLiteral("Ligne"));
    item->setData(Qt::UserRole, i);
    list.addItem(item);
  }
  list.setCurrentRow(-1);
  list.clearSelection();
  list.doItemsLayout();
  const QImage shot = list.viewport()->grab().toImage();
  const int h = list.visualItemRect(list.item(0)).height();
  EXPECT_EQ(shot.pixel(shot.width() - 3, h / 2) | 0xFF000000u, kGreen);
  EXPECT_EQ(shot.pixel(shot.width() - 3, h + h / 2) | 0xFF000000u, kRed);
  EXPECT_EQ(shot.pixel(shot.width() - 3, shot.height() - 3) | 0xFF000000u, kGreen);
  EXPECT_EQ(painted, 3);
  EXPECT_TRUE(asked.contains(2));
  EXPECT_EQ(list.NbrDigit(), 1);
}
