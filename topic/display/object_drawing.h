#pragma once
// The painters of the drawn objects of a topic, from the values of the
// decoders (object_params.h). They serve the topic preview, the live samples
// of the object dialogs and the image renderers of the publishers
// (object_images.h). Each takes the canvas first, then the position, then the
// decoded values; canvases are QPainters on QImages, unscaled and without
// antialiasing, so that every painter's pixels are exact.
//
// Coordinates "from a to b" in the comments below include both ends unless
// said otherwise. Objects whose width or height is 0 or less draw nothing;
// the bitmaps that painters make for themselves are bounded (ObjectBitmap).
#include <string>
#include <string_view>

#include <QImage>
#include <QRect>

#include "platform/vcl/graphics.h"
#include "topic/display/object_params.h"
#include "topic/markup/topic_context.h"

class QColor;
class QPainter;

// ---------------------------------------------------------------- helpers
// The largest bitmap an object may ask for: 8192 pixels a side and 16 777 216
// pixels in all (64 MB in 32 bits). Larger objects are cut to these bounds.
inline constexpr int kMaxObjectSide = 8192;
inline constexpr long long kMaxObjectPixels = 16777216;

// A 32-bit bitmap of the object's size within the bounds above, filled with
// `fill`; a null image when either side is 0 or less.
QImage ObjectBitmap(int width, int height, TColor fill = clWhite);

// The colour as Qt paints it (system colours resolved).
QColor ToQColor(TColor color);

// Replaces the 4-connected region of the colour found at (x, y) with `color`.
// Iterative and bounded by the image; nothing happens outside the image or
// when the region already has the colour.
void FloodFill(QImage& image, int x, int y, TColor color);

// Alignments of DrawMultilineText.
enum class TTextAlign { Left, Center, Right };

// Draws a text, transparent, in the painter's font and pen: lines end at each
// line break and are wrapped at blanks so that they fit the rectangle's width
// (a word wider than the rectangle is cut), each aligned in the rectangle;
// lines below the rectangle are not drawn.
void DrawMultilineText(QPainter& canvas, const QRect& rect, std::string_view text, TTextAlign align);

// The pixel size of a font of `points` points on a 96-dpi canvas.
int CanvasPointsToPixels(int points);

// ---------------------------------------------------------------- painters
// A raised border of `lines` nested lines inside width × height at the
// canvas origin: dark on the right and bottom, light on the left and top.
// With `computed`, dark and light are the colour darkened and lightened;
// without it both are the colour.
void DrawBevel(QPainter& canvas, int width, int height, bool computed, TColor color, int lines);

// FIG: the fill over x, y, width, height, then the shape in its colour.
void DrawFigure(QPainter& canvas, int x, int y, const TFigureParams& figure);

// SCR: background, picture, text and border of a special text.
void DrawScrollText(QPainter& canvas, int x, int y, const TScrollTextParams& text,
                    TTopicContext& context = DefaultTopicContext());

// 3DS: a box in the colour with raised or sunken edges.
void Draw3dsBox(QPainter& canvas, int x, int y, const T3dsParams& box);

// BTN: a grey push button around the caption (the button code passes its
// caption between two blanks). Returns the button's rectangle:
// scale × (length × 7 + 14) by 25 × scale.
QRect DrawButton(QPainter& canvas, int x, int y, std::string_view caption, int scale);

// CHK: the glyph, its background flood-filled, and the caption.
void DrawCheckObject(QPainter& canvas, int x, int y, const TCheckParams& check, int scale);

// CBT: a drawn button with its glyph (may be null), caption and bevel.
void DrawDrawnButton(QPainter& canvas, const QImage& glyph, int x, int y, const TButtonParams& button, int scale);

// BAN: a banner from its raw arguments.
void DrawBanner(QPainter& canvas, int x, int y, std::string_view args, TTopicContext& context = DefaultTopicContext());

// DIV: a box with its background, border and image.
void DrawBox(QPainter& canvas, int x, int y, const TDivParams& box);

// INP: an input field `width` wide and 24 high in the window colour.
void DrawInputPreview(QPainter& canvas, int x, int y, int width);

// AVI: a placeholder with the video picture and the file name, from the raw
// arguments.
void DrawAviPreview(QPainter& canvas, int x, int y, std::string_view args);

// The inside of a DIV box on its bitmap (already filled with the background
// colour): the border, bevelled when `bevelAllowed` and the border width is
// above 100, then the image (may be null) tiled or at the top-left.
void PaintBoxBitmap(QImage& bitmap, const TDivParams& box, const QImage& image, bool bevelAllowed);

void DrawBitmapAt(QPainter& canvas, int x, int y, const QImage& bitmap);
