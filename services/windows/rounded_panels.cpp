/*
 * Free painting routines for title panels and tiled images, and three widgets built on them.
 * TRoundedPanel paints its style over a gradient or flat fill and tracks hover and press.
 * TSchrinkRoundedPanel hosts one TRoundedPanel as a 22-pixel title and collapses to it or expands
 * on presses in that strip. TwiaTile repeats an image over its area with one colour keyed out.
 * Hover and press take effect only when the style has RollOver set.
 */
#include "services/windows/rounded_panels.h"

#include <QEnterEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>

#include "services/toolbox/colour_routines.h"

namespace {

QColor ToQColor(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

constexpr int kTitleHeight = 22;

}  // namespace

// Up to 64 bands one pixel wider than width/n, starting at x = -1, so together they overrun the
// right edge. Example: width 200 gives n 64 and band 4, so 65 bands at -1, 3, ... 255; width 30
// gives 31 bands of 2. Empty for a zero or negative size.
std::vector<QRect> GradientBands(int width, int height) {
  std::vector<QRect> bands;
  const int n = std::min(width, 64);
  if (n <= 0 || height <= 0) return bands;
  const int band = width / n + 1;
  for (int g = 0; g <= n; ++g) bands.emplace_back(-1 + g * band, -1, band, height + 1);
  return bands;
}

TColor BorderColorInEffect(const TRoundedPanelStyle& style, const TRoundedPanelState& state) {
  // Hover lightens the border by 32 only with RollOver; the gradient, built from this colour,
  // lightens with it.
  if (style.RollOver && state.MouseInControl) return LightenColorBy(style.BorderColor, 32);
  return style.BorderColor;
}

// Repeats the horizontal layout of PaintRoundedPanel so callers know where the caption begins.
// Example: a 9-wide state glyph and a 16-wide glyph give -1 + 19 + 21 = 39.
int RoundedPanelCaptionLeft(const TRoundedPanelStyle& style) {
  int left = -1;
  const QImage& stateGlyph = style.UpDown == TUpDown::udDown ? style.GlyphUp : style.GlyphDown;
  left += stateGlyph.width() + 10;
  if (style.Glyph.width() > 1) left += style.Glyph.width() + 5;
  return left;
}

void PaintRoundedPanel(QPainter& painter, QSize size, const TRoundedPanelStyle& style,
                       const TRoundedPanelState& state) {
  const int w = size.width(), h = size.height();
  const QRect area(-1, -1, w + 1, h + 1);
  const TColor border = BorderColorInEffect(style, state);
  if (style.Gradient) {
    // Bands go from the border darkened by 64, lightened by each band's index from left to right.
    const TColor base = DarkenColorBy(border, 64);
    int g = 0;
    for (const QRect& band : GradientBands(w, h)) painter.fillRect(band, ToQColor(LightenColorBy(base, g++)));
  } else {
    painter.fillRect(area, ToQColor(style.Color));
  }

  // Glyphs sit one pixel lower normally and two while pressed; the caption moves down one pixel
  // while pressed.
  const int offset = state.Pressed ? 2 : 1;
  int left = area.left();
  // udDown shows GlyphUp, and any other state shows GlyphDown.
  const QImage& stateGlyph = style.UpDown == TUpDown::udDown ? style.GlyphUp : style.GlyphDown;
  if (!stateGlyph.isNull())
    painter.drawImage(QPoint(left + 5, (h - stateGlyph.height()) / 2 + offset), stateGlyph);
  // A missing state glyph has width 0, so the caption still starts 10 pixels further right.
  left += stateGlyph.width() + 10;
  if (!style.Glyph.isNull()) painter.drawImage(QPoint(left, (h - style.Glyph.height()) / 2 + offset), style.Glyph);
  if (style.Glyph.width() > 1) left += style.Glyph.width() + 5;

  if (!style.Caption.isEmpty()) {
    const QFontMetrics metrics(painter.font());
    // The band is one capital W high, vertically centred, and runs from left to the panel's right
    // edge (area.right() + 1 is w).
    const int bandHeight = metrics.boundingRect(QLatin1Char('W')).height();
    QRect band(left, (h - bandHeight) / 2 + (state.Pressed ? 1 : 0), area.right() + 1 - left, bandHeight);
    painter.setPen(ToQColor(style.FontColor));
    painter.drawText(band, int(style.Alignment | Qt::AlignVCenter | Qt::TextExpandTabs | Qt::TextDontClip),
                     style.Caption);
  }

  // With no border colour, neither the frame nor the corners are drawn.
  if (style.BorderColor == clNone) return;
  // While pressed the border takes the panel's colour, so that it is not seen.
  const QColor fill = ToQColor(style.Color);
  const QColor line = state.Pressed ? fill : ToQColor(border);
  painter.setBrush(Qt::NoBrush);
  // Two rectangles from (0,0): the outer one, to (w-1,h-1), in the panel colour, and the inner
  // one, to (w-3,h-3), in the border colour.
  painter.setPen(fill);
  painter.drawRect(0, 0, w - 1, h - 1);
  painter.setPen(line);
  painter.drawRect(0, 0, w - 3, h - 3);
  auto dot = [&painter](int x, int y, const QColor& colour) {
    painter.setPen(colour);
    painter.drawPoint(x, y);
  };
  // Each rounded corner repaints three corner pixels in the panel colour and sets the diagonal
  // pixel in the border colour, cutting the corner off.
  if (style.Rounded & rpLeftTop) {
    dot(0, 0, fill), dot(1, 0, fill), dot(0, 1, fill), dot(1, 1, line);
  }
  if (style.Rounded & rpRightTop) {
    dot(w - 3, 0, fill), dot(w - 4, 0, fill), dot(w - 3, 1, fill), dot(w - 4, 1, line);
  }
  if (style.Rounded & rpLeftBottom) {
    dot(0, h - 3, fill), dot(0, h - 4, fill), dot(1, h - 3, fill), dot(1, h - 4, line);
  }
  if (style.Rounded & rpRightBottom) {
    dot(w - 4, h - 3, fill), dot(w - 3, h - 4, fill), dot(w - 3, h - 3, fill), dot(w - 4, h - 4, line);
  }
}

TColor ImageTransparentColor(const QImage& image) {
  // The bottom-left pixel's RGB with alpha dropped; 0 for a null image.
  if (image.isNull()) return 0;
  const QRgb p = image.pixel(0, image.height() - 1);
  return RGB(qRed(p), qGreen(p), qBlue(p));
}

int TileImage(QPainter& painter, QSize size, const QImage& image, bool transparent, TColor tranColor) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return 0;
  // Pixels whose RGB equals the key, compared with alpha forced opaque, become fully transparent.
  QImage tile = image.convertToFormat(QImage::Format_ARGB32);
  if (transparent) {
    const QRgb key = qRgb(GetRValue(tranColor), GetGValue(tranColor), GetBValue(tranColor));
    for (int y = 0; y < tile.height(); ++y) {
      auto* row = reinterpret_cast<QRgb*>(tile.scanLine(y));
      for (int x = 0; x < tile.width(); ++x)
        if ((row[x] | 0xFF000000u) == key) row[x] = 0;
    }
  }
  int drawn = 0;
  painter.save();
  painter.setClipRect(QRect(QPoint(0, 0), size));
  // Tiles from (0,0) in steps of the tile size, clipped to the area. Example: 64x64 with a 30x20
  // tile draws 3 x 4 = 12 tiles; the count is returned.
  for (int y = 0; y < size.height(); y += tile.height())
    for (int x = 0; x < size.width(); x += tile.width()) {
      painter.drawImage(QPoint(x, y), tile);
      ++drawn;
    }
  // save and restore keep the clip inside this call.
  painter.restore();
  return drawn;
}

TRoundedPanel::TRoundedPanel(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TRoundedPanel::SetStyle(const TRoundedPanelStyle& style) {
  style_ = style;
  update();
}

void TRoundedPanel::SetCaption(const QString& caption) {
  style_.Caption = caption;
  update();
}

void TRoundedPanel::SetUpDown(TUpDown upDown) {
  style_.UpDown = upDown;
  update();
}

// An OnPaint handler can clear go_on to skip the default painting.
void TRoundedPanel::Render(QPainter& painter) {
  bool go_on = true;
  if (OnPaint) OnPaint(go_on);
  if (!go_on) return;
  painter.setFont(font());
  PaintRoundedPanel(painter, size(), style_, state_);
}

QImage TRoundedPanel::Picture() {
  // A transparent ARGB canvas, so a cancelled paint gives a fully transparent picture.
  QImage image(size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  Render(painter);
  return image;
}

void TRoundedPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Render(painter);
}

void TRoundedPanel::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  // A press is marked only with RollOver; any left release clears it.
  if (event->button() == Qt::LeftButton && style_.RollOver) {
    state_.Pressed = true;
    update();
  }
}

void TRoundedPanel::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  state_.Pressed = false;
  update();
  // A click counts only when the release lands inside the panel, so dragging out cancels it.
  if (rect().contains(event->position().toPoint()) && OnClick) OnClick();
}

void TRoundedPanel::enterEvent(QEnterEvent*) {
  if (!style_.RollOver) return;
  state_.MouseInControl = true;
  update();
}

void TRoundedPanel::leaveEvent(QEvent*) {
  if (!style_.RollOver) return;
  state_.MouseInControl = false;
  update();
}

TSchrinkRoundedPanel::TSchrinkRoundedPanel(QWidget* parent) : QWidget(parent), title_(new TRoundedPanel(this)) {
  // Default size 169x81. The title's colour is the parent's window colour, or clBtnFace without a
  // parent.
  resize(169, 81);
  TRoundedPanelStyle style;
  style.Gradient = true;
  style.RollOver = true;
  style.Color = parent != nullptr ? RGB(parent->palette().window().color().red(),
                                        parent->palette().window().color().green(),
                                        parent->palette().window().color().blue())
                                  : clBtnFace;
  title_->SetStyle(style);
  title_->setGeometry(0, 0, width(), kTitleHeight);
  // The title's clicks come to the panel: it decides what a press means.
  title_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSchrinkRoundedPanel::SetButtonCaption(const QString& caption) {
  // The same caption is not set again, avoiding a needless repaint.
  if (caption == title_->Style().Caption) return;
  title_->SetCaption(caption);
}

void TSchrinkRoundedPanel::SetButtonFont(const QFont& font) {
  title_->setFont(font);
  title_->update();
}

void TSchrinkRoundedPanel::SetButtonColor(TColor colour) {
  TRoundedPanelStyle style = title_->Style();
  style.Color = colour;
  title_->SetStyle(style);
}

void TSchrinkRoundedPanel::SetButtonBorderColor(TColor colour) {
  TRoundedPanelStyle style = title_->Style();
  style.BorderColor = colour;
  title_->SetStyle(style);
}

// Collapsing saves the current height in trueHeight_ and shrinks to the title height plus 2 (81
// becomes 24); expanding restores the saved height.
void TSchrinkRoundedPanel::SetExpand(bool expand) {
  if (expand == expand_) return;
  expand_ = expand;
  // The height changes at once: waiting for pending events here would let a
  // second click run inside the first.
  if (expand) {
    title_->SetUpDown(TUpDown::udUp);
    resize(width(), trueHeight_);
  } else {
    title_->SetUpDown(TUpDown::udDown);
    trueHeight_ = height();
    resize(width(), title_->height() + 2);
  }
  // OnExpand runs after the resize, so the handler sees the new height.
  if (OnExpand) OnExpand();
}

// Only presses in the title strip count. A collapsed panel expands; an expanded one collapses if
// collapsable_, otherwise it reports OnClick.
void TSchrinkRoundedPanel::PressAt(int y) {
  if (y >= title_->height()) return;
  if (!expand_) {
    SetExpand(true);
  } else if (collapsable_) {
    SetExpand(false);
  } else if (OnClick) {
    OnClick();
  }
}

void TSchrinkRoundedPanel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PressAt(event->position().toPoint().y());
  QWidget::mousePressEvent(event);
}

void TSchrinkRoundedPanel::resizeEvent(QResizeEvent* event) {
  // The title follows the panel's width but keeps its fixed height.
  title_->setGeometry(0, 0, width(), kTitleHeight);
  QWidget::resizeEvent(event);
}

TwiaTile::TwiaTile(QWidget* parent) : QWidget(parent) { resize(64, 64); }

void TwiaTile::SetImage(const QImage& image) {
  image_ = image;
  // The key colour is taken again from each new image's bottom-left pixel.
  tranColor_ = ImageTransparentColor(image_);
  update();
}

void TwiaTile::SetTransparent(bool transparent) {
  // Setting the same value again changes nothing and does not repaint.
  if (transparent == transparent_) return;
  transparent_ = transparent;
  tranColor_ = ImageTransparentColor(image_);
  update();
}

void TwiaTile::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TileImage(painter, size(), image_, transparent_, tranColor_);
}
