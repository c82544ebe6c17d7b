/*
 * Renders topic objects into image files for the publishers. Each Render function decodes the
 * object's raw arguments at scale 1, makes a bitmap of the decoded size filled with the object's
 * background, and paints it with the matching painter from object_drawing.h; most then save it
 * through SaveOnce. Some adjust the decoded values first: scroll text takes the screen width and
 * substituted fields, DIV boxes take their class's style-sheet properties, and glyphs are
 * flood-filled from their top-left corner. Empty sizes, missing pictures and failed saves give
 * false rather than an exception.
 */
#include "topic/display/object_images.h"

#include <algorithm>

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/vcl/sysutils.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/image_routines.h"
#include "topic/display/object_drawing.h"
#include "topic/display/object_params.h"
#include "topic/display/wingdings.h"
#include "topic/pictures/picture_loader.h"

namespace {

// Saves once per project; a file that cannot be written is reported as not
// written, never raised to the publisher.
bool SaveOnce(const QImage& bitmap, const std::string& fileName) {
  // A null bitmap comes from ObjectBitmap when a side is 0 or less, so an empty object writes no
  // file.
  if (bitmap.isNull() || fileName.empty()) return false;
  try {
    SaveBitmapAsImageOnce(bitmap, fileName);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A null bitmap skips `paint`, so painters never get a canvas for an empty object.
template <typename Paint>
QImage PaintedBitmap(int width, int height, TColor fill, Paint paint) {
  QImage bitmap = ObjectBitmap(width, height, fill);
  if (bitmap.isNull()) return bitmap;
  QPainter painter(&bitmap);
  paint(painter);
  return bitmap;
}

}  // namespace

bool RenderBannerImage(const std::string& fileName, std::string_view args, TTopicContext& context) {
  // The decode here only supplies size and background; DrawBanner decodes `args` again itself.
  const TBannerParams p = DecodeBannerParams(args);
  return SaveOnce(PaintedBitmap(p.Width, p.Height, p.BackgroundColor,
                                [&](QPainter& canvas) { DrawBanner(canvas, 0, 0, args, context); }),
                  fileName);
}

bool Render3dsImage(const std::string& fileName, std::string_view args) {
  const T3dsParams p = Decode3dsParams(args, 1);
  return SaveOnce(PaintedBitmap(p.Width, p.Height, p.Color, [&](QPainter& canvas) { Draw3dsBox(canvas, 0, 0, p); }),
                  fileName);
}

bool RenderStateImage(const std::string& fileName, const std::string& picture, int stateCount) {
  QImage image = TOPicture(picture).Picture();
  if (image.isNull()) return false;
  // Two or three states split the picture in 2, four in 3, any other count keeps it whole; e.g. a
  // 90-wide picture with 4 states keeps its left 30 columns.
  const int parts = stateCount == 2 || stateCount == 3 ? 2 : stateCount == 4 ? 3 : 1;
  // std::max keeps at least one column when the picture is narrower than the part count.
  image = image.copy(0, 0, std::max(1, image.width() / parts), image.height());
  return SaveOnce(image.convertToFormat(QImage::Format_RGB32), fileName);
}

bool RenderTiledButtonImage(const std::string& fileName, std::string_view args, const std::string& topicName,
                            TTopicContext& context) {
  const TTiledButtonParams p = DecodeTiledButtonParams(args, topicName, 1, context);
  // Products are taken in long long so large counts cannot overflow int, and negative counts give
  // 0; e.g. 3 columns of 40 give 120.
  const long long width = static_cast<long long>(std::max(p.Columns, 0)) * p.TileWidth;
  const long long height = static_cast<long long>(std::max(p.Rows, 0)) * p.TileHeight;
  QImage glyph = GetButtonGlyph(p.GlyphNumber);
  if (!glyph.isNull()) {
    // Glyphs wider than 35 lose their rightmost column.
    if (glyph.width() > 35) glyph = glyph.copy(0, 0, glyph.width() - 1, glyph.height());
    glyph = glyph.convertToFormat(QImage::Format_RGB32);
    // Only the region connected to the top-left pixel takes the background colour.
    FloodFill(glyph, 0, 0, p.BackgroundColor);
  }
  // Each side is cut to kMaxObjectSide here; ObjectBitmap also bounds the pixel total.
  const int w = static_cast<int>(std::min<long long>(width, kMaxObjectSide));
  const int h = static_cast<int>(std::min<long long>(height, kMaxObjectSide));
  return SaveOnce(PaintedBitmap(w, h, p.BackgroundColor,
                                [&](QPainter& canvas) {
                                  // A tile size of 0 or less would never advance the loops, so
                                  // such tiles leave the bitmap plain background.
                                  if (glyph.isNull() || p.TileWidth <= 0 || p.TileHeight <= 0) return;
                                  // Tiles start at the origin; those past the right or bottom edge
                                  // are clipped.
                                  for (int y = 0; y < h; y += p.TileHeight)
                                    for (int x = 0; x < w; x += p.TileWidth) canvas.drawImage(x, y, glyph);
                                }),
                  fileName);
}

bool RenderWingDingsImage(const std::string& fileName, std::string_view args, TTopicContext& context) {
  const TWingDingsParams p = DecodeWingDingsParams(args, 1, context);
  if (p.Size <= 0) return false;
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(CanvasPointsToPixels(p.Size));
  font.setBold(p.Bold);
  font.setStyleStrategy(QFont::NoAntialias);
  // Only the first byte of the character is mapped, 0 when it is empty.
  const QString symbol = WingDingsToUnicode(p.Character.empty() ? 0 : static_cast<unsigned char>(p.Character[0]));
  const QFontMetrics metrics(font);
  // The bitmap is the symbol's advance by the font's line height, never smaller than 1 × 1.
  const QImage bitmap = PaintedBitmap(std::max(1, metrics.horizontalAdvance(symbol)), std::max(1, metrics.height()),
                                      p.BackgroundColor, [&](QPainter& canvas) {
                                        canvas.setFont(font);
                                        canvas.setPen(ToQColor(p.TextColor));
                                        canvas.drawText(QRect(0, 0, canvas.device()->width(), canvas.device()->height()),
                                                        Qt::AlignLeft | Qt::AlignTop, symbol);
                                      });
  return SaveOnce(bitmap, fileName);
}

bool RenderScrollTextImage(const std::string& fileName, std::string_view args, TTopicContext& context) {
  TScrollTextParams p = DecodeScrollTextParams(args, 1, context);
  // A width of 0 or less means the full screen width of the context.
  if (p.Width <= 0) p.Width = context.ScreenWidth();
  // Fields are substituted before painting, so the image shows their values.
  p.Text = context.SubstituteFields(p.Text);
  return SaveOnce(PaintedBitmap(p.Width, p.Height, p.BackgroundColor,
                                [&](QPainter& canvas) { DrawScrollText(canvas, 0, 0, p, context); }),
                  fileName);
}

bool RenderDrawnButtonImage(const std::string& fileName, std::string_view args, const QImage& glyph,
                            TTopicContext& context) {
  const TButtonParams p = DecodeButtonParams(args, 1, context);
  QImage filled;
  if (!glyph.isNull()) {
    filled = glyph.convertToFormat(QImage::Format_RGB32);
    // `filled` is a converted copy, so the caller's glyph keeps its own background.
    FloodFill(filled, 0, 0, p.ButtonColor);
  }
  return SaveOnce(PaintedBitmap(p.Width, p.Height, clWhite,
                                [&](QPainter& canvas) { DrawDrawnButton(canvas, filled, 0, 0, p, 1); }),
                  fileName);
}

bool RenderButtonImage(const std::string& fileName, std::string_view args, int& width, int& height) {
  std::string caption, action;
  SplitCaptionAndAction(args, caption, action);
  // The blanks match the padding the button code gives; "OK" becomes 4 characters, so the bitmap
  // is 4 × 7 + 13 = 41 by 24, a pixel less each way than DrawButton's 42 by 25 rectangle.
  caption = " " + caption + " ";
  width = static_cast<int>(std::min<long long>(static_cast<long long>(caption.size()) * 7 + 13, kMaxObjectSide));
  height = 24;
  return SaveOnce(PaintedBitmap(width, height, clWhite,
                                [&](QPainter& canvas) { DrawButton(canvas, 0, 0, caption, 1); }),
                  fileName);
}

bool RenderFigureImage(const std::string& fileName, std::string_view args, TTopicContext& context) {
  const TFigureParams p = DecodeFigureParams(args, 1, context);
  const QImage bitmap =
      PaintedBitmap(p.Width, p.Height, p.FillColor, [&](QPainter& canvas) { DrawFigure(canvas, 0, 0, p); });
  // Saving is done here rather than in SaveOnce so that the fill colour can be named to
  // SaveBitmapAsImage.
  if (bitmap.isNull() || fileName.empty()) return false;
  // The fill is the transparent colour, whatever lies in the bottom-left
  // corner (a triangle's corner may): saved with its colour named.
  try {
    SaveBitmapAsImage(bitmap, fileName, p.FillColor);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool RenderBoxImage(const std::string& fileName, std::string_view args, TTopicContext& context) {
  TDivParams p = DecodeDivParams(args, context);
  // A decoded End gives no image.
  if (p.End) return false;
  std::string image = p.Image;
  const std::string cls = TrimText(p.Class);
  if (!cls.empty()) {
    // When the class is named, its style-sheet properties replace the box's own values.
    TColor colour = 0;
    if (context.CssColorToColor(context.GetPropertyValue(cls, "Background-Color"), colour))
      p.BackgroundColor = colour;
    const std::string width = context.GetPropertyValue(cls, "Width");
    const std::string height = context.GetPropertyValue(cls, "Height");
    // A size the sheet gives but that reads as no size leaves the box's own.
    const auto length = [](const std::string& v) {
      const std::string t = TrimText(v);
      // A value counts as a length only when it starts with a digit or '.', so "auto" or an empty
      // value leaves the box's size; "120px" is converted with 1024 as the base.
      return !t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '.');
    };
    if (const int w = length(width) ? context.CssSizeToPixels(1024, width) : 0; w > 0) p.Width = w;
    if (const int h = length(height) ? context.CssSizeToPixels(1024, height) : 0; h > 0) p.Height = h;
    const std::string background = context.GetPropertyValue(cls, "Background-Image");
    // The url is trimmed and resolved with FindImageFile, replacing the box's own image.
    const std::string url = TextBetween(background, "url(", ")");
    if (!TrimText(url).empty()) image = FindImageFile(TrimText(url));
    // Only "repeat", in any case, switches tiling on; other values leave the box's own setting.
    if (SameText(TrimText(context.GetPropertyValue(cls, "Background-Repeat")), "repeat")) p.Mosaic = true;
  }
  if (p.Width <= 0 || p.Height <= 0) return false;
  const QImage picture = image.empty() ? QImage() : TOPicture(image).Picture();
  QImage bitmap = ObjectBitmap(p.Width, p.Height, p.BackgroundColor);
  // The bevel is allowed only when there is no picture.
  PaintBoxBitmap(bitmap, p, picture, picture.isNull());
  if (!SaveOnce(bitmap, fileName)) return false;
  // The reduction to 256 colours runs on the saved file, only after a successful save.
  ReduceBitmapTo256Colors(fileName);
  return true;
}
