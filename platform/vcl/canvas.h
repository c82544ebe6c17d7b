#pragma once
// Drawing objects for scripts that paint pictures: a font, a pen, a brush, a
// canvas and a bitmap, over a QImage and QPainter (no widget), drawing as the
// classic desktop drawing interface does: no antialiasing, the right and
// bottom edges of rectangles and ellipses left out, the last point of a line
// left out, pen modes as raster operations, arcs given by a box and two
// radial points, flood fills by surface or by border.
//
// The numbers of the class library (pen modes, pen and brush styles, pixel
// formats, copy modes, fill styles) are those scripts have always used; they
// are kept in the enums below.
#include <QImage>
#include <memory>
#include <string>

#include "platform/vcl/graphics.h"
#include "platform/vcl/sysutils.h"

class QPainter;
class QFont;
class TBitmap;

// ---------------------------------------------------------------- numbers
enum TPenMode : int {
  pmBlack = 0, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
  pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TPenStyle : int { psSolid = 0, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle : int {
  bsSolid = 0, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross
};
enum TPixelFormat : int { pfDevice = 0, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TFillStyle : int { fsSurface = 0, fsBorder = 1 };
enum TTransparentMode : int { tmAuto = 0, tmFixed = 1 };
// Copy modes: the raster operation codes of the drawing interface.
inline constexpr int cmBlackness = 0x00000042, cmDstInvert = 0x00550009, cmMergeCopy = 0x00C000CA,
                     cmMergePaint = 0x00BB0226, cmNotSrcCopy = 0x00330008, cmNotSrcErase = 0x001100A6,
                     cmPatCopy = 0x00F00021, cmPatInvert = 0x005A0049, cmPatPaint = 0x00FB0A09,
                     cmSrcAnd = 0x008800C6, cmSrcCopy = 0x00CC0020, cmSrcErase = 0x00440328,
                     cmSrcInvert = 0x00660046, cmSrcPaint = 0x00EE0086, cmWhiteness = 0x00FF0062;

// A bitmap may be at most this wide or high, and hold at most this many
// pixels: scripts ask for sizes, and a size past these is refused before any
// memory is taken.
inline constexpr int kMaxBitmapSide = 16384;
inline constexpr long long kMaxBitmapPixels = 64LL * 1024 * 1024;

// A size or drawing request the objects refuse; the text is French.
class EGraphicsError : public Exception {
  using Exception::Exception;
};

// ---------------------------------------------------------------- font, pen, brush
class TCanvasFont {
 public:
  std::string Name = "Arial";
  int Size = 8;  // points; Height is -Size * PixelsPerInch / 72
  TColor Color = clWindowText;
  bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
  int Charset = 1;  // DEFAULT_CHARSET
  int Pitch = 0;    // fpDefault
  int PixelsPerInch = 96;

  int Height() const;
  void SetHeight(int height);
  void Assign(const TCanvasFont& other) { *this = other; }
  // The font as Qt draws it: the face (Arial, Times New Roman and Courier
  // New are met by their metric twins), pixel size, no antialiasing.
  QFont ToQFont() const;
};

class TCanvasPen {
 public:
  TColor Color = clBlack;
  int Mode = pmCopy;
  int Style = psSolid;
  int Width = 1;
  void Assign(const TCanvasPen& other) { *this = other; }
};

class TCanvasBrush {
 public:
  TCanvasBrush();
  ~TCanvasBrush();
  TCanvasBrush(const TCanvasBrush& other);
  TCanvasBrush& operator=(const TCanvasBrush& other);

  TColor Color = clWhite;
  int Style = bsSolid;
  // The pattern bitmap (a copy of what was given); nullptr: none.
  std::unique_ptr<TBitmap> Bitmap;
  void SetBitmap(const TBitmap* bitmap);
  void Assign(const TCanvasBrush& other) { *this = other; }
};

// ---------------------------------------------------------------- canvas
class TCanvas {
 public:
  // A canvas with no surface (made alone by a script): every drawing call
  // raises EGraphicsError; the settings may be read and written.
  TCanvas() = default;
  explicit TCanvas(QImage* surface) : surface_(surface) {}

  TCanvasFont Font;
  TCanvasPen Pen;
  TCanvasBrush Brush;
  int PenX = 0, PenY = 0;
  int CopyMode = cmSrcCopy;
  TColor BackgroundColor = clWhite;
  bool TransparentBackground = false;
  int LockCount = 0;

  bool HasSurface() const { return surface_ != nullptr; }
  QImage* Surface() const { return surface_; }

  void MoveTo(int x, int y) { PenX = x, PenY = y; }
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void FillRect(int x1, int y1, int x2, int y2);
  void FrameRect(int x1, int y1, int x2, int y2);
  void DrawFocusRect(int x1, int y1, int x2, int y2);
  void Ellipse(int x1, int y1, int x2, int y2);
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  void FloodFill(int x, int y, TColor colour, int style);
  void TextOut(int x, int y, const std::string& text);
  void TextRect(int x1, int y1, int x2, int y2, int x, int y, const std::string& text);
  int TextWidth(const std::string& text) const;
  int TextHeight(const std::string& text) const;
  // The colour at a point; -1 outside the surface.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor colour);
  void Draw(int x, int y, const QImage& picture);
  void StretchDraw(int x1, int y1, int x2, int y2, const QImage& picture);
  void CopyRect(int x1, int y1, int x2, int y2, const QImage& source, int sx1, int sy1, int sx2, int sy2);
  void BrushCopy(int x1, int y1, int x2, int y2, const QImage& source, int sx1, int sy1, int sx2, int sy2,
                 TColor colour);

 private:
  friend class TBitmap;
  QImage& Need() const;
  void Shape(int kind, int x1, int y1, int x2, int y2, int a, int b, int c, int d);
  void PrepareFill(QPainter& p) const;
  bool PreparePen(QPainter& p) const;
  void PlotLine(int x0, int y0, int x1, int y1);
  QImage* surface_ = nullptr;
};

// ---------------------------------------------------------------- bitmap
class TBitmap {
 public:
  TBitmap();
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);

  // A bitmap may have a width and no height (or the reverse): it then has
  // no pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return image_.isNull(); }
  // Resizes, keeping what fits and filling new pixels white; raises
  // EGraphicsError past the size limits.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  // Takes a picture (converted to the bitmap's 24-bit form); the limits apply.
  void SetImage(const QImage& picture);
  const QImage& Image() const { return image_; }
  // The picture as 24 bits per pixel (what is saved and resampled).
  QImage Image24() const;

  TCanvas& Canvas() { return canvas_; }
  int PixelFormat = pf24bit;
  bool Monochrome = false;
  bool Modified = false;
  bool Transparent = false;
  int TransparentMode = tmAuto;
  TColor TransparentColorValue = clDefault;
  // The transparent colour: the set one in fixed mode, else the bottom-left
  // pixel (clDefault for an empty bitmap).
  TColor TransparentColor() const;

 private:
  QImage image_;
  int width_ = 0, height_ = 0;
  TCanvas canvas_;
};

// Checks a size against the limits; EGraphicsError past them.
void CheckBitmapSize(long long width, long long height);
// A colour value into Qt's colour and back (system colours resolved).
unsigned QRgbOf(TColor colour);
TColor ColorOfQRgb(unsigned rgb);
