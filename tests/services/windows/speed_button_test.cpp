#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <QKeySequence>
#include <QPainter>
#include <QShortcut>
#include <QWidget>
#include <algorithm>

#include "services/toolbox/colour_routines.h"
#include "services/windows/speed_button.h"

namespace {

QRgb Rgb(TColor colour) {
  const TColor c = ColorToRGB(colour);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

QImage Paint(const TSpeedButtonLook& look, TButtonState state, bool pointed, const QList<QImage>& images = {}) {
  QImage image(25, 25, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintSpeedButton(painter, image.size(), look, state, pointed, images);
  return image;
}

}  // namespace

// The defaults of a new button: the flat colours are the face darkened by 12
// and 32, and `NumGlyphs` is kept within 1..4.
TEST(SpeedButton, DefaultsAndGlyphCount) {
  TSpeedButtonLook look;
  EXPECT_EQ(look.BorderColor, DarkenColorBy(clBtnFace, 12));
  EXPECT_EQ(look.BackHiColor, DarkenColorBy(clBtnFace, 32));
  EXPECT_EQ(look.Margin, -1);
  EXPECT_EQ(look.Spacing, 4);
  const struct {
    int given, kept;
  } counts[] = {{7, 4}, {4, 4}, {2, 2}, {1, 1}, {0, 1}, {-3, 1}};
  TESpeedButton button;
  EXPECT_EQ(button.size(), QSize(25, 25));
  for (const auto& c : counts) {
    button.SetNumGlyphs(c.given);
    EXPECT_EQ(button.NumGlyphs(), c.kept) << c.given;
  }
}

// A glyph is cut into its images; one narrower than their number gives none
// (and paints only the caption), as does an empty glyph.
TEST(SpeedButton, GlyphsAreCutAndTooNarrowOnesGiveNothing) {
  QImage glyph(32, 16, QImage::Format_RGB32);
  glyph.fill(Qt::red);
  const struct {
    int width, count, images, each;
  } cases[] = {{32, 2, 2, 16}, {32, 7, 4, 8}, {32, 1, 1, 32}, {3, 4, 0, 0}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    const QList<QImage> images = CutGlyph(c.width ? glyph.copy(0, 0, c.width, 16) : QImage(), c.count);
    ASSERT_EQ(images.size(), c.images) << c.width << "/" << c.count;
    for (const QImage& image : images) EXPECT_EQ(image.width(), c.each);
  }
}

// Flat: outside, nothing is painted but glyph and caption; pointed, pressed
// or held down, the rounded highlight in its three colours. A disabled button
// pointed at shows no highlight. A button that is not flat paints its frame.
TEST(SpeedButton, FlatButtonsShowTheirHighlightOnlyWhenPointedOrDown) {
  TSpeedButtonLook look;
  look.Flat = true;
  look.BorderColor = RGB(255, 0, 0);
  look.BackColor = RGB(0, 255, 0);
  look.BackHiColor = RGB(0, 0, 255);
  const struct {
    TButtonState state;
    bool pointed, highlight;
  } cases[] = {
      {TButtonState::Up, false, false},      {TButtonState::Up, true, true},
      {TButtonState::Down, false, true},     {TButtonState::Exclusive, true, true},
      {TButtonState::Disabled, true, false},
  };
  for (const auto& c : cases) {
    const QImage image = Paint(look, c.state, c.pointed);
    if (!c.highlight) {
      EXPECT_EQ(qAlpha(image.pixel(12, 12)), 0) << int(c.state);
      EXPECT_EQ(qAlpha(image.pixel(0, 12)), 0) << int(c.state);
      continue;
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 255, 0)) << int(c.state);  // the cut corner shows the back colour
    EXPECT_EQ(image.pixel(0, 12), qRgb(255, 0, 0)) << int(c.state);
    EXPECT_EQ(image.pixel(12, 0), qRgb(255, 0, 0)) << int(c.state);
    if (c.state != TButtonState::Exclusive || c.pointed) {
      EXPECT_EQ(image.pixel(12, 12), qRgb(0, 0, 255));
    }
  }
  look.Flat = false;
  const QImage framed = Paint(look, TButtonState::Up, false);
  EXPECT_EQ(framed.pixel(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(framed.pixel(24, 24), qRgb(0, 0, 0));
  EXPECT_EQ(framed.pixel(12, 12), Rgb(clBtnFace));
  // Held down and not pointed, the inside is the checked pattern.
  const QImage held = Paint(look, TButtonState::Exclusive, false);
  EXPECT_NE(held.pixel(4, 4), held.pixel(5, 4));
}

// A disabled button greys its single image to (R + G + B) div 3; with two
// images it shows the second one recoloured.
TEST(SpeedButton, TheDisabledGlyphIsGreyOrTheSecondImage) {
  QImage one(4, 4, QImage::Format_RGB32);
  one.fill(qRgb(30, 60, 91));
  one.setPixel(0, 3, qRgb(1, 2, 3));
  const QImage grey = GlyphForState({one}, TButtonState::Disabled);
  EXPECT_EQ(grey.pixel(1, 1) | 0xFF000000u, qRgb(60, 60, 60));
  EXPECT_EQ(GlyphForState({one}, TButtonState::Down), one);

  QImage second(3, 2, QImage::Format_RGB32);
  second.setPixel(0, 1, qRgb(9, 9, 9));  // bottom-left: the transparent colour
  second.setPixel(0, 0, qRgb(255, 255, 255));
  second.setPixel(1, 0, qRgb(128, 128, 128));
  second.setPixel(2, 0, qRgb(10, 20, 30));
  second.setPixel(1, 1, qRgb(9, 9, 9));
  second.setPixel(2, 1, qRgb(9, 9, 9));
  const QImage disabled = GlyphForState({one, second}, TButtonState::Disabled);
  EXPECT_EQ(disabled.pixel(0, 0), Rgb(clBtnHighlight));
  EXPECT_EQ(disabled.pixel(1, 0), Rgb(clBtnShadow));
  EXPECT_EQ(disabled.pixel(2, 0), qRgb(10, 20, 30));
  EXPECT_EQ(disabled.pixel(0, 1), Rgb(clBtnFace));

  // The control: disabled through its parent, it paints the grey image.
  QWidget parent;
  auto* button = new TESpeedButton(&parent);
  QImage glyph(16, 16, QImage::Format_RGB32);
  glyph.fill(qRgb(255, 0, 0));
  glyph.setPixel(0, 15, qRgb(0, 0, 0));
  button->SetGlyph(glyph);
  parent.setEnabled(false);
  EXPECT_EQ(button->State(), TButtonState::Disabled);
  const QImage shot = button->Picture();
  EXPECT_EQ(shot.pixel(12, 12) | 0xFF000000u, qRgb(85, 85, 85));
  parent.setEnabled(true);
  EXPECT_EQ(button->State(), TButtonState::Up);
}

// Groups: `Down` needs a group; a group without `AllowAllUp` keeps its down
// button down; a button going down raises the others of its group in the
// same parent, and only those.
TEST(SpeedButton, GroupsActLikeRadioButtons) {
  QWidget parent;
  auto* lone = new TESpeedButton(&parent);
  lone->SetDown(true);
  EXPECT_FALSE(lone->Down());

  auto* a = new TESpeedButton(&parent);
  auto* b = new TESpeedButton(&parent);
  auto* other = new TESpeedButton(&parent);
  a->SetGroupIndex(1);
  b->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  int clicks = 0;
  a->OnClick = [&clicks] { ++clicks; };
  a->Click();
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(a->State(), TButtonState::Exclusive);
  a->Click();  // no AllowAllUp: it stays down
  EXPECT_TRUE(a->Down());
  EXPECT_EQ(clicks, 2);
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(a->State(), TButtonState::Up);
  EXPECT_TRUE(other->Down());

  // AllowAllUp, told to the whole group: the last down button may go up.
  a->SetAllowAllUp(true);
  EXPECT_TRUE(b->AllowAllUp());
  b->Click();
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(b->State(), TButtonState::Up);

  // Released outside: no click, no change.
  a->Click(QPoint(40, 40));
  EXPECT_FALSE(a->Down());
  EXPECT_EQ(clicks, 2);
  // Without a group a click leaves the button up.
  int loneClicks = 0;
  lone->OnClick = [&loneClicks] { ++loneClicks; };
  lone->Click();
  EXPECT_EQ(lone->State(), TButtonState::Up);
  EXPECT_EQ(loneClicks, 1);
}

// The pointer entering and leaving a flat, enabled button marks it and fires
// OnEnter and OnExit; a button that is not flat, or is disabled, is not marked.
TEST(SpeedButton, EnterAndExitMarkAFlatEnabledButtonOnly) {
  const struct {
    bool flat, enabled;
    int events;
  } cases[] = {{true, true, 2}, {false, true, 0}, {true, false, 0}};
  for (const auto& c : cases) {
    TESpeedButton button;
    button.SetFlat(c.flat);
    button.setEnabled(c.enabled);
    int events = 0;
    button.OnEnter = [&events] { ++events; };
    button.OnExit = [&events] { ++events; };
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.PointerInside(), c.flat && c.enabled);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.PointerInside());
    EXPECT_EQ(events, c.events) << c.flat << c.enabled;
  }
}

namespace {
// A flat, unpointed button of 60 x 40 paints nothing but its glyph and
// caption, so their places can be read from the picture.
QImage PaintPlaced(TButtonLayout layout, int margin, int spacing, const QString& caption) {
  QImage glyph(8, 8, QImage::Format_RGB32);
  glyph.fill(Qt::red);
  glyph.setPixel(0, 7, qRgb(255, 255, 255));  // the transparent colour
  TSpeedButtonLook look;
  look.Flat = true;
  look.Layout = layout;
  look.Margin = margin;
  look.Spacing = spacing;
  look.Caption = caption;
  QImage image(60, 40, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  PaintSpeedButton(painter, image.size(), look, TButtonState::Up, false, {glyph});
  return image;
}

// The top-left corner of the red glyph, and the leftmost column of ink that
// is not the glyph.
QPoint GlyphCorner(const QImage& image) {
  QPoint corner(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) corner = QPoint(std::min(corner.x(), x), std::min(corner.y(), y));
  return corner;
}

int CaptionLeft(const QImage& image) {
  for (int x = 0; x < image.width(); ++x)
    for (int y = 0; y < image.height(); ++y) {
      const QRgb p = image.pixel(x, y);
      if (qAlpha(p) > 0 && p != qRgb(255, 0, 0)) return x;
    }
  return -1;
}
}  // namespace

// `Margin` -1 centres the glyph; otherwise it is the distance from the edge
// the layout names, and the glyph is centred across.
TEST(SpeedButton, LayoutAndMarginPlaceTheGlyph) {
  const struct {
    TButtonLayout layout;
    int margin;
    QPoint corner;
  } cases[] = {
      {TButtonLayout::GlyphLeft, -1, {26, 16}}, {TButtonLayout::GlyphLeft, 5, {5, 16}},
      {TButtonLayout::GlyphRight, 5, {47, 16}}, {TButtonLayout::GlyphTop, 5, {26, 5}},
      {TButtonLayout::GlyphBottom, 5, {26, 27}}, {TButtonLayout::GlyphTop, -1, {26, 16}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GlyphCorner(PaintPlaced(c.layout, c.margin, 4, QString())), c.corner)
        << static_cast<int>(c.layout) << " " << c.margin;
}

// `Spacing` separates glyph and caption: the caption moves with it while the
// glyph stays at its margin; on the right, the caption moves the other way.
TEST(SpeedButton, SpacingSeparatesGlyphAndCaption) {
  const QImage near = PaintPlaced(TButtonLayout::GlyphLeft, 2, 4, "Ab");
  const QImage far = PaintPlaced(TButtonLayout::GlyphLeft, 2, 10, "Ab");
  EXPECT_EQ(GlyphCorner(near).x(), 2);
  EXPECT_EQ(GlyphCorner(far).x(), 2);
  ASSERT_GE(CaptionLeft(near), 14);
  EXPECT_EQ(CaptionLeft(far) - CaptionLeft(near), 6);
  const QImage rightNear = PaintPlaced(TButtonLayout::GlyphRight, 2, 4, "Ab");
  const QImage rightFar = PaintPlaced(TButtonLayout::GlyphRight, 2, 10, "Ab");
  EXPECT_EQ(GlyphCorner(rightNear).x(), 50);
  EXPECT_EQ(CaptionLeft(rightNear) - CaptionLeft(rightFar), 6);
}

// The caption's marked letter is the button's accelerator: it clicks an
// enabled button only, and a new caption replaces it.
TEST(SpeedButton, TheMarkedLetterClicksTheButton) {
  TESpeedButton button;
  int clicks = 0;
  button.OnClick = [&clicks] { ++clicks; };
  button.SetCaption("&Bitmaps");
  auto shortcuts = button.findChildren<QShortcut*>();
  ASSERT_EQ(shortcuts.size(), 1);
  EXPECT_EQ(shortcuts[0]->key(), QKeySequence(Qt::ALT | Qt::Key_B));
  Q_EMIT shortcuts[0]->activated();
  EXPECT_EQ(clicks, 1);
  button.setEnabled(false);
  Q_EMIT shortcuts[0]->activated();
  EXPECT_EQ(clicks, 1);
  button.setEnabled(true);
  button.SetCaption("Bo&utons");
  shortcuts = button.findChildren<QShortcut*>();
  ASSERT_EQ(shortcuts.size(), 1);
  EXPECT_EQ(shortcuts[0]->key(), QKeySequence(Qt::ALT | Qt::Key_U));
  button.SetCaption("Texte");
  EXPECT_TRUE(button.findChildren<QShortcut*>().isEmpty());
}
