// TPdf.DrawCssBox: the background, background picture, borders and text
// decoration that the style sheet gives a laid-out item.
#include <QImage>
#include <cctype>
#include <cstdlib>

#include "platform/vcl/sysutils.h"
#include "publish/pdf/pdf_context.h"
#include "publish/pdf/pdf_writer.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"

// The style-sheet values below (colours, item lengths, background positions)
// are read with small parsers of their own.
namespace {

std::string Css(const std::string& cls, const char* property) {
  return Trim(PdfCssPropertyValue(cls, property));
}

int HexValue(std::string_view hex) {
  int v = 0;
  for (char ch : hex) {
    const int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                  : (ch >= 'a' && ch <= 'f')                    ? ch - 'a' + 10
                  : (ch >= 'A' && ch <= 'F')                    ? ch - 'A' + 10
                                                                : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// "#rrggbb", "#rgb", "$bbggrr", "rgb(r, g, b)" or a basic colour name; false
// for none, "transparent" and anything unreadable.
bool CssColor(const std::string& text, TColor& color) {
  const std::string t = LowerCase(Trim(text));
  if (t.empty() || t == "none" || t == "transparent") return false;
  if (t[0] == '#') {
    std::string h = t.substr(1);
    if (h.size() == 3) h = {h[0], h[0], h[1], h[1], h[2], h[2]};
    if (h.size() != 6) return false;
    const int r = HexValue(h.substr(0, 2)), g = HexValue(h.substr(2, 2)), b = HexValue(h.substr(4, 2));
    if (r < 0 || g < 0 || b < 0) return false;
    color = RGB(r, g, b);
    return true;
  }
  if (t[0] == '$') {
    const int v = HexValue(t.substr(1));
    if (v < 0 || t.size() > 7) return false;
    color = v;
    return true;
  }
  if (t.rfind("rgb(", 0) == 0) {
    int c[3] = {0, 0, 0};
    const char* p = t.c_str() + 4;
    for (int& v : c) {
      char* end = nullptr;
      v = static_cast<int>(std::strtol(p, &end, 10));
      if (end == p) return false;
      v = v < 0 ? 0 : v > 255 ? 255 : v;
      p = end;
      while (*p == ' ' || *p == ',') ++p;
    }
    color = RGB(c[0], c[1], c[2]);
    return true;
  }
  static const std::pair<const char*, TColor> kNames[] = {
      {"black", clBlack}, {"white", clWhite},     {"red", clRed},       {"lime", clLime},   {"green", clGreen},
      {"blue", clBlue},   {"yellow", clYellow},   {"aqua", clAqua},     {"cyan", clAqua},   {"fuchsia", clFuchsia},
      {"magenta", clFuchsia}, {"silver", clSilver}, {"gray", clGray}, {"grey", clGray},   {"maroon", clMaroon},
      {"olive", clOlive}, {"navy", clNavy},       {"purple", clPurple}, {"teal", clTeal},   {"orange", RGB(255, 165, 0)},
  };
  for (const auto& [name, value] : kNames)
    if (t == name) {
      color = value;
      return true;
    }
  return false;
}

// A length in points: "px" and "pt" as points, "%" of the reference width,
// "em" of 12 points, "cm", "mm" and "in"; the current value when absent,
// "auto" or unreadable.
int CssLength(const std::string& text, int reference, int current) {
  const std::string t = LowerCase(Trim(text));
  if (t.empty() || t == "auto") return current;
  char* end = nullptr;
  const double v = CStrToD(t.c_str(), &end);
  if (end == t.c_str()) return current;
  const std::string unit = Trim(std::string_view(end));
  double points = v;
  if (unit == "%") points = reference * v / 100.0;
  else if (unit == "em") points = v * 12.0;
  else if (unit == "cm") points = v * 72.0 / 2.54;
  else if (unit == "mm") points = v * 72.0 / 25.4;
  else if (unit == "in") points = v * 72.0;
  return PdfRound(points);
}

// The text inside "url(" and ")", without quotes; empty otherwise.
std::string CssUrl(const std::string& value) {
  const std::string lower = LowerCase(value);
  const std::size_t p = lower.find("url(");
  if (p == std::string::npos) return {};
  const std::size_t e = value.find(')', p + 4);
  if (e == std::string::npos) return {};
  std::string url = Trim(value.substr(p + 4, e - p - 4));
  if (url.size() >= 2 && (url.front() == '"' || url.front() == '\'') && url.back() == url.front())
    url = url.substr(1, url.size() - 2);
  return url;
}

bool IsTextKind(int kind) { return kind == 4 || kind == 5 || kind == 143 || kind == 154; }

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
    path = PdfProjectImagePath(name);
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
  TColor background = clNone;
  if (!CssColor(Css(cls, "Background-Color"), background)) background = clNone;
  int w = CssLength(Css(cls, "Width"), item.ReferenceWidth, width);
  int h = CssLength(Css(cls, "Height"), item.ReferenceWidth, height);
  item.PaddingLeft = CssLength(Css(cls, "padding-left"), item.ReferenceWidth, item.PaddingLeft);
  item.PaddingTop = CssLength(Css(cls, "padding-top"), item.ReferenceWidth, item.PaddingTop);
  const bool textKind = IsTextKind(item.Kind);

  if (background != clNone && ColorToRGB(background) != ColorToRGB(PageColor)) {
    if (textKind) FillRectBody(x, y, background, background, h, w);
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
      else if (borderStyle == 2) DashLineAbs(s[0], s[1], 2, 0, s[3], s[2]);
      else DashLineAbs(s[0], s[1], 4, 2, s[3], s[2]);
    }
  }

  if (item.Kind == 4 || item.Kind == 143) {
    const bool bold = LowerCase(Css(cls, "font-weight")).find("bold") != std::string::npos;
    const std::string decoration = LowerCase(Css(cls, "text-decoration"));
    TColor color = TextColor;
    if (!CssColor(Css(cls, "Color"), color)) color = TextColor;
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
