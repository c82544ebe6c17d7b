/*
 * Implements the tool button. Free functions cut the glyph into its state images, recolour them
 * and place glyph and caption, and PaintSpeedButton draws a whole button from a look, a state and
 * the images, so Picture and paintEvent give the same result. The widget keeps state_, down_,
 * dragging_ and inside_ in step through Press, MoveTo and Release, which the mouse events and
 * Click call in that order. Buttons under one parent with the same non-zero group index act as a
 * radio group: TellGroup tells the siblings when one goes down.
 */
#include "services/windows/speed_button.h"

#include <QCursor>
#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QShortcut>

#include "services/toolbox/colour_routines.h"

namespace {

// System colours are resolved to RGB first, so values such as clBtnFace become real colours.
QColor ToQColor(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// A glyph's transparent colour is its bottom-left pixel.
QImage KeyedOut(const QImage& image) {
  // Alpha is forced to full on both sides of the comparison, so a pixel that matches the key in
  // RGB is cleared whatever its alpha. Each matching pixel becomes fully transparent (0).
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  if (out.isNull()) return out;
  const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
  return out;
}

// The places of glyph and caption inside `area`: `Margin` -1 centres them,
// `Spacing` -1 spreads them evenly.
void PlaceGlyphAndCaption(const QRect& area, QSize glyph, QSize text, TButtonLayout layout, int margin, int spacing,
                          QPoint& glyphAt, QPoint& textAt) {
  // Works on one axis only: widths for left and right layouts, heights for top and bottom. The
  // other axis simply centres each part.
  const bool across = layout == TButtonLayout::GlyphLeft || layout == TButtonLayout::GlyphRight;
  const int room = across ? area.width() : area.height();
  const int g = across ? glyph.width() : glyph.height();
  const int t = across ? text.width() : text.height();
  // With either part empty there is nothing to space apart, so a lone glyph or caption is placed
  // by the margin alone.
  if (g == 0 || t == 0) spacing = 0;
  if (margin == -1) {
    if (spacing == -1) {
      // When both margin and spacing are automatic, the free room is split in three. For example,
      // room 60, glyph 16 and text 20 give 8 each, and the text starts at 8 + 16 + 8 = 32.
      margin = spacing = (room - g - t) / 3;
    } else {
      // For example, room 21, glyph 16 and no text (spacing 0) give a margin of (21 - 16) / 2 = 2,
      // the division truncating.
      margin = (room - g - spacing - t) / 2;
    }
  } else if (spacing == -1) {
    spacing = (room - margin - g - t) / 2;
  }
  const bool glyphFirst = layout == TButtonLayout::GlyphLeft || layout == TButtonLayout::GlyphTop;
  // When the glyph comes after the text (right or bottom), positions are measured back from the
  // far end of the room.
  const int glyphPos = glyphFirst ? margin : room - margin - g;
  const int textPos = glyphFirst ? margin + g + spacing : room - margin - g - spacing - t;
  if (across) {
    glyphAt = QPoint(area.left() + glyphPos, area.top() + (area.height() - glyph.height()) / 2);
    textAt = QPoint(area.left() + textPos, area.top() + (area.height() - text.height()) / 2);
  } else {
    glyphAt = QPoint(area.left() + (area.width() - glyph.width()) / 2, area.top() + glyphPos);
    textAt = QPoint(area.left() + (area.width() - text.width()) / 2, area.top() + textPos);
  }
}

}  // namespace

TSpeedButtonLook::TSpeedButtonLook()
    : BorderColor(DarkenColorBy(clBtnFace, 12)), BackHiColor(DarkenColorBy(clBtnFace, 32)) {}

int ClampNumGlyphs(int numGlyphs) { return numGlyphs < 1 ? 1 : (numGlyphs > 4 ? 4 : numGlyphs); }

QList<QImage> CutGlyph(const QImage& glyph, int numGlyphs) {
  const int n = ClampNumGlyphs(numGlyphs);
  QList<QImage> images;
  // A glyph narrower than its number of images could not give each image a pixel, so none are cut.
  // Columns left over by the integer division are dropped; for example, width 50 cut in 3 gives
  // three 16-wide images and loses 2 columns.
  if (glyph.isNull() || glyph.width() < n) return images;
  const int w = glyph.width() / n;
  for (int i = 0; i < n; ++i) images.append(glyph.copy(i * w, 0, w, glyph.height()));
  return images;
}

QImage GreyGlyph(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const int grey = (qRed(row[x]) + qGreen(row[x]) + qBlue(row[x])) / 3;
      row[x] = qRgba(grey, grey, grey, qAlpha(row[x]));
    }
  }
  return out;
}

QImage RecolourDisabledGlyph(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  if (out.isNull()) return out;
  // Alpha is ignored in each comparison, as in KeyedOut. The key is tested first, so a white key
  // becomes face, not highlight. Because the bottom-left pixel then holds face, KeyedOut clears
  // every face-coloured pixel when the image is drawn.
  const QRgb key = out.pixel(0, out.height() - 1) | 0xFF000000u;
  const QRgb highlight = ToQColor(clBtnHighlight).rgb(), shadow = ToQColor(clBtnShadow).rgb(),
             face = ToQColor(clBtnFace).rgb();
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = row[x] | 0xFF000000u;
      if (p == key) row[x] = face;
      else if (p == 0xFFFFFFFFu) row[x] = highlight;
      else if (p == qRgb(128, 128, 128)) row[x] = shadow;
    }
  }
  return out;
}

QImage StayDownPattern() {
  QImage pattern(8, 8, QImage::Format_RGB32);
  const QRgb face = ToQColor(clBtnFace).rgb(), highlight = ToQColor(clBtnHighlight).rgb();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) pattern.setPixel(x, y, (x % 2) == (y % 2) ? highlight : face);
  return pattern;
}

QImage GlyphForState(const QList<QImage>& images, TButtonState state) {
  // An empty list (no glyph, or one too narrow) gives a null image of size 0 × 0. PaintSpeedButton
  // skips drawing it while still placing the caption as if alone.
  if (images.isEmpty()) return QImage();
  switch (state) {
    case TButtonState::Up:
      return images[0];
    case TButtonState::Disabled:
      return images.size() >= 2 ? RecolourDisabledGlyph(images[1]) : GreyGlyph(images[0]);
    case TButtonState::Down:
      return images.size() >= 3 ? images[2] : images[0];
    case TButtonState::Exclusive:
      return images.size() >= 4 ? images[3] : images[0];
  }
  return images[0];
}

void PaintSpeedButton(QPainter& painter, QSize size, const TSpeedButtonLook& look, TButtonState state,
                      bool pointed, const QList<QImage>& images) {
  // Exclusive (held down in a group) paints like Down: a sunken frame and contents shifted by one
  // pixel.
  const bool pressed = state == TButtonState::Down || state == TButtonState::Exclusive;
  const QRect whole(QPoint(0, 0), size);
  QRect inner = whole;
  if (!look.Flat) {
    // The push-button frame: light above and left, dark below and right,
    // the other way round while pressed.
    painter.fillRect(whole, ToQColor(clBtnFace));
    const QColor light = ToQColor(clBtnHighlight), dark = ToQColor(clBtnShadow), black(Qt::black);
    const QColor& topLeft = pressed ? black : light;
    const QColor& bottomRight = pressed ? light : black;
    painter.setPen(topLeft);
    painter.drawLine(0, 0, size.width() - 1, 0);
    painter.drawLine(0, 0, 0, size.height() - 1);
    painter.setPen(bottomRight);
    painter.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);
    painter.drawLine(size.width() - 1, 0, size.width() - 1, size.height() - 1);
    painter.setPen(dark);
    if (pressed) {
      painter.drawLine(1, 1, size.width() - 2, 1);
      painter.drawLine(1, 1, 1, size.height() - 2);
    } else {
      painter.drawLine(1, size.height() - 2, size.width() - 2, size.height() - 2);
      painter.drawLine(size.width() - 2, 1, size.width() - 2, size.height() - 2);
    }
    // The content area excludes the two frame lines on each side.
    inner = whole.adjusted(2, 2, -2, -2);
  } else if (pressed || (pointed && state != TButtonState::Disabled)) {
    painter.fillRect(whole, ToQColor(look.BackColor));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(ToQColor(look.BorderColor));
    painter.setBrush(ToQColor(look.BackHiColor));
    // BackColor fills the square corners. The rounded rectangle in BackHiColor, outlined in
    // BorderColor, is one pixel smaller so that its right and bottom lines stay inside the widget.
    painter.drawRoundedRect(whole.adjusted(0, 0, -1, -1), 2.5, 2.5);
    painter.setBrush(Qt::NoBrush);
    inner = whole.adjusted(1, 1, -1, -1);
  }
  // The checkerboard marks a held-down button, except a flat one under the pointer, which shows
  // its highlight instead.
  if (state == TButtonState::Exclusive && !(look.Flat && pointed))
    painter.fillRect(inner, QBrush(StayDownPattern()));
  // A pressed button's contents move one pixel right and down, as if pushed in.
  if (pressed) inner.translate(1, 1);

  const QImage glyph = GlyphForState(images, state);
  const QFontMetrics metrics(painter.font());
  // Every ampersand is removed from the caption before it is measured and drawn, a doubled one
  // included.
  const QString text = QString(look.Caption).remove(QLatin1Char('&'));
  // No caption is a size of 0 (not the invalid -1 of QSize()), so that the
  // spacing is dropped and a lone glyph is centred.
  const QSize textSize = text.isEmpty() ? QSize(0, 0) : QSize(metrics.horizontalAdvance(text), metrics.height());
  QPoint glyphAt, textAt;
  PlaceGlyphAndCaption(inner, glyph.size(), textSize, look.Layout, look.Margin, look.Spacing, glyphAt, textAt);
  if (!glyph.isNull()) {
    if (!look.Flat && state != TButtonState::Exclusive)
      painter.fillRect(QRect(glyphAt, glyph.size()), ToQColor(clBtnFace));
    // Keying out happens only at paint time, so the stored images keep their key colour for
    // GlyphForState and RecolourDisabledGlyph.
    painter.drawImage(glyphAt, KeyedOut(glyph));
  }
  if (!text.isEmpty()) {
    // Placement gives the top of the text box, but drawText takes a baseline, hence the ascent is
    // added.
    const QPoint base = textAt + QPoint(0, metrics.ascent());
    // A disabled caption is drawn twice: a highlight copy one pixel down and right, then the
    // shadow-coloured text on top of it.
    if (state == TButtonState::Disabled) {
      painter.setPen(ToQColor(clBtnHighlight));
      painter.drawText(base + QPoint(1, 1), text);
      painter.setPen(ToQColor(clBtnShadow));
    } else {
      painter.setPen(ToQColor(clBtnText));
    }
    painter.drawText(base, text);
  }
}

TESpeedButton::TESpeedButton(QWidget* parent) : QWidget(parent) {
  resize(25, 25);
  // Mouse tracking delivers moves even with no button held; MoveTo ignores them unless a press is
  // in progress.
  setMouseTracking(true);
}

void TESpeedButton::Redraw() { update(); }

void TESpeedButton::SetCaption(const QString& caption) {
  look_.Caption = caption;
  // The previous shortcut is deleted before the new caption's mnemonic is looked up, so a caption
  // without '&' leaves the button with no shortcut.
  delete accelerator_;
  accelerator_ = nullptr;
  const QKeySequence key = QKeySequence::mnemonic(caption);
  if (!key.isEmpty()) {
    accelerator_ = new QShortcut(key, this);
    // The shortcut calls OnClick directly. It changes neither the state nor the group, and does
    // nothing while the button is disabled.
    QObject::connect(accelerator_, &QShortcut::activated, this, [this] {
      if (isEnabled() && OnClick) OnClick();
    });
  }
  Redraw();
}

void TESpeedButton::SetFlat(bool flat) {
  look_.Flat = flat;
  // A flat button lets its parent show through.
  setAttribute(Qt::WA_OpaquePaintEvent, !flat);
  Redraw();
}

void TESpeedButton::SetGlyph(const QImage& glyph) {
  glyph_ = glyph;
  // The images are recut from the full stored glyph whenever the glyph or their count changes, so
  // SetGlyph and SetNumGlyphs can be called in either order.
  images_ = CutGlyph(glyph_, numGlyphs_);
  Redraw();
}

void TESpeedButton::SetNumGlyphs(int numGlyphs) {
  numGlyphs_ = ClampNumGlyphs(numGlyphs);
  images_ = CutGlyph(glyph_, numGlyphs_);
  Redraw();
}

void TESpeedButton::SetGroupIndex(int index) {
  // Setting the same index again returns early, so the siblings are not told twice.
  if (index == groupIndex_) return;
  groupIndex_ = index;
  // Telling the group raises any down sibling when this button is down, and copies this button's
  // AllowAllUp to every sibling in the group.
  TellGroup();
}

void TESpeedButton::SetAllowAllUp(bool allow) {
  if (allow == allowAllUp_) return;
  allowAllUp_ = allow;
  TellGroup();
}

void TESpeedButton::SetDown(bool down) {
  // A button outside any group can never stay down.
  if (groupIndex_ == 0) {
    down_ = false;
    return;
  }
  if (down == down_) return;
  // Without AllowAllUp, a down button cannot be raised directly. It goes up only when another
  // button of its group goes down, through ButtonDown.
  if (down_ && !allowAllUp_) return;
  down_ = down;
  // A disabled button keeps showing Disabled; changeEvent rebuilds the Exclusive or Up state from
  // down_ when the button is enabled again.
  if (state_ != TButtonState::Disabled) state_ = down ? TButtonState::Exclusive : TButtonState::Up;
  Redraw();
  // Only going down is announced, since a button going up changes no sibling.
  if (down) TellGroup();
}

void TESpeedButton::TellGroup() {
  // Only direct children of the same parent are searched, so buttons in different containers never
  // share a group, even with the same index.
  if (groupIndex_ == 0 || parentWidget() == nullptr) return;
  for (TESpeedButton* other : parentWidget()->findChildren<TESpeedButton*>(Qt::FindDirectChildrenOnly))
    if (other != this && other->groupIndex_ == groupIndex_) other->ButtonDown(this);
}

void TESpeedButton::ButtonDown(TESpeedButton* sender) {
  // Only a sibling that is itself down goes up. Every sibling, down or not, takes the sender's
  // AllowAllUp, so the setting stays the same across the group.
  if (sender->down_ && down_) {
    down_ = false;
    if (state_ != TButtonState::Disabled) state_ = TButtonState::Up;
    Redraw();
  }
  allowAllUp_ = sender->allowAllUp_;
}

QImage TESpeedButton::Picture() const {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(font());
  // A disabled widget is painted as Disabled, whatever state_ holds.
  PaintSpeedButton(painter, size(), look_, isEnabled() ? state_ : TButtonState::Disabled, inside_, images_);
  return image;
}

void TESpeedButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintSpeedButton(painter, size(), look_, isEnabled() ? state_ : TButtonState::Disabled, inside_, images_);
}

void TESpeedButton::Press() {
  if (!isEnabled()) return;
  // A button that is already down keeps its Exclusive look while held. Either way, dragging_ marks
  // a press that MoveTo and Release then follow.
  if (!down_) {
    state_ = TButtonState::Down;
    Redraw();
  }
  dragging_ = true;
}

void TESpeedButton::MoveTo(QPoint at) {
  if (!dragging_) return;
  // While a press is held, the state follows the pointer: Down inside, Up outside. A down button
  // stays Exclusive throughout.
  const TButtonState next =
      down_ ? TButtonState::Exclusive : (rect().contains(at) ? TButtonState::Down : TButtonState::Up);
  if (next != state_) {
    state_ = next;
    Redraw();
  }
}

void TESpeedButton::Release(QPoint at) {
  if (!dragging_) return;
  dragging_ = false;
  const bool within = rect().contains(at);
  // A button outside a group always returns to Up. Clearing inside_ first means that, for a flat
  // button released inside, SetInside(within) below counts as a change: it redraws and calls
  // OnEnter again.
  if (groupIndex_ == 0) {
    state_ = TButtonState::Up;
    inside_ = false;
    if (within) Redraw();
  } else if (within) {
    // Inside a group, a release inside toggles the button through SetDown, which leaves a down
    // button down when AllowAllUp is off.
    SetDown(!down_);
    if (down_) Redraw();
  } else {
    // Released outside, a down group button returns to Exclusive; otherwise it keeps the state
    // that MoveTo left.
    if (down_) state_ = TButtonState::Exclusive;
    Redraw();
  }
  SetInside(within);
  // OnClick runs only for a release inside, and only after the state and redraw are settled.
  if (within && OnClick) OnClick();
}

// Runs the same three steps as a real press, move and release, so group rules and OnClick apply
// just as for the mouse. The default point (2, 2) lies inside any button at least 3 pixels wide
// and high.
void TESpeedButton::Click(QPoint at) {
  Press();
  MoveTo(at);
  Release(at);
}

void TESpeedButton::SetInside(bool inside) {
  // Pointer tracking matters only to flat buttons, whose highlight depends on it. While a press is
  // held, leaving is ignored, so the highlight stays until Release sets it from the release point.
  if (!look_.Flat || !isEnabled() || inside == inside_) return;
  if (!inside && dragging_) return;
  inside_ = inside;
  Redraw();
  if (inside && OnEnter) OnEnter();
  if (!inside && OnExit) OnExit();
}

// Used when the button is enabled again, since SetInside ignored enter and leave events while it
// was disabled.
void TESpeedButton::UpdateInsideFromCursor() { SetInside(rect().contains(mapFromGlobal(QCursor::pos()))); }

void TESpeedButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Press();
}

void TESpeedButton::mouseMoveEvent(QMouseEvent* event) { MoveTo(event->position().toPoint()); }

void TESpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) Release(event->position().toPoint());
}

void TESpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // A double click calls OnDblClick only on a button held down in its group, because down_ is
  // never set outside a group.
  if (down_ && OnDblClick) OnDblClick();
}

void TESpeedButton::enterEvent(QEnterEvent*) { SetInside(true); }

void TESpeedButton::leaveEvent(QEvent*) { SetInside(false); }

void TESpeedButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) {
    // Disabling also ends any press in progress, so a later release does nothing.
    if (!isEnabled()) {
      state_ = TButtonState::Disabled;
      dragging_ = false;
    } else if (state_ == TButtonState::Disabled) {
      // Enabling restores Exclusive for a down group button, and Up for any other.
      state_ = down_ && groupIndex_ != 0 ? TButtonState::Exclusive : TButtonState::Up;
    }
    Redraw();
    if (isEnabled()) UpdateInsideFromCursor();
  }
  QWidget::changeEvent(event);
}
