/*
 * Paints previews of rectangular page objects: shapes, scrolling text panels, 3-D boxes, buttons,
 * check boxes, banners, bordered boxes, input fields and video placeholders. Some paint straight
 * onto the caller's QPainter. Others build an off-screen QImage with ObjectBitmap, paint into it
 * with their own painter, and copy it out with DrawBitmapAt. Shared helpers convert platform
 * colours with ToQColor and draw pixel-exact lines, outlines and bevels. Text goes through
 * AnsiToQString, an optional project INI lookup and the context's field substitution. The context
 * also supplies palette colours, picture paths and file checks.
 */
#include "topic/display/object_drawing.h"

#include <algorithm>
#include <vector>

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/colour_routines.h"
#include "topic/pictures/picture_loader.h"
#include "topic/pictures/program_pictures.h"

// ---------------------------------------------------------------- helpers
QImage ObjectBitmap(int width, int height, TColor fill) {
  // Non-positive sizes give a null image, and every caller here checks for that before painting.
  if (width <= 0 || height <= 0) return {};
  width = std::min(width, kMaxObjectSide);
  height = std::min(height, kMaxObjectSide);
  // Each side is capped first, then the area is capped by shortening the height. The product is
  // taken in long long so it cannot overflow int. Callers that need the real size must read it
  // back from the image, as DrawDrawnButton does.
  if (static_cast<long long>(width) * height > kMaxObjectPixels)
    height = static_cast<int>(kMaxObjectPixels / width);
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return {};
  image.fill(ToQColor(fill));
  return image;
}

QColor ToQColor(TColor color) {
  // Every colour goes through ColorToRGB before its channels are read, and the QColor built here
  // is always fully opaque.
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

void FloodFill(QImage& image, int x, int y, TColor color) {
  if (image.isNull() || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return;
  // Other formats are converted so that each row can be read as 32-bit QRgb words through
  // scanLine.
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
    image = image.convertToFormat(QImage::Format_ARGB32);
  const QRgb replacement = ToQColor(color).rgb();
  const QRgb target = image.pixel(x, y);
  // Without this check the fill would never end, because filled pixels would still match the
  // target and be seeded again.
  if (target == replacement) return;
  const int w = image.width();
  const int h = image.height();
  // Spans: each popped seed fills its whole row run, then seeds the rows
  // above and below once per run of the target colour.
  std::vector<QPoint> seeds{QPoint(x, y)};
  while (!seeds.empty()) {
    const QPoint seed = seeds.back();
    seeds.pop_back();
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(seed.y()));
    // A seed can be pushed by two spans. Once one of them has filled it, the later pop finds the
    // replacement colour and drops it.
    if (row[seed.x()] != target) continue;
    int left = seed.x();
    while (left > 0 && row[left - 1] == target) --left;
    int right = seed.x();
    while (right + 1 < w && row[right + 1] == target) ++right;
    for (int i = left; i <= right; ++i) row[i] = replacement;
    // Only columns left..right of the neighbour rows are scanned, and a run there that reaches
    // further is extended when its seed is popped. Example: after row 5 is filled from 2 to 8,
    // target runs in row 4 at 2–3 and 6–9 give seeds (2,4) and (6,4). The second seed grows to 9
    // on its own.
    for (int ny : {seed.y() - 1, seed.y() + 1}) {
      if (ny < 0 || ny >= h) continue;
      const auto* next = reinterpret_cast<const QRgb*>(image.constScanLine(ny));
      bool inRun = false;
      for (int i = left; i <= right; ++i) {
        const bool match = next[i] == target;
        if (match && !inRun) seeds.emplace_back(i, ny);
        inRun = match;
      }
    }
  }
}

int CanvasPointsToPixels(int points) {
  // Points are clamped to 1..2000 and scaled by 96/72, rounded to nearest. 12 points gives (1152 +
  // 36) / 72 = 16 pixels, and 10 points gives 13.
  points = std::clamp(points, 1, 2000);
  return (points * 96 + 36) / 72;
}

namespace {

// The picture of an existing file through the picture loader (null when it
// cannot be decoded).
QImage LoadObjectPicture(const std::string& path) { return TOPicture(path).Picture(); }

QFont MakeFont(const std::string& name, int points, bool bold, bool italic = false) {
  QFont font(AnsiToQString(name));
  // A pixel size rather than a point size keeps text the same on any screen resolution.
  // Antialiasing is off so glyph edges stay hard.
  font.setPixelSize(CanvasPointsToPixels(points));
  font.setBold(bold);
  font.setItalic(italic);
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

// One pixel wide line of cells from (x1, y1) to (x2, y2), both included;
// only horizontal and vertical lines are asked for.
void Line(QPainter& canvas, int x1, int y1, int x2, int y2, const QColor& color) {
  // A QRect built from two corners includes both, so (3,5) to (3,9) fills five cells. The ends may
  // come in either order.
  canvas.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                  color);
}

// Nested lines inside x, y, width × height: dark on the right and bottom,
// light on the left and top, each corner going to the line drawn last in the
// classic order (right, bottom, left, top).
void BevelLines(QPainter& canvas, int x, int y, int width, int height, const QColor& light, const QColor& dark,
                int lines) {
  // The ring count is capped at half the smaller side plus one, and the break stops rings that
  // would cross. Example: 10 × 4 with 5 asked gives a cap of 3, and the third ring breaks because
  // b < t, so two are drawn.
  lines = std::min(lines, std::min(width, height) / 2 + 1);
  for (int i = 0; i < lines; ++i) {
    const int l = x + i, t = y + i, r = x + width - i - 1, b = y + height - i - 1;
    if (r < l || b < t) break;
    // Each side stops one cell short at one end, so every corner gets exactly one colour:
    // top-right and bottom-right dark, bottom-left and top-left light.
    Line(canvas, r, t, r, b - 1, dark);
    Line(canvas, r, b, l + 1, b, dark);
    Line(canvas, l, b, l, t + 1, light);
    Line(canvas, l, t, r - 1, t, light);
  }
}

// The platform's rectangle: outline in the pen over left..right - 1 and
// top..bottom - 1, inside filled with the brush; either may be absent.
void PlainRectangle(QPainter& canvas, int left, int top, int right, int bottom, const QColor* pen,
                    const QColor* brush) {
  // Right and bottom are exclusive, so empty or inverted bounds draw nothing.
  if (right <= left || bottom <= top) return;
  const QRect box(QPoint(left, top), QPoint(right - 1, bottom - 1));
  if (brush) canvas.fillRect(box, *brush);
  if (!pen) return;
  Line(canvas, box.left(), box.top(), box.right(), box.top(), *pen);
  Line(canvas, box.left(), box.bottom(), box.right(), box.bottom(), *pen);
  Line(canvas, box.left(), box.top(), box.left(), box.bottom(), *pen);
  Line(canvas, box.right(), box.top(), box.right(), box.bottom(), *pen);
}

// A one-line text with its top-left corner at x, y, transparent.
void TextOut(QPainter& canvas, int x, int y, const QString& text, const QColor& color) {
  canvas.setPen(color);
  // The huge rectangle with TextDontClip lets the single line run as far as it needs, with no
  // wrapping.
  canvas.drawText(QRect(x, y, 1 << 20, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// A text reading "INI.section.key[.default]" from the project's ".INI":
// the value, else the default. Texts without "INI." are returned as they are.
std::string ReadIniText(const std::string& text, bool dropLastKeyChar, TTopicContext& context) {
  // Anything before "INI." is discarded. The default is what is left of the text once section and
  // key are cut from it.
  const std::size_t at = text.find("INI.");
  if (at == std::string::npos) return text;
  std::string rest = text.substr(at + 4);
  const std::string section = CutToken(rest, '.');
  std::string key = CutToken(rest, '.');
  // DrawScrollText asks for the key's last character to be removed before the lookup; DrawBanner
  // does not.
  if (dropLastKeyChar && !key.empty()) key.pop_back();
  const std::string value = context.ReadProjectIni(section, key);
  // An empty stored value counts as missing, so it also yields the default.
  return value.empty() ? rest : value;
}

void TileImage(QPainter& canvas, const QRect& box, const QImage& image) {
  if (image.isNull() || box.isEmpty()) return;
  canvas.save();
  // The clip keeps the last row and column of tiles, which usually overhang, inside the box.
  canvas.setClipRect(box);
  for (int ty = box.top(); ty <= box.bottom(); ty += image.height())
    for (int tx = box.left(); tx <= box.right(); tx += image.width()) canvas.drawImage(tx, ty, image);
  canvas.restore();
}

// The side flags a border colour carries: 201 and more clear both (200
// removed), 101 to 200 the first (100 removed), 51 to 100 the second (50
// removed); what remains is the palette index.
struct TBorderSide {
  bool First = true;
  bool Second = true;
  int Index = 0;
};
// Example: 150 clears First and leaves index 50; 230 clears both and leaves 30; 40 keeps both
// flags and index 40. Negative values pass through unchanged.
TBorderSide DecodeBorderSide(int value) {
  TBorderSide side;
  if (value >= 201) {
    side.First = side.Second = false;
    value -= 200;
  } else if (value >= 101) {
    side.First = false;
    value -= 100;
  } else if (value >= 51) {
    side.Second = false;
    value -= 50;
  }
  side.Index = value;
  return side;
}

}  // namespace

// ---------------------------------------------------------------- multi-line text
void DrawMultilineText(QPainter& canvas, const QRect& rect, std::string_view text, TTextAlign align) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  const QFontMetrics metrics(canvas.font());
  // Kept at least 1 so the division below can never be by zero.
  const int lineHeight = std::max(1, metrics.height());
  const Qt::AlignmentFlag horizontal = align == TTextAlign::Center  ? Qt::AlignHCenter
                                       : align == TTextAlign::Right ? Qt::AlignRight
                                                                    : Qt::AlignLeft;
  const int flags = Qt::AlignTop | Qt::TextDontClip | horizontal;
  // Only the lines that can show are laid out, so a long text costs no more
  // than the rectangle holds; widths add up word by word (and character by
  // character inside a word too wide for a line).
  const int maxLines = rect.height() / lineHeight + 1;
  const int room = rect.width();
  QStringList lines;
  QString line;
  int lineWidth = 0;
  const auto endLine = [&] {
    lines << line;
    line.clear();
    lineWidth = 0;
  };
  const QString all = AnsiToQString(text);
  for (QString paragraph : all.split('\n')) {
    if (paragraph.endsWith('\r')) paragraph.chop(1);
    bool first = true;
    for (const QString& word : paragraph.split(' ')) {
      if (lines.size() >= maxLines) break;
      const int wordWidth = metrics.horizontalAdvance(word);
      // Only later words in a paragraph pay for a space. When a word wraps, endLine has already
      // emptied the line, so no space is added in front of it.
      const int gap = first ? 0 : metrics.horizontalAdvance(QLatin1Char(' '));
      first = false;
      if (!line.isEmpty() && lineWidth + gap + wordWidth > room) endLine();
      if (!line.isEmpty()) {
        line += ' ';
        lineWidth += gap;
      }
      // At this point the line is either empty or has room for the word. So the character loop
      // runs only for a word wider than the whole rectangle.
      if (lineWidth + wordWidth <= room) {
        line += word;
        lineWidth += wordWidth;
        continue;
      }
      for (const QChar c : word) {
        const int w = metrics.horizontalAdvance(c);
        // The non-empty test puts at least one character on every line. A character wider than the
        // rectangle still advances, so the loop cannot stall.
        if (!line.isEmpty() && lineWidth + w > room) {
          endLine();
          if (lines.size() >= maxLines) break;
        }
        line += c;
        lineWidth += w;
      }
    }
    if (lines.size() >= maxLines) break;
    // Each paragraph ends its own line, so a blank paragraph gives a blank row and "a\n\nb" takes
    // three rows.
    endLine();
  }
  canvas.save();
  canvas.setClipRect(rect);
  int top = rect.top();
  for (const QString& line : lines) {
    if (top > rect.bottom()) break;
    canvas.drawText(QRect(rect.left(), top, rect.width(), lineHeight), flags, line);
    top += lineHeight;
  }
  canvas.restore();
}

// ---------------------------------------------------------------- bevel
void DrawBevel(QPainter& canvas, int width, int height, bool computed, TColor color, int lines) {
  if (width <= 0 || height <= 0 || lines <= 0) return;
  // With computed false both sides get the same colour, giving a flat frame of the requested width
  // drawn from the canvas origin.
  const QColor dark = ToQColor(computed ? DarkenColor(color) : color);
  const QColor light = ToQColor(computed ? LightenColor(color) : color);
  BevelLines(canvas, 0, 0, width, height, light, dark, lines);
}

// ---------------------------------------------------------------- FIG
void DrawFigure(QPainter& canvas, int x, int y, const TFigureParams& figure) {
  const int d = figure.Width, e = figure.Height;
  if (d <= 0 || e <= 0) return;
  canvas.save();
  // Antialiasing is off so the polygon edges are as pixel-exact as the rectangle fills.
  canvas.setRenderHint(QPainter::Antialiasing, false);
  canvas.fillRect(QRect(x, y, d, e), ToQColor(figure.FillColor));
  const QColor shape = ToQColor(figure.ShapeColor);
  canvas.setPen(shape);
  canvas.setBrush(shape);
  auto triangle = [&](QPoint a, QPoint b, QPoint c) {
    const QPoint points[3] = {a, b, c};
    canvas.drawPolygon(points, 3);
  };
  // 0 is a triangle pointing up, 2 right, 3 down and 4 left. 1 is a box one pixel short on the
  // right and bottom. 5 and 6 are the middle third as a horizontal or vertical band; with a height
  // of 30, shape 5 covers rows y+10 to y+19. Other values leave only the fill.
  switch (figure.Shape) {
    case 0: triangle({x, y + e - 1}, {x + d / 2, y}, {x + d, y + e - 1}); break;
    case 1: canvas.fillRect(QRect(x, y, d - 1, e - 1), shape); break;
    case 2: triangle({x, y}, {x + d + 1, y + e / 2}, {x, y + e}); break;
    case 3: triangle({x, y}, {x + d / 2, y + e - 1}, {x + d + 1, y}); break;
    case 4: triangle({x, y + e / 2}, {x + d + 1, y + e - 1}, {x + d + 1, y}); break;
    case 5: canvas.fillRect(QRect(QPoint(x, y + e / 3), QPoint(x + d - 1, y + 2 * (e / 3) - 1)), shape); break;
    case 6: canvas.fillRect(QRect(QPoint(x + d / 3 + 1, y), QPoint(x + 2 * (d / 3) - 1, y + e - 1)), shape); break;
    default: break;
  }
  canvas.restore();
}

// ---------------------------------------------------------------- SCR
void DrawScrollText(QPainter& canvas, int x, int y, const TScrollTextParams& p, TTopicContext& context) {
  const int width = std::min(p.Width, kMaxObjectSide), height = std::min(p.Height, kMaxObjectSide);
  if (width <= 0 || height <= 0) return;
  canvas.save();
  const QRect box(x, y, width, height);
  // The INI lookup runs before the split, so a stored value can itself carry a picture name after
  // "<". Fields are substituted next, and "~" becomes a line break.
  std::string text = ReadIniText(p.Text, true, context);
  std::string pictureName;
  std::string shown;
  if (SplitOnChar(text, '<', shown, pictureName)) text = shown;
  text = context.SubstituteFields(text);
  text = ReplaceAll(ReplaceAll(text, "\xA7", ","), "~", "\n");

  // Background. The bands of a gradient may stop short of the far edge:
  // what they leave shows the background colour, on the screen as in the
  // rendered image.
  canvas.fillRect(box, ToQColor(p.BackgroundColor));
  if (p.BackgroundMode == 1 || p.BackgroundMode == 2) {
    canvas.save();
    canvas.setClipRect(box);
    // There are up to 64 bands, each step+1 wide. Because r runs to n inclusive, n+1 bands are
    // drawn and the clip trims any overhang. Example: width 200 gives step 3; in mode 1 the bands
    // end at x+195, leaving four background columns on the right, and mode 2 mirrors this from the
    // right edge.
    const int n = std::min(width, 64);
    const int step = width / n;
    for (int r = 0; r <= n; ++r) {
      // Lightening grows by 4 per band. Because of r % 64, band 64 uses an amount of 0.
      const QColor band = ToQColor(LightenColorBy(p.BackgroundColor, 4 * (r % 64)));
      const int left = p.BackgroundMode == 1 ? x + r * step : x + width - r * step - (step + 1);
      canvas.fillRect(QRect(left, y, step + 1, height), band);
    }
    canvas.restore();
  }

  // Picture.
  if (!pictureName.empty()) {
    // The name is trimmed and upper-cased before the context resolves it. A missing file or an
    // undecodable picture leaves only the background.
    const std::string path = context.ResolvePicture(AnsiUpperCase(TrimText(pictureName)));
    if (context.FileExists(path)) {
      const QImage picture = LoadObjectPicture(path);
      if (p.TileBackground) {
        TileImage(canvas, box, picture);
      } else if (!picture.isNull()) {
        canvas.save();
        canvas.setClipRect(box);
        // The picture is centred only when it is smaller in both directions. Otherwise it is drawn
        // from the top-left corner and clipped to the box.
        if (picture.width() < width && picture.height() < height)
          canvas.drawImage(x + (width - picture.width()) / 2, y + (height - picture.height()) / 2, picture);
        else
          canvas.drawImage(x, y, picture);
        canvas.restore();
      }
    }
  }

  // Text.
  canvas.setFont(MakeFont(p.FontName, p.FontSize, p.Bold, p.Italic));
  const int b = std::max(0, p.BorderWidth);
  // The text area is inset by the border width on every side, and moved down a further TextOffset
  // plus 2 pixels.
  const QRect textBox(QPoint(x + b, y + b + p.TextOffset + 2), QPoint(x + width - b - 1, y + height - b - 1));
  const TTextAlign align = p.Alignment == 2   ? TTextAlign::Center
                           : p.Alignment == 3 ? TTextAlign::Right
                                              : TTextAlign::Left;
  // The shadow is the same text drawn one pixel right and down in a darker colour, before the text
  // itself.
  if (p.Shadow) {
    canvas.setPen(ToQColor(DarkenColor(p.TextColor)));
    DrawMultilineText(canvas, textBox.translated(1, 1), text, align);
  }
  canvas.setPen(ToQColor(p.TextColor));
  DrawMultilineText(canvas, textBox, text, align);

  // Border, around the object (inside its box).
  if (b > 0) {
    // With both colours negative, the bevel uses shades of the background. A BorderColorB of -1
    // gives light top-left and dark bottom-right; any other negative swaps them.
    if (p.BorderColorA < 0 && p.BorderColorB < 0) {
      const QColor light = ToQColor(LightenColor(p.BackgroundColor));
      const QColor dark = ToQColor(DarkenColor(p.BackgroundColor));
      if (p.BorderColorB == -1)
        BevelLines(canvas, x, y, width, height, light, dark, b);
      else
        BevelLines(canvas, x, y, width, height, dark, light, b);
    } else {
      // Colour A paints the right columns when A's first flag is set, and the bottom rows when B's
      // second flag is set. Colour B paints the left columns (A's second flag) and the top rows
      // (B's first flag). B is drawn after A, so it wins where they cross.
      const TBorderSide a = DecodeBorderSide(p.BorderColorA);
      const TBorderSide bb = DecodeBorderSide(p.BorderColorB);
      const QColor colourA = ToQColor(context.PaletteIndexToColor(a.Index));
      const QColor colourB = ToQColor(context.PaletteIndexToColor(bb.Index));
      const int lines = std::min(b, std::max(width, height));
      for (int i = 0; i < lines; ++i) {
        if (a.First) Line(canvas, x + width - 1 - i, y, x + width - 1 - i, y + height - 1, colourA);
        if (bb.Second) Line(canvas, x, y + height - 1 - i, x + width - 1, y + height - 1 - i, colourA);
      }
      for (int i = 0; i < lines; ++i) {
        if (a.Second) Line(canvas, x + i, y, x + i, y + height - 1, colourB);
        if (bb.First) Line(canvas, x, y + i, x + width - 1, y + i, colourB);
      }
    }
  }
  canvas.restore();
}

// ---------------------------------------------------------------- 3DS
void Draw3dsBox(QPainter& canvas, int x, int y, const T3dsParams& box) {
  if (box.Width <= 0 || box.Height <= 0) return;
  const int w = std::min(box.Width, kMaxObjectSide), h = std::min(box.Height, kMaxObjectSide);
  const QColor colour = ToQColor(box.Color);
  const QColor lighter = ToQColor(LightenColor(box.Color));
  const QColor darker = ToQColor(DarkenColor(box.Color));
  canvas.fillRect(QRect(x, y, w, h), colour);
  // A raised box is dark on the right and bottom; a sunken box swaps the two colours. The left and
  // top lines stop one cell short, so the top-right and bottom-left corners keep the right/bottom
  // colour.
  const QColor& rightBottom = box.Raised ? darker : lighter;
  const QColor& leftTop = box.Raised ? lighter : darker;
  Line(canvas, x + w - 1, y, x + w - 1, y + h - 1, rightBottom);
  Line(canvas, x, y + h - 1, x + w - 1, y + h - 1, rightBottom);
  Line(canvas, x, y, x, y + h - 2, leftTop);
  Line(canvas, x, y, x + w - 2, y, leftTop);
}

// ---------------------------------------------------------------- BTN
QRect DrawButton(QPainter& canvas, int x, int y, std::string_view caption, int scale) {
  const int c = std::clamp(scale, 1, 64);
  // The width is scale × (7 per caption character + 14) and the height is 25 × scale. "OK" gives
  // 28 × 25 at scale 1 and 56 × 50 at scale 2. The width is computed in long long before the cap.
  const int d = std::min<long long>(c * (static_cast<long long>(caption.size()) * 7 + 14), kMaxObjectSide);
  const int e = 25 * c;
  canvas.save();
  const QFont saved = canvas.font();
  canvas.setFont(MakeFont("System", 10 * c, true));
  canvas.fillRect(QRect(x, y, d, e), Qt::black);
  // The layers are a black frame, a grey interior, two white lines on the left and top, then a
  // light grey face inset by 3 units at the left and top and 4 at the right and bottom. The grey
  // left showing on the right and bottom forms the shadow side.
  canvas.fillRect(QRect(QPoint(x + 1, y + 1), QPoint(x + d - 2, y + e - 2)), QColor(0x80, 0x80, 0x80));
  Line(canvas, x + 1, y + 1, x + 1, y + e - 2, Qt::white);
  Line(canvas, x + 2, y + 1, x + 2, y + e - 2, Qt::white);
  Line(canvas, x + 1, y + 1, x + d - 2, y + 1, Qt::white);
  Line(canvas, x + 1, y + 2, x + d - 2, y + 2, Qt::white);
  canvas.fillRect(QRect(QPoint(x + 3 * c, y + 3 * c), QPoint(x + d - 4 * c, y + e - 4 * c)),
                  QColor(0xC0, 0xC0, 0xC0));
  canvas.setPen(Qt::black);
  canvas.drawText(QRect(x, y, d, e), Qt::AlignCenter | Qt::TextDontClip, AnsiToQString(caption));
  canvas.setFont(saved);
  canvas.restore();
  return QRect(x, y, d, e);
}

// ---------------------------------------------------------------- CHK
void DrawCheckObject(QPainter& canvas, int x, int y, const TCheckParams& check, int scale) {
  QImage bitmap = ObjectBitmap(check.Width, check.Height, check.Color);
  if (bitmap.isNull()) return;
  const QImage glyph = GetButtonGlyph(check.GlyphNumber);
  if (!glyph.isNull()) {
    {
      // The painter closes at the end of this scope, before FloodFill reads and writes pixels
      // directly.
      QPainter glyphPainter(&bitmap);
      glyphPainter.drawImage(0, 0, glyph);
    }
    // Everything joined to the top-left pixel takes the object colour, so the glyph's own
    // background there blends into the box.
    FloodFill(bitmap, 0, 0, check.Color);
  }
  {
    QPainter painter(&bitmap);
    painter.setFont(MakeFont("System", 9 * std::clamp(scale, 1, 64), false));
    // The caption is placed at its stored offsets inside the bitmap, so it is cut at the bitmap
    // edge.
    TextOut(painter, check.CaptionX, check.CaptionY, AnsiToQString(check.Caption), Qt::black);
  }
  DrawBitmapAt(canvas, x, y, bitmap);
}

// ---------------------------------------------------------------- CBT
void DrawDrawnButton(QPainter& canvas, const QImage& glyph, int x, int y, const TButtonParams& button, int scale) {
  const int s = std::clamp(scale, 1, 64);
  int width = button.Width;
  bool flat = button.Flat;
  // Widths of 10000 and above carry the flat flag: 10120 means a flat button 120 wide.
  if (width >= 10000) {
    flat = true;
    width -= 10000;
  }
  QImage bitmap = ObjectBitmap(width, button.Height, clWhite);
  if (bitmap.isNull()) return;
  // Both sides are re-read because ObjectBitmap may have shrunk them.
  width = bitmap.width();
  const int height = bitmap.height();
  const int b = button.Bevel;
  const QString caption = AnsiToQString(TextBeforeChar(button.Caption, '^'));
  {
    QPainter painter(&bitmap);
    painter.setFont(MakeFont("Arial", 10 * s, true));
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(caption);
    const int textHeight = metrics.height();
    int captionX = (width - textWidth) / 2;
    // Layout 1 puts the caption at the bottom, 4 pixels above the bevel; other layouts centre it
    // vertically. Layout 0 later moves it right of the glyph.
    const int captionY = button.Layout == 1 ? height - textHeight - b - 4 : (height - textHeight) / 2;
    const QColor face = ToQColor(button.ButtonColor);
    // Layout 3 gets no face fill; its glyph is tiled over the whole button instead.
    const QColor* brush = button.Layout == 3 ? nullptr : &face;
    const QColor black(Qt::black), grey(0x80, 0x80, 0x80);
    // A flat button is filled one pixel past every edge with no outline. Without a bevel, a grey
    // outline runs one pixel in from the right and bottom. With a bevel, a black outline runs
    // along every edge.
    if (flat)
      PlainRectangle(painter, -1, -1, width + 1, height + 1, nullptr, brush);
    else if (b <= 0)
      PlainRectangle(painter, 0, 0, width - 1, height - 1, &grey, brush);
    else
      PlainRectangle(painter, 0, 0, width, height, &black, brush);
    if (!glyph.isNull()) {
      switch (button.Layout) {
        case 3: TileImage(painter, QRect(0, 0, width, height), glyph); break;
        case 1:
        // Layouts 1 and 2 centre the glyph horizontally near the top. Layout 0 puts it at the left
        // and moves the caption past it by the glyph width plus 8, times the scale.
        case 2: painter.drawImage((width - glyph.width()) / 2, 2 * s + b, glyph); break;
        case 0:
          painter.drawImage(4 * s + b, (height - glyph.height()) / 2, glyph);
          captionX = b + s * (glyph.width() + 8);
          break;
        default: break;
      }
    }
    // The outline is drawn again because the tiles have covered the first one.
    if (button.Layout == 3 && !flat) PlainRectangle(painter, 0, 0, width, height, &black, nullptr);
    // The black copy is offset by Shadow; with a Shadow of 0 the coloured caption covers it
    // exactly.
    TextOut(painter, captionX + button.Shadow, captionY + button.Shadow, caption, Qt::black);
    TextOut(painter, captionX, captionY, caption, ToQColor(button.CaptionColor));
    if (!flat) {
      const TColor rgb = ColorToRGB(button.ButtonColor);
      // A face whose RGB is 0 gets fixed white and grey edges instead of computed shades.
      const QColor light = rgb == 0 ? QColor(Qt::white) : ToQColor(LightenColor(rgb));
      const QColor dark = rgb == 0 ? grey : ToQColor(DarkenColor(rgb));
      // Without a bevel, the edge is one dark line on the right and bottom and one light line a
      // pixel inside at the top and left.
      if (b <= 0) {
        Line(painter, width - 1, 0, width - 1, height - 1, dark);
        Line(painter, 0, height - 1, width - 1, height - 1, dark);
        Line(painter, 1, 1, width - 2, 1, light);
        Line(painter, 1, 1, 1, height - 2, light);
      } else {
        BevelLines(painter, 0, 0, width, height, light, dark, b);
      }
    }
  }
  DrawBitmapAt(canvas, x, y, bitmap);
}

// ---------------------------------------------------------------- BAN
void DrawBanner(QPainter& canvas, int x, int y, std::string_view args, TTopicContext& context) {
  const TBannerParams p = DecodeBannerParams(args);
  QImage bitmap = ObjectBitmap(p.Width, p.Height, p.BackgroundColor);
  if (bitmap.isNull()) return;
  {
    QPainter painter(&bitmap);
    const std::string picture = TrimText(p.BackgroundPicture);
    if (!picture.empty()) {
      const std::string path = context.ResolvePicture(picture);
      // The picture is drawn at its own size from the top-left corner and is cut by the bitmap
      // edges.
      if (context.FileExists(path)) painter.drawImage(0, 0, LoadObjectPicture(path));
    }
    const QString text = AnsiToQString(context.SubstituteFields(ReadIniText(p.Text, false, context)));
    painter.setFont(MakeFont(p.FontName, p.FontSize, p.Bold, p.Italic));
    // A ShadowColor of -1 means no shadow. Stored colour numbers are one below the index
    // PaletteIndexToColor takes, hence the + 1.
    if (p.ShadowColor != -1)
      TextOut(painter, p.TextX + p.ShadowOffset, p.TextY + p.ShadowOffset, text,
              ToQColor(context.PaletteIndexToColor(p.ShadowColor + 1)));
    TextOut(painter, p.TextX, p.TextY, text, ToQColor(context.PaletteIndexToColor(p.TextColor + 1)));
  }
  DrawBitmapAt(canvas, x, y, bitmap);
}

// ---------------------------------------------------------------- DIV
void PaintBoxBitmap(QImage& bitmap, const TDivParams& box, const QImage& image, bool bevelAllowed) {
  QPainter painter(&bitmap);
  const int w = bitmap.width(), h = bitmap.height();
  // Border widths over 100 ask for a bevel of BorderWidth - 100 lines. When bevels are not
  // allowed, that same count is drawn as plain rings.
  if (box.BorderWidth > 100 && bevelAllowed) {
    DrawBevel(painter, w, h, true, box.BorderColor, box.BorderWidth - 100);
  } else if (box.BorderWidth > 0) {
    // A bevel width over an image keeps its lines, plain.
    const int lines = box.BorderWidth > 100 ? box.BorderWidth - 100 : box.BorderWidth;
    const QColor border = ToQColor(box.BorderColor);
    // Each ring is one PlainRectangle inset by i, and the count stops at half the smaller side,
    // rounded up. Example: 5 × 5 gives rings at insets 0, 1 and 2, the last a single pixel.
    for (int i = 0; i < lines && i < (std::min(w, h) + 1) / 2; ++i)
      PlainRectangle(painter, i, i, w - i, h - i, &border, nullptr);
  }
  // The image is drawn after the border, so it covers the border wherever they overlap.
  if (image.isNull()) return;
  if (box.Mosaic)
    TileImage(painter, QRect(0, 0, w, h), image);
  else
    painter.drawImage(0, 0, image);
}

void DrawBox(QPainter& canvas, int x, int y, const TDivParams& box) {
  if (box.End) return;
  QImage bitmap = ObjectBitmap(box.Width, box.Height, box.BackgroundColor);
  if (bitmap.isNull()) return;
  const std::string image = TrimText(box.Image);
  // The image path is used as given and checked with FileExists, not resolved through a context.
  // An empty or missing name leaves the border only.
  PaintBoxBitmap(bitmap, box, !image.empty() && FileExists(image) ? LoadObjectPicture(image) : QImage(), true);
  DrawBitmapAt(canvas, x, y, bitmap);
}

// ---------------------------------------------------------------- INP
void DrawInputPreview(QPainter& canvas, int x, int y, int width) {
  if (width <= 0) return;
  const QColor window = ToQColor(clWindow);
  const QColor black(Qt::black);
  // The height is fixed at 24 pixels; only the width comes from the caller, capped at
  // kMaxObjectSide.
  PlainRectangle(canvas, x, y, x + std::min(width, kMaxObjectSide), y + 24, &black, &window);
}

// ---------------------------------------------------------------- AVI
void DrawAviPreview(QPainter& canvas, int x, int y, std::string_view args) {
  const TAviParams p = DecodeAviParams(args);
  if (p.Width <= 0 || p.Height <= 0) return;
  const int w = std::min(p.Width, kMaxObjectSide), h = std::min(p.Height, kMaxObjectSide);
  canvas.save();
  const QColor white(Qt::white), black(Qt::black);
  PlainRectangle(canvas, x, y, x + w, y + h, &black, &white);
  const QImage video = VideoPicture();
  // The video picture is placed 5 pixels in from the top-left, and the file name without its
  // folder is centred over the box.
  if (!video.isNull()) canvas.drawImage(x + 5, y + 5, video);
  canvas.setFont(MakeFont("Arial", 16, false));
  canvas.setPen(black);
  canvas.drawText(QRect(x, y, w, h), Qt::AlignCenter, AnsiToQString(ExtractFileName(p.File)));
  canvas.restore();
}

void DrawBitmapAt(QPainter& canvas, int x, int y, const QImage& bitmap) {
  if (!bitmap.isNull()) canvas.drawImage(x, y, bitmap);
}
