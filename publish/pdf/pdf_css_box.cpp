// TPdf.DrawCssBox: the background, background picture, borders and text
// decoration that the style sheet gives a laid-out item.
#include <QImage>

#include "platform/vcl/sysutils.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "styles/model/html_css.h"

namespace {

std::string Css(const std::string& cls, const char* property) {
  return Trim(PdfCssPropertyValue(cls, property));
}

// A colour of the class through the system's colour reader: none for an
// absent value, "none" and "transparent".
TColor CssColour(const std::string& cls, const char* property) { return CssColorToColor(Css(cls, property)); }

// A length of the class through the style sheet's length reader; the current
// value when the class sets none ("auto" sets none either).
int CssLength(const std::string& value, int reference, int current) {
  if (value.empty() || SameText(value, "auto")) return current;
  return THtmlCss::CssSizeToPixels(reference, value);
}

// The picture named inside "url(" and ")", without the quotes CSS allows
// around it; empty otherwise.
std::string CssUrl(const std::string& value) {
  std::string url = Trim(TextBetween(value, "url(", ")"));
  if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
    url = Trim(url.substr(1, url.size() - 2));
  return url;
}

bool IsTextKind(int kind) { return kind == 4 || kind == 5 || kind == 143 || kind == 154; }

// A table cell's box (the row-start kind) is the cell's own place in the
// table: it is filled edge to edge, as the table fills the cell.
constexpr int kTableCell = 126;

}  // namespace

void TPdf::DrawCssBackgroundImage(int x, int y, TPdfBoxItem& item, int h, int w, TColor background, bool textKind) {
  const std::string& cls = item.CssClass;
  const std::string url = CssUrl(Css(cls, "Background-Image"));
  if (url.empty()) return;
  const std::string file = PdfFindImageFile(url);
  if (!FileExists(file)) return;
  const QImage picture = PdfLoadPicture(file).convertToFormat(QImage::Format_RGB32);
  if (picture.isNull()) return;
  const std::string repeat = LowerCase(Css(cls, "Background-Repeat"));
  const bool repeatX = repeat == "repeat" || repeat == "repeat-x";
  const bool repeatY = repeat == "repeat" || repeat == "repeat-y";
  int bw = repeatX ? w : picture.width();
  int bh = repeatY ? h : picture.height();
  if (bw > w) bw = w;
  if (bh > h) bh = h;
  if (bw <= 0 || bh <= 0) return;

  const TColor fill = ColorToRGB(background == clNone ? clWhite : background);
  QImage bitmap(bw, bh, QImage::Format_RGB32);
  bitmap.fill(qRgb(GetRValue(fill), GetGValue(fill), GetBValue(fill)));
  // The picture's top-left colour is transparent: the background shows there.
  const QRgb transparent = picture.pixel(0, 0);
  for (int ty = 0; ty < bh; ty += picture.height())
    for (int tx = 0; tx < bw; tx += picture.width())
      for (int py = 0; py < picture.height() && ty + py < bh; ++py) {
        const auto* src = reinterpret_cast<const QRgb*>(picture.constScanLine(py));
        auto* dst = reinterpret_cast<QRgb*>(bitmap.scanLine(ty + py));
        for (int px = 0; px < picture.width() && tx + px < bw; ++px)
          if (src[px] != transparent) dst[tx + px] = src[px];
      }

  // "Background-Position": vertical first, then horizontal.
  const std::string position = LowerCase(Css(cls, "Background-Position"));
  std::string first = position, second;
  const std::size_t blank = position.find(' ');
  if (blank != std::string::npos) {
    first = position.substr(0, blank);
    second = Trim(position.substr(blank + 1));
  }
  int dy = first == "top" ? 0 : first == "bottom" ? h - bh : CssLength(first, h, 0);
  int dx = second == "left" ? 0 : second == "right" ? w - bw : CssLength(second, w, 0);
  if (dy < 0) dy = 0;
  if (dx < 0) dx = 0;

  // One file per distinct bitmap: boxes of one class with other sizes or
  // colours get files of their own, or the last one written would show in
  // every box (the file is read when the document is saved).
  const std::string key = cls + '\n' + file + '\n' + std::to_string(bw) + 'x' + std::to_string(bh) + '\n' +
                          std::to_string(fill) + '\n' + repeat;
  std::string path;
  int sameClass = 0;
  const std::string prefix = cls + '\n';
  for (const CssPicture& p : cssPictures_) {
    if (p.key == key) {
      path = p.file;
      break;
    }
    if (p.key.compare(0, prefix.size(), prefix) == 0) ++sameClass;
  }
  if (path.empty()) {
    const std::string name =
        "pdf-css-" + cls + (sameClass == 0 ? std::string() : "-" + std::to_string(sameClass + 1)) + ".bmp";
    path = PictureFolder.empty() ? PdfProjectImagePath(name) : IncludeTrailingPathDelimiter(PictureFolder) + name;
    const std::string folder = ExtractFilePath(path);
    if (!folder.empty()) ForceFolder(folder);
    if (!SaveImageFile(path, bitmap, "BMP")) return;
    cssPictures_.push_back({key, path});
  }
  if (!FileExists(path)) return;
  DrawImage(path, x + dx - (textKind ? item.PaddingLeft : 0), bh, bw, y + dy + bh);
}

void TPdf::DrawCssBox(int x, int y, TPdfBoxItem& item, int widthLimit, int height, int width) {
  if (!item.Visible || item.Width <= 0) return;
  item.DrawY = y;
  if (x < LeftMargin - 4) x = LeftMargin + 4;
  const std::string& cls = item.CssClass;
  const std::string border = LowerCase(Css(cls, "border-style"));
  const int borderStyle = border == "solid" ? 1 : border == "dotted" ? 2 : border == "dashed" ? 3 : 0;
  const TColor background = CssColour(cls, "Background-Color");
  int w = CssLength(Css(cls, "Width"), item.ReferenceWidth, width);
  int h = CssLength(Css(cls, "Height"), item.ReferenceWidth, height);
  item.PaddingLeft = CssLength(Css(cls, "padding-left"), item.ReferenceWidth, item.PaddingLeft);
  item.PaddingTop = CssLength(Css(cls, "padding-top"), item.ReferenceWidth, item.PaddingTop);
  const bool textKind = IsTextKind(item.Kind);

  if (background != clNone && ColorToRGB(background) != ColorToRGB(PageColor)) {
    if (textKind || item.Kind == kTableCell) FillRectBody(x, y, background, background, h, w);
    else FillRectBody(x - 2, y + 1, background, background, h - 4, w);
  }

  DrawCssBackgroundImage(x, y, item, h, w, background, textKind);

  const int x0 = x, y0 = y + TopMargin, x1 = x + w, y1 = y + h + TopMargin;
  if (borderStyle != 0) {
    // top, left, bottom, right
    const int sides[4][4] = {{x0, y0, x1, y0}, {x0, y0, x0, y1}, {x0, y1, x1, y1}, {x1, y0, x1, y1}};
    for (int i = 0; i < 4; ++i) {
      if (item.BorderWidth[i] <= 0 || item.BorderColor[i] == clNone) continue;
      SetLineWidth(item.BorderWidth[i]);
      SetStrokeColor(item.BorderColor[i]);
      const int* s = sides[i];
      if (borderStyle == 1) LineAbs(s[0], s[1], s[3], s[2]);
      // Dots as long as the line is wide, as far apart: dashes of no length
      // with square ends, as "[0 2]" writes them, show nothing in a reader.
      else if (borderStyle == 2) DashLineAbs(s[0], s[1], item.BorderWidth[i], item.BorderWidth[i], s[3], s[2]);
      else DashLineAbs(s[0], s[1], 4, 2, s[3], s[2]);
    }
  }

  if (item.Kind == 4 || item.Kind == 143) {
    const bool bold = LowerCase(Css(cls, "font-weight")).find("bold") != std::string::npos;
    const std::string decoration = LowerCase(Css(cls, "text-decoration"));
    TColor color = CssColour(cls, "Color");
    if (color == clNone) color = TextColor;
    if (decoration.find("overline") != std::string::npos) {
      SetLineWidth(1);
      SetStrokeColor(color);
      LineAbs(x0, y0, y0, x1);
    }
    if (decoration.find("underline") != std::string::npos) {
      SetLineWidth(1);
      SetStrokeColor(color);
      LineAbs(x0, y1, y1, x1);
    }
    if (decoration.find("line-through") != std::string::npos) {
      SetLineWidth(bold ? 2 : 1);
      SetStrokeColor(color);
      const int ly = y0 + item.Ascent + h / 2;
      LineAbs(x0, ly, ly, x1);
    }
  }
}
