/*
 * Drawing on a 32-bit QImage surface: a TCanvas holds a pointer to its surface and draws with its
 * Pen, Brush and Font, and a TBitmap owns an image and a canvas pointed at that image. Every
 * drawing method first calls Need, so a canvas without a surface throws instead of drawing; Pixel
 * answers -1 instead. One-pixel lines, focus frames, flood fills and single pixels are written
 * straight into scan lines, so pen raster modes apply pixel by pixel. Shapes, wide lines, text and
 * image copies go through a QPainter with antialiasing off and Qt raster operations standing for
 * the pen or copy mode. Colours cross between TColor and QRgb through QRgbOf and ColorOfQRgb.
 */
#include "platform/vcl/canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstring>
#include <vector>

#include "services/text/encoding.h"

namespace {

// Shape kinds; Shape compares kind >= kShapeArc, so Arc, Chord and Pie must stay last, as the
// kinds that read x3..y4 as radial points.
constexpr int kShapeRectangle = 0, kShapeEllipse = 1, kShapeRoundRect = 2, kShapeArc = 3, kShapeChord = 4,
              kShapePie = 5;

// Canvas texts go through AnsiToUtf8 before QString reads them as UTF-8.
QString ToQ(const std::string& text) { return QString::fromUtf8(AnsiToUtf8(text)); }

// The raster operation of a pen mode on one pixel (the pen's colour `s`, the
// surface's `d`), as the drawing interface's binary raster operations do.
unsigned Rop(int mode, unsigned s, unsigned d) {
  // The result may carry bits above 24 from "~", so callers mask it with 0xFFFFFF. Example with
  // pmXor: s 0xFF0000 and d 0x00FF00 give 0xFFFF00, and a second pass gives back 0x00FF00. pmCopy
  // and any unknown mode fall to the default and return the pen colour.
  switch (mode) {
    case pmBlack: return 0;
    case pmWhite: return 0xFFFFFF;
    case pmNop: return d;
    case pmNot: return ~d;
    case pmNotCopy: return ~s;
    case pmMergePenNot: return s | ~d;
    case pmMaskPenNot: return s & ~d;
    case pmMergeNotPen: return ~s | d;
    case pmMaskNotPen: return ~s & d;
    case pmMerge: return s | d;
    case pmNotMerge: return ~(s | d);
    case pmMask: return s & d;
    case pmNotMask: return ~(s & d);
    case pmXor: return s ^ d;
    case pmNotXor: return ~(s ^ d);
    default: return s;
  }
}

// The painter's counterpart of Rop for shapes and wide lines. pmBlack, pmWhite and pmCopy fall to
// a plain source copy, because PreparePen gives black and white as the pen colour instead.
QPainter::CompositionMode CompositionOf(int mode) {
  switch (mode) {
    case pmNot: return QPainter::RasterOp_NotDestination;
    case pmNotCopy: return QPainter::RasterOp_NotSource;
    case pmMergePenNot: return QPainter::RasterOp_SourceOrNotDestination;
    case pmMaskPenNot: return QPainter::RasterOp_SourceAndNotDestination;
    case pmMergeNotPen: return QPainter::RasterOp_NotSourceOrDestination;
    case pmMaskNotPen: return QPainter::RasterOp_NotSourceAndDestination;
    case pmMerge: return QPainter::RasterOp_SourceOrDestination;
    case pmNotMerge: return QPainter::RasterOp_NotSourceAndNotDestination;
    case pmMask: return QPainter::RasterOp_SourceAndDestination;
    case pmNotMask: return QPainter::RasterOp_NotSourceOrNotDestination;
    case pmXor: return QPainter::RasterOp_SourceXorDestination;
    case pmNotXor: return QPainter::RasterOp_NotSourceXorDestination;
    default: return QPainter::CompositionMode_Source;
  }
}

// bsSolid and any unknown style fill solid.
Qt::BrushStyle QtBrushStyle(int style) {
  switch (style) {
    case bsClear: return Qt::NoBrush;
    case bsHorizontal: return Qt::HorPattern;
    case bsVertical: return Qt::VerPattern;
    case bsFDiagonal: return Qt::FDiagPattern;
    case bsBDiagonal: return Qt::BDiagPattern;
    case bsCross: return Qt::CrossPattern;
    case bsDiagCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
  }
}

// psSolid and any other style draw a solid line.
Qt::PenStyle QtPenStyle(int style) {
  switch (style) {
    case psDash: return Qt::DashLine;
    case psDot: return Qt::DotLine;
    case psDashDot: return Qt::DashDotLine;
    case psDashDotDot: return Qt::DashDotDotLine;
    case psClear: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Degrees (counter-clockwise from three o'clock, y growing downwards on the
// surface) of a radial point seen from the centre of a box.
double AngleOf(double cx, double cy, int x, int y) {
  // A point at the centre has no direction, so it gets 0. y is flipped (cy - y) so that angles
  // grow counter-clockwise. Example: centre (50, 50) and point (50, 0) give atan2(50, 0) = 90
  // degrees, twelve o'clock.
  if (x == cx && y == cy) return 0;
  return std::atan2(cy - y, x - cx) * 180.0 / M_PI;
}

}  // namespace

// ---------------------------------------------------------------- colours and sizes
unsigned QRgbOf(TColor colour) {
  // A negative TColor is a system colour whose low byte is the index; ColorToRGB resolves it
  // first. The result is an opaque 0xAARRGGBB word: a colour whose GetRValue, GetGValue and
  // GetBValue are 1, 2 and 3 gives 0xFF010203.
  if (colour < 0) colour = ColorToRGB(clSystemColor | (static_cast<std::uint32_t>(colour) & 0xFFu));
  return 0xFF000000u | (static_cast<unsigned>(GetRValue(colour)) << 16) |
         (static_cast<unsigned>(GetGValue(colour)) << 8) | static_cast<unsigned>(GetBValue(colour));
}

// The inverse of QRgbOf; the alpha byte is dropped.
TColor ColorOfQRgb(unsigned rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// long long keeps width * height from overflowing an int before it is compared with the pixel
// limit. Negative sizes throw as well, so SetSize and SetImage never reach Qt with them.
void CheckBitmapSize(long long width, long long height) {
  if (width < 0 || height < 0) throw EGraphicsError("Taille d'image négative");
  if (width > kMaxBitmapSide || height > kMaxBitmapSide || width * height > kMaxBitmapPixels)
    throw EGraphicsError("Image trop grande (" + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels ; au plus " + std::to_string(kMaxBitmapSide) + " de côté et 64 M pixels)");
}

// ---------------------------------------------------------------- font
int TCanvasFont::Height() const { return -static_cast<int>(std::lround(Size * PixelsPerInch / 72.0)); }

// Both signs give the same size. Example: -16 at 96 pixels per inch gives 16 * 72 / 96 = 12
// points. A PixelsPerInch of zero or below is taken as 96 so the division cannot fail.
void TCanvasFont::SetHeight(int height) {
  // A negative height is the character height, a positive one the cell
  // height; both give the size in points.
  const int pixels = height < 0 ? -height : height;
  Size = static_cast<int>(std::lround(pixels * 72.0 / (PixelsPerInch > 0 ? PixelsPerInch : 96)));
}

// The pixel size comes back from Height: 12 points at 96 pixels per inch give 16 pixels. It is
// clamped to 1 because setPixelSize needs a positive size. Antialiasing is off and hinting full so
// glyphs land on whole pixels, like the rest of the canvas.
QFont TCanvasFont::ToQFont() const {
  QFont f(ToQ(Name));
  const int px = -Height();
  f.setPixelSize(px > 0 ? px : 1);
  f.setBold(Bold);
  f.setItalic(Italic);
  f.setUnderline(Underline);
  f.setStrikeOut(StrikeOut);
  f.setStyleStrategy(QFont::NoAntialias);
  f.setHintingPreference(QFont::PreferFullHinting);
  return f;
}

// ---------------------------------------------------------------- brush
TCanvasBrush::TCanvasBrush() = default;
TCanvasBrush::~TCanvasBrush() = default;
// The copy goes through SetBitmap, so each brush owns its own copy of the pattern bitmap.
TCanvasBrush::TCanvasBrush(const TCanvasBrush& other) : Color(other.Color), Style(other.Style) {
  SetBitmap(other.Bitmap.get());
}
TCanvasBrush& TCanvasBrush::operator=(const TCanvasBrush& other) {
  // Without this guard, Color and Style would be copied onto themselves for nothing; SetBitmap
  // would return early anyway.
  if (this == &other) return *this;
  Color = other.Color;
  Style = other.Style;
  SetBitmap(other.Bitmap.get());
  return *this;
}
void TCanvasBrush::SetBitmap(const TBitmap* bitmap) {
  // Passing the brush's own bitmap back would otherwise copy an object while it is being replaced.
  if (bitmap == Bitmap.get()) return;
  // The brush copies the bitmap instead of pointing at the caller's, so later changes to that
  // bitmap do not reach the brush. nullptr clears the pattern.
  Bitmap = bitmap != nullptr ? std::make_unique<TBitmap>(*bitmap) : nullptr;
}

// ---------------------------------------------------------------- canvas
QImage& TCanvas::Need() const {
  // The one gate that drawing methods share: a canvas with no surface throws here rather than
  // drawing nowhere.
  if (surface_ == nullptr) throw EGraphicsError("Le canevas n'a pas de surface de dessin");
  return *surface_;
}

void TCanvas::PrepareFill(QPainter& p) const {
  // A non-empty pattern bitmap wins over Brush.Color and Brush.Style.
  if (Brush.Bitmap != nullptr && !Brush.Bitmap->Empty()) {
    p.setBrush(QBrush(Brush.Bitmap->Image()));
  } else {
    QBrush b(QColor::fromRgb(QRgbOf(Brush.Color)), QtBrushStyle(Brush.Style));
    p.setBrush(b);
    // Hatches are drawn over the background colour unless it is transparent.
    if (Brush.Style > bsClear && !TransparentBackground) {
      p.setBackgroundMode(Qt::OpaqueMode);
      p.setBackground(QColor::fromRgb(QRgbOf(BackgroundColor)));
    }
  }
}

bool TCanvas::PreparePen(QPainter& p) const {
  // Returns whether an outline will be drawn; Shape uses the answer for its inset and its
  // rectangle fill.
  if (Pen.Style == psClear || Pen.Mode == pmNop) {
    p.setPen(Qt::NoPen);
    return false;
  }
  // pmBlack and pmWhite draw in a fixed colour whatever Pen.Color is, because CompositionOf gives
  // them a plain source copy.
  TColor colour = Pen.Mode == pmBlack ? clBlack : Pen.Mode == pmWhite ? clWhite : Pen.Color;
  QPen pen(QColor::fromRgb(QRgbOf(colour)));
  pen.setStyle(QtPenStyle(Pen.Style));
  pen.setWidth(Pen.Width <= 1 ? 0 : Pen.Width);  // 0: the one-pixel cosmetic pen
  // Flat caps and mitre joins keep wide outlines inside the corners of a box instead of rounding
  // past them.
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  p.setPen(pen);
  return true;
}

// One-pixel line from (x0, y0) towards (x1, y1), its last point left out.
void TCanvas::PlotLine(int x0, int y0, int x1, int y1) {
  // Bresenham's line. Example from (0, 0) to (3, 1): dx 3, dy -1, err 2; the pixels plotted are
  // (0, 0), (1, 0) and (2, 1), and the loop stops on reaching (3, 1) without plotting it.
  QImage& img = Need();
  const int w = img.width(), h = img.height();
  // The pen colour is cut to 24 bits because Rop works on RGB; 585 adds the opaque alpha back.
  const unsigned src = QRgbOf(Pen.Color) & 0xFFFFFF;
  const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  // Dashes follow the drawing interface's cosmetic pen patterns.
  static const char* const patterns[] = {"1", "111111111111111111000000", "111000", "111111111111000111000",
                                         "1111111111110001110001110000"};
  // Each character of a pattern is one pixel, '1' drawn and '0' skipped. Any style outside
  // psSolid..psDashDotDot draws solid.
  const char* pattern = Pen.Style >= psSolid && Pen.Style <= psDashDotDot ? patterns[Pen.Style] : patterns[0];
  const std::size_t period = std::strlen(pattern);
  std::size_t step = 0;
  // step also counts pixels off the surface, so the dashes keep their phase across a clipped
  // stretch.
  while (!(x0 == x1 && y0 == y1)) {
    if (x0 >= 0 && y0 >= 0 && x0 < w && y0 < h && pattern[step % period] == '1') {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y0));
      line[x0] = 0xFF000000u | (Rop(Pen.Mode, src, line[x0] & 0xFFFFFF) & 0xFFFFFF);
    }
    ++step;
    const int e2 = 2 * err;
    // Both tests use the same e2, so a diagonal step moves x and y together.
    if (e2 >= dy) err += dy, x0 += sx;
    if (e2 <= dx) err += dx, y0 += sy;
  }
}

void TCanvas::LineTo(int x, int y) {
  QImage& img = Need();
  if (Pen.Style != psClear && Pen.Mode != pmNop) {
    // A one-pixel pen goes through PlotLine so the raster mode applies exactly per pixel and the
    // end point is left out. Wider pens go through the painter with round caps.
    if (Pen.Width <= 1) {
      PlotLine(PenX, PenY, x, y);
    } else {
      QPainter p(&img);
      p.setRenderHint(QPainter::Antialiasing, false);
      p.setCompositionMode(CompositionOf(Pen.Mode));
      PreparePen(p);
      QPen pen = p.pen();
      pen.setCapStyle(Qt::RoundCap);
      p.setPen(pen);
      p.drawLine(PenX, PenY, x, y);
    }
  }
  // The pen position moves even when nothing is drawn, for a clear pen or pmNop.
  PenX = x;
  PenY = y;
}

void TCanvas::Shape(int kind, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  QImage& img = Need();
  // Corners given in either order are normalised; an empty box (620) draws nothing.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // The box's right and bottom edges are left out.
  const int w = x2 - x1, h = y2 - y1;
  if (w <= 0 || h <= 0) return;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setCompositionMode(CompositionOf(Pen.Mode));
  const bool pen = PreparePen(p);
  // An arc is an open curve, so it never fills.
  if (kind == kShapeArc) {
    p.setBrush(Qt::NoBrush);
  } else {
    PrepareFill(p);
  }
  // A one-pixel pen outlines the box's last inner pixels; a wider one
  // stays inside the box (its width centred on an edge one width/2 in).
  const int inset = pen && Pen.Width > 1 ? Pen.Width / 2 : 0;
  // One less than the box, because a stroked QRect covers one pixel more than its size. Example:
  // the box (0, 0)-(10, 10) becomes QRect(0, 0, 9, 9), whose one-pixel outline covers pixels 0..9.
  const QRect box(x1 + inset, y1 + inset, w - 1 - 2 * inset, h - 1 - 2 * inset);
  if (!pen && kind != kShapeArc) {
    // No outline: the fill covers the whole box but its edges.
    p.setPen(Qt::NoPen);
  }
  const double cx = x1 + w / 2.0, cy = y1 + h / 2.0;
  double start = 0, span = 360;
  // The span always runs counter-clockwise from the start point to the end point; equal points
  // give a full circle. Example: start 90 and end 0 give -90, then 270.
  if (kind >= kShapeArc) {
    start = AngleOf(cx, cy, x3, y3);
    double end = AngleOf(cx, cy, x4, y4);
    span = end - start;
    while (span <= 0) span += 360;
  }
  // Qt takes angles in sixteenths of a degree: 90 degrees becomes 1440.
  const int a = static_cast<int>(std::lround(start * 16)), s = static_cast<int>(std::lround(span * 16));
  switch (kind) {
    case kShapeRectangle:
      // Without an outline the fill covers the whole w x h box rather than the shrunken one.
      if (pen) p.drawRect(box);
      else p.fillRect(QRect(x1, y1, w, h), p.brush());
      break;
    case kShapeEllipse: p.drawEllipse(box); break;
    // x3 and y3 are the width and height of the corner ellipse; Qt wants radii, hence the halves.
    case kShapeRoundRect: p.drawRoundedRect(box, x3 / 2.0, y3 / 2.0); break;
    case kShapeArc: p.drawArc(box, a, s); break;
    case kShapeChord: p.drawChord(box, a, s); break;
    default: p.drawPie(box, a, s); break;
  }
}

// Arguments a shape does not read are passed as zero; only Arc, Chord and Pie read x3..y4 as
// radial points.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) { Shape(kShapeRectangle, x1, y1, x2, y2, 0, 0, 0, 0); }
void TCanvas::Ellipse(int x1, int y1, int x2, int y2) { Shape(kShapeEllipse, x1, y1, x2, y2, 0, 0, 0, 0); }
void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  Shape(kShapeRoundRect, x1, y1, x2, y2, x3, y3, 0, 0);
}
void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Shape(kShapeArc, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Shape(kShapeChord, x1, y1, x2, y2, x3, y3, x4, y4);
}
void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Shape(kShapePie, x1, y1, x2, y2, x3, y3, x4, y4);
}

void TCanvas::FillRect(int x1, int y1, int x2, int y2) {
  QImage& img = Need();
  // Corners are not swapped here, unlike in FrameRect: reversed corners draw nothing. The right
  // and bottom edges are left out, and the pen mode plays no part.
  if (x2 <= x1 || y2 <= y1) return;
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  PrepareFill(p);
  p.setPen(Qt::NoPen);
  p.drawRect(QRect(x1, y1, x2 - x1, y2 - y1));
}

// A one-pixel frame in the brush colour on the box's inner pixels. Example: (0, 0)-(4, 3) paints
// row 0 and row 2 across x 0..3, and columns 0 and 3 across y 0..2.
void TCanvas::FrameRect(int x1, int y1, int x2, int y2) {
  QImage& img = Need();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  QPainter p(&img);
  const QColor c = QColor::fromRgb(QRgbOf(Brush.Color));
  p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
  p.fillRect(QRect(x1, y2 - 1, x2 - x1, 1), c);
  p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
  p.fillRect(QRect(x2 - 1, y1, 1, y2 - y1), c);
}

void TCanvas::DrawFocusRect(int x1, int y1, int x2, int y2) {
  QImage& img = Need();
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  // Every other pixel of the frame inverted: drawn twice, it is gone.
  auto flip = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    line[x] = 0xFF000000u | (~line[x] & 0xFFFFFF);
  };
  for (int x = x1; x < x2; ++x) {
    // The parity of x + y gives a pattern tied to the surface, the same wherever the frame lies.
    // The y2 - 1 > y1 test stops a one-row frame from flipping its row twice and undoing itself.
    if ((x + y1) % 2 == 0) flip(x, y1);
    if (y2 - 1 > y1 && (x + y2 - 1) % 2 == 0) flip(x, y2 - 1);
  }
  // The side columns skip the top and bottom rows, which the loop above already flipped.
  for (int y = y1 + 1; y < y2 - 1; ++y) {
    if ((x1 + y) % 2 == 0) flip(x1, y);
    if (x2 - 1 > x1 && (x2 - 1 + y) % 2 == 0) flip(x2 - 1, y);
  }
}

// Scan-line fill: each popped seed grows into a horizontal run, the run is painted, and one seed
// is pushed for each stretch of pixels still inside on the rows above and below.
void TCanvas::FloodFill(int x, int y, TColor colour, int style) {
  QImage& img = Need();
  const int w = img.width(), h = img.height();
  if (x < 0 || y < 0 || x >= w || y >= h) return;
  const QRgb target = QRgbOf(colour) & 0xFFFFFF;
  const QRgb fill = QRgbOf(Brush.Color) & 0xFFFFFF;
  auto at = [&](int px, int py) { return reinterpret_cast<QRgb*>(img.scanLine(py))[px] & 0xFFFFFF; };
  // By surface: the region of the given colour; by border: everything up to
  // the given colour.
  auto inside = [&](QRgb c) { return style == fsSurface ? c == target : c != target; };
  // A start pixel outside the region leaves the surface unchanged.
  if (!inside(at(x, y))) return;
  // seen is what ends the fill when the fill colour still counts as inside, as when it equals the
  // target in surface mode; without it the same runs would be pushed for ever. It takes one entry
  // per pixel of the surface.
  std::vector<bool> seen(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), false);
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    int left = sx;
    while (left > 0 && !seen[static_cast<std::size_t>(sy) * w + left - 1] && inside(at(left - 1, sy))) --left;
    int right = sx;
    while (right + 1 < w && !seen[static_cast<std::size_t>(sy) * w + right + 1] && inside(at(right + 1, sy))) ++right;
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(sy));
    for (int px = left; px <= right; ++px) {
      seen[static_cast<std::size_t>(sy) * w + px] = true;
      line[px] = 0xFF000000u | fill;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= h) continue;
      for (int px = left; px <= right; ++px)
        if (!seen[static_cast<std::size_t>(ny) * w + px] && inside(at(px, ny))) {
          stack.emplace_back(px, ny);
          // Skip the rest of this run: its fill will reach it.
          while (px + 1 <= right && !seen[static_cast<std::size_t>(ny) * w + px + 1] && inside(at(px + 1, ny))) ++px;
        }
    }
  }
}

// y is the top of the text cell; the baseline sits at y plus the ascent. The cell is one font
// height tall and as wide as the text's advance. The pen position moves to the end of the text.
void TCanvas::TextOut(int x, int y, const std::string& text) {
  QImage& img = Need();
  const QFont font = Font.ToQFont();
  const QFontMetrics m(font);
  const QString q = ToQ(text);
  const int width = m.horizontalAdvance(q);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // The text cell is filled with the brush unless the brush is clear.
  if (Brush.Style != bsClear) p.fillRect(QRect(x, y, width, m.height()), QColor::fromRgb(QRgbOf(Brush.Color)));
  p.setFont(font);
  p.setPen(QColor::fromRgb(QRgbOf(Font.Color)));
  p.drawText(x, y + m.ascent(), q);
  PenX = x + width;
  PenY = y;
}

// The text starts at (x, y), which may lie outside the rectangle; only what falls inside is drawn.
// The brush fills the whole rectangle, not just the text cell.
void TCanvas::TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::string& text) {
  QImage& img = Need();
  if (x2 <= x1 || y2 <= y1) return;
  const QFont font = Font.ToQFont();
  const QFontMetrics m(font);
  QPainter p(&img);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setClipRect(QRect(x1, y1, x2 - x1, y2 - y1));
  if (Brush.Style != bsClear) p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), QColor::fromRgb(QRgbOf(Brush.Color)));
  p.setFont(font);
  p.setPen(QColor::fromRgb(QRgbOf(Font.Color)));
  p.drawText(x, y + m.ascent(), ToQ(text));
}

int TCanvas::TextWidth(const std::string& text) const {
  return QFontMetrics(Font.ToQFont()).horizontalAdvance(ToQ(text));
}

// The font's line height, the same for any text.
int TCanvas::TextHeight(const std::string& text) const {
  (void)text;
  return QFontMetrics(Font.ToQFont()).height();
}

TColor TCanvas::Pixel(int x, int y) const {
  // Unlike the drawing methods, a missing surface or a point outside gives -1 rather than an
  // exception.
  if (surface_ == nullptr || x < 0 || y < 0 || x >= surface_->width() || y >= surface_->height()) return -1;
  return ColorOfQRgb(reinterpret_cast<const QRgb*>(surface_->constScanLine(y))[x]);
}

void TCanvas::SetPixel(int x, int y, TColor colour) {
  QImage& img = Need();
  if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return;
  // Writes the opaque colour as it is, with no pen mode applied.
  reinterpret_cast<QRgb*>(img.scanLine(y))[x] = QRgbOf(colour);
}

void TCanvas::Draw(int x, int y, const QImage& picture) {
  QImage& img = Need();
  if (picture.isNull()) return;
  QPainter p(&img);
  p.drawImage(x, y, picture);
}

void TCanvas::StretchDraw(int x1, int y1, int x2, int y2, const QImage& picture) {
  QImage& img = Need();
  if (picture.isNull() || x2 <= x1 || y2 <= y1) return;
  QPainter p(&img);
  // Nearest-neighbour scaling keeps pixel edges hard.
  p.setRenderHint(QPainter::SmoothPixmapTransform, false);
  p.drawImage(QRect(x1, y1, x2 - x1, y2 - y1), picture);
}

void TCanvas::CopyRect(int x1, int y1, int x2, int y2, const QImage& source, int sx1, int sy1, int sx2, int sy2) {
  QImage& img = Need();
  if (source.isNull() || x2 == x1 || y2 == y1 || sx2 == sx1 || sy2 == sy1) return;
  // Reversed source or destination corners are normalised, so the copy is never mirrored.
  const QImage part = source.copy(QRect(std::min(sx1, sx2), std::min(sy1, sy2), std::abs(sx2 - sx1), std::abs(sy2 - sy1)));
  QPainter p(&img);
  switch (CopyMode) {
    case cmSrcInvert: p.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    case cmSrcAnd: p.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case cmSrcPaint: p.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case cmNotSrcCopy: p.setCompositionMode(QPainter::RasterOp_NotSource); break;
    case cmDstInvert: p.setCompositionMode(QPainter::RasterOp_NotDestination); break;
    default: break;
  }
  p.drawImage(QRect(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1)), part);
}

void TCanvas::BrushCopy(int x1, int y1, int x2, int y2, const QImage& source, int sx1, int sy1, int sx2, int sy2,
                        TColor colour) {
  // Need is still called so that a canvas without a surface throws here as in CopyRect.
  if (source.isNull()) {
    Need();
    return;
  }
  QImage part = source.copy(QRect(std::min(sx1, sx2), std::min(sy1, sy2), std::abs(sx2 - sx1), std::abs(sy2 - sy1)))
                    .convertToFormat(QImage::Format_RGB32);
  // Pixels of the given colour become the brush colour, with alpha, and the part is then copied
  // with cmSrcCopy; CopyMode is restored afterwards.
  const QRgb from = QRgbOf(colour) & 0xFFFFFF, to = QRgbOf(Brush.Color);
  for (int y = 0; y < part.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(part.scanLine(y));
    for (int x = 0; x < part.width(); ++x)
      if ((line[x] & 0xFFFFFF) == from) line[x] = to;
  }
  const int saved = CopyMode;
  CopyMode = cmSrcCopy;
  CopyRect(x1, y1, x2, y2, part, 0, 0, part.width(), part.height());
  CopyMode = saved;
}

// ---------------------------------------------------------------- bitmap
// The pixels are kept as 32-bit words whose high byte is unused (the raster
// operations of Qt's painter work on that form); the bitmap is 24-bit for
// everything a script or a file sees.
TBitmap::TBitmap() : canvas_(&image_) {}

// canvas_ points at this bitmap's own image_, not the other's; only the font, pen and brush
// settings are copied across.
TBitmap::TBitmap(const TBitmap& other)
    : PixelFormat(other.PixelFormat), Monochrome(other.Monochrome), Modified(other.Modified),
      Transparent(other.Transparent), TransparentMode(other.TransparentMode),
      TransparentColorValue(other.TransparentColorValue), image_(other.image_), width_(other.width_),
      height_(other.height_), canvas_(&image_) {
  canvas_.Font = other.canvas_.Font;
  canvas_.Pen = other.canvas_.Pen;
  canvas_.Brush = other.canvas_.Brush;
}

// Assignment keeps this bitmap's canvas settings, and canvas_ already points at image_. The result
// is always marked modified.
TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this == &other) return *this;
  image_ = other.image_;
  width_ = other.width_;
  height_ = other.height_;
  PixelFormat = other.PixelFormat;
  Monochrome = other.Monochrome;
  Modified = true;
  Transparent = other.Transparent;
  TransparentMode = other.TransparentMode;
  TransparentColorValue = other.TransparentColorValue;
  return *this;
}

void TBitmap::SetSize(int width, int height) {
  // The check comes first so that a size it rejects throws before anything changes; the same size
  // again is a no-op.
  CheckBitmapSize(width, height);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  Modified = true;
  if (width == 0 || height == 0) {
    image_ = QImage();
    return;
  }
  // A larger size keeps the old pixels at the top left on a white ground; a smaller one crops
  // them.
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(0xFFFFFFFFu);
  if (!image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
  Modified = true;
}

void TBitmap::SetImage(const QImage& picture) {
  CheckBitmapSize(picture.width(), picture.height());
  width_ = picture.isNull() ? 0 : picture.width();
  height_ = picture.isNull() ? 0 : picture.height();
  if (picture.isNull()) {
    image_ = QImage();
    return;
  }
  // Transparent pixels of the source show white, as on a fresh bitmap.
  QImage next(picture.size(), QImage::Format_RGB32);
  next.fill(0xFFFFFFFFu);
  QPainter p(&next);
  p.drawImage(0, 0, picture);
  p.end();
  image_ = std::move(next);
  Modified = true;
}

QImage TBitmap::Image24() const {
  // The 24-bit copy that scripts and files see; the 32-bit form stays internal.
  return image_.isNull() ? QImage() : image_.convertToFormat(QImage::Format_RGB888);
}

TColor TBitmap::TransparentColor() const {
  // In fixed mode the stored colour is used unless it is clDefault. Otherwise the bottom-left
  // pixel is used, and an empty bitmap answers clDefault.
  if (TransparentMode == tmFixed && TransparentColorValue != clDefault) return TransparentColorValue;
  if (Empty()) return clDefault;
  return ColorOfQRgb(image_.pixel(0, Height() - 1));
}
