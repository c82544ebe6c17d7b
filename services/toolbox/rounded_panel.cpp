/*
 * Paints a rounded panel into a picture in two stages. The frame is drawn at k times the panel's
 * size (3 when antialiased), over an enlarged copy of what lies under the panel or over the outer
 * colour, then shrunk back by averaging k x k blocks. The caption is drawn afterwards at normal
 * size straight onto the target. GroupBoxDrop is used by both stages, so the lowered top line and
 * the gap cut for the caption line up.
 */
#include "services/toolbox/rounded_panel.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/vcl/sysutils.h"
#include "services/text/qtext.h"

namespace {
QColor ToQColor(TColor color) {
  // ColorToRGB turns system colours such as clBtnFace into plain RGB before the channels are
  // split.
  const TColor c = ColorToRGB(color);
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The gradient of the panel over `rect` of the picture, one channel step per
// pixel of distance along the gradient's length.
void FillGradient(QImage& image, const QRect& rect, const TRoundedPanelLook& look) {
  const TColor from = ColorToRGB(look.DefaultFrom), to = ColorToRGB(look.DefaultTo);
  QPainter painter(&image);
  if (from == to) {
    painter.fillRect(rect, ToQColor(from));
    return;
  }
  // Length is the distance over which a channel moves from the start colour to the end one; the
  // diagonal forms use the rounded diagonal less the rectangle's left edge, halved for radial.
  const double diagonal = std::round(std::hypot(rect.width(), rect.height()));
  double length = 1;
  switch (look.GradientType) {
    case TRbGradientType::Horizontal: length = rect.width(); break;
    case TRbGradientType::Vertical: length = rect.height(); break;
    case TRbGradientType::FromTopLeft:
    case TRbGradientType::FromTopRight: length = diagonal - rect.left(); break;
    case TRbGradientType::Radial: length = (diagonal - rect.left()) / 2; break;
    case TRbGradientType::DoubleHorz: length = rect.width() / 2; break;
    case TRbGradientType::DoubleVert: length = rect.height() / 2; break;
  }
  length = std::max(1.0, length);
  const int fromRgb[3] = {GetRValue(from), GetGValue(from), GetBValue(from)};
  const int toRgb[3] = {GetRValue(to), GetGValue(to), GetBValue(to)};
  double step[3];
  // The per-pixel change of each channel: 0 to 255 over a length of 100 gives a step of 2.55, so a
  // pixel 40 away gets 102.
  for (int c = 0; c < 3; ++c) step[c] = std::min(255.0, (toRgb[c] - fromRgb[c]) / length);
  for (int y = std::max(0, rect.top()); y <= std::min(image.height() - 1, rect.bottom()); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = std::max(0, rect.left()); x <= std::min(image.width() - 1, rect.right()); ++x) {
      double d = 0;
      switch (look.GradientType) {
        case TRbGradientType::Horizontal: d = x - rect.left(); break;
        case TRbGradientType::Vertical: d = y - rect.top(); break;
        case TRbGradientType::FromTopLeft: d = std::hypot(x - rect.left(), y - rect.top()); break;
        case TRbGradientType::FromTopRight: d = std::hypot(x - rect.right(), y - rect.top()); break;
        case TRbGradientType::Radial: d = std::hypot(x - image.width() / 2, y - image.height() / 2); break;
        // The double forms measure from the centre line, one length in from the edge, so the start
        // colour sits in the middle and the end colour at both edges.
        case TRbGradientType::DoubleHorz: d = std::fabs(x - length - rect.left()); break;
        case TRbGradientType::DoubleVert: d = std::fabs(y - length - rect.top()); break;
      }
      int v[3];
      // Only the low eight bits of each rounded channel are kept.
      for (int c = 0; c < 3; ++c) v[c] = static_cast<int>(std::lround(fromRgb[c] + d * step[c])) & 0xFF;
      line[x] = qRgb(v[0], v[1], v[2]);
    }
  }
}

QFont CaptionFont(const TRoundedPanelLook& look) {
  QFont font(AnsiToQString(look.FontName));
  // Point sizes as the desktop's 96 dots per inch make them.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(look.FontSize * 96.0 / 72.0))));
  font.setBold(look.FontBold);
  return font;
}

// Half the caption's height: how far a group box lowers its top line.
int GroupBoxDrop(const TRoundedPanelLook& look) {
  if (look.CaptionPosition != TRbCaptionPos::GroupBox) return 0;
  return QFontMetrics(CaptionFont(look)).height() / 2;
}

// The frame at k times the panel's size, background and rounded rectangle.
QImage DrawFrame(const TRoundedPanelLook& look, int k, const QImage& under) {
  QImage work(look.Width * k, look.Height * k, QImage::Format_RGB32);
  // A given background is stretched to the working size so that it shows at the corners; without
  // one, the outer colour fills the picture.
  if (!under.isNull()) work = under.scaled(work.size()).convertToFormat(QImage::Format_RGB32);
  else work.fill(ToQColor(look.OuterColor));
  // The pen is one working pixel thinner than the scaled border: border 2 at k 3 gives a 5-pixel
  // pen.
  const int pen = std::max(1, look.BorderWidth * k - 1);
  const int h = pen / 2;
  const int drop = GroupBoxDrop(look) * k;
  // The box is inset by half the pen twice, so the stroke centred on its edge stays inside the
  // picture; a 5-pixel pen spans 2 to 7. The group-box drop lowers only the top.
  const QRectF box(h + pen / 2.0, h + pen / 2.0 + drop, work.width() - 2 * h - pen,
                   work.height() - 2 * h - pen - drop);
  const double radius = look.CornerWidth * k / 2.0;
  QPainterPath outline;
  outline.addRoundedRect(box, radius, radius);
  if (look.Gradient) {
    // The gradient is painted over a copy and drawn back clipped to the rounded outline, so the
    // corners keep the background.
    QImage gradient = work.copy();
    FillGradient(gradient, QRect(h, h, work.width() - 2 * h, work.height() - 2 * h), look);
    QPainter painter(&work);
    painter.setClipPath(outline);
    painter.drawImage(0, 0, gradient);
  }
  QPainter painter(&work);
  painter.setPen(QPen(ToQColor(look.BorderColor), pen));
  // With a gradient only the border is stroked, so the gradient stays visible inside; otherwise
  // the box is filled with Color.
  if (look.Gradient) painter.setBrush(Qt::NoBrush);
  else painter.setBrush(ToQColor(look.Color));
  painter.drawPath(outline);
  return work;
}

// Each pixel the average of its k x k block.
QImage Reduce(const QImage& work, int k, int width, int height) {
  if (k == 1) return work;
  QImage frame(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<QRgb*>(frame.scanLine(y));
    for (int x = 0; x < width; ++x) {
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < k; ++dy) {
        const auto* in = reinterpret_cast<const QRgb*>(work.constScanLine(y * k + dy));
        for (int dx = 0; dx < k; ++dx) {
          const QRgb p = in[x * k + dx];
          sum[0] += qRed(p);
          sum[1] += qGreen(p);
          sum[2] += qBlue(p);
        }
      }
      const int n = k * k;
      // Adding n / 2 rounds the average: with k 3, a channel sum of 1000 over 9 pixels gives 111.
      out[x] = qRgb((sum[0] + n / 2) / n, (sum[1] + n / 2) / n, (sum[2] + n / 2) / n);
    }
  }
  return frame;
}

Qt::Alignment CaptionAlignment(TRbCaptionPos position) {
  switch (position) {
    case TRbCaptionPos::TopLeft: return Qt::AlignTop | Qt::AlignLeft;
    case TRbCaptionPos::TopCenter: return Qt::AlignTop | Qt::AlignHCenter;
    case TRbCaptionPos::TopRight: return Qt::AlignTop | Qt::AlignRight;
    case TRbCaptionPos::MiddleLeft: return Qt::AlignVCenter | Qt::AlignLeft;
    case TRbCaptionPos::MiddleCenter: return Qt::AlignVCenter | Qt::AlignHCenter;
    case TRbCaptionPos::MiddleRight: return Qt::AlignVCenter | Qt::AlignRight;
    case TRbCaptionPos::BottomLeft: return Qt::AlignBottom | Qt::AlignLeft;
    case TRbCaptionPos::BottomCenter: return Qt::AlignBottom | Qt::AlignHCenter;
    case TRbCaptionPos::BottomRight: return Qt::AlignBottom | Qt::AlignRight;
    case TRbCaptionPos::GroupBox: return Qt::AlignTop | Qt::AlignLeft;
  }
  return Qt::AlignTop | Qt::AlignLeft;
}

void DrawCaption(QPainter& painter, const QRect& panel, const TRoundedPanelLook& look) {
  if (!look.ShowCaption || look.Caption.empty()) return;
  // The caption stays inside the border: half its width in at the sides, its full width above and
  // below.
  QRect area = panel.adjusted(look.BorderWidth / 2, look.BorderWidth, -(look.BorderWidth / 2), -look.BorderWidth);
  // Middle-left and middle-right captions reach into the corner rounding: corner 5 and border 2
  // give 1 pixel more.
  const int out = (look.CornerWidth - look.BorderWidth) / 2;
  if (look.CaptionPosition == TRbCaptionPos::MiddleLeft) area.setLeft(area.left() - out);
  if (look.CaptionPosition == TRbCaptionPos::MiddleRight) area.setRight(area.right() + out);
  if (look.CaptionPosition == TRbCaptionPos::MiddleCenter) area.setTop(area.top() - look.BorderWidth);
  painter.setFont(CaptionFont(look));
  const int flags = static_cast<int>(CaptionAlignment(look.CaptionPosition)) | Qt::TextSingleLine;
  QString text;
  if (look.CaptionPosition == TRbCaptionPos::GroupBox) {
    // The band above the lowered frame, then a gap in its top line under the
    // caption, so that the caption reads over the outer colour.
    const int drop = GroupBoxDrop(look);
    // The caption is indented by 5 pixels only when border and corner add up to less than 2.
    area = QRect(panel.left() + (look.BorderWidth + look.CornerWidth < 2 ? 5 : 0), panel.top(), panel.width(),
                 painter.fontMetrics().height());
    // The caption is cut with an ellipsis at the panel's right edge.
    text = painter.fontMetrics().elidedText(AnsiToQString(look.Caption), Qt::ElideRight,
                                            panel.right() + 1 - area.left());
    const QColor outer = ToQColor(look.OuterColor);
    // The band above the lowered frame, and a slot in its top line as wide as the shown text and
    // at most as high as the border or the drop, are painted in the outer colour.
    painter.fillRect(QRect(panel.left(), panel.top(), panel.width(), drop), outer);
    painter.fillRect(QRect(area.left(), panel.top() + drop, painter.fontMetrics().horizontalAdvance(text),
                           std::min(look.BorderWidth, drop)),
                     outer);
  } else {
    text = painter.fontMetrics().elidedText(AnsiToQString(look.Caption), Qt::ElideRight, area.width());
  }
  // Disabled text is drawn twice, the highlight one pixel down and right and then the shadow on
  // top, whatever the shadow option says.
  if (!look.Enabled) {
    painter.setPen(ToQColor(clBtnHighlight));
    painter.drawText(area.translated(1, 1), flags, text);
    painter.setPen(ToQColor(clBtnShadow));
    painter.drawText(area, flags, text);
    return;
  }
  if (look.TextShadow) {
    painter.setPen(ToQColor(look.TextShadowColor));
    painter.drawText(area.translated(1, 1), flags, text);
  }
  painter.setPen(ToQColor(look.FontColor));
  painter.drawText(area, flags, text);
}
}  // namespace

void DrawRoundedPanel(QImage& target, int x, int y, const TRoundedPanelLook& look, const QImage* background) {
  if (target.isNull() || look.Width <= 0 || look.Height <= 0) return;
  // Other formats are converted first so that the painter works on a 32-bit picture; the converted
  // picture replaces the target.
  if (target.format() != QImage::Format_RGB32 && target.format() != QImage::Format_ARGB32 &&
      target.format() != QImage::Format_ARGB32_Premultiplied)
    target = target.convertToFormat(QImage::Format_RGB32);
  const int k = look.Antialiased ? 3 : 1;
  QImage under;
  // Only the panel-sized piece of the background under (x, y) is copied; where the background does
  // not reach, the outer colour remains.
  if (background != nullptr && !background->isNull()) {
    under = QImage(look.Width, look.Height, QImage::Format_RGB32);
    under.fill(ToQColor(look.OuterColor));
    QPainter copy(&under);
    copy.drawImage(-x, -y, *background);
  }
  const QImage frame = Reduce(DrawFrame(look, k, under), k, look.Width, look.Height);
  QPainter painter(&target);
  painter.drawImage(x, y, frame);
  // The caption is drawn after the frame at final size, so the block averaging does not soften it.
  DrawCaption(painter, QRect(x, y, look.Width, look.Height), look);
}

void StyleAsNumberedBullet(TRoundedPanelLook& look, TColor colour, TColor border, TColor font, TColor gradientEnd,
                           int cornerWidth) {
  look.Height = 24;
  look.FontSize = 14;
  look.FontBold = true;
  look.FontName = "Tahoma";
  look.CaptionPosition = TRbCaptionPos::MiddleCenter;
  look.TextShadow = false;
  look.Color = colour;
  look.BorderColor = border;
  look.FontColor = font;
  look.DefaultFrom = colour;
  look.DefaultTo = gradientEnd;
  look.CornerWidth = cornerWidth;
  // A caption such as "12" widens the bullet: corner 10 gives 36 + 5 = 41. A caption that is not a
  // number counts as 0 and gives 32.
  look.Width = StrToIntDef(look.Caption, 0) > 9 ? 36 + cornerWidth / 2 : 32;
  look.Gradient = false;
}
