/*
 * Converts an FNT parameter text into TFontRunValues and writes those values back out, either as a
 * spec or as CSS declarations. Decoding first turns a style reference into a direct font text,
 * then lets DecodeFontParams read the fields. This code adds only what that leaves out: the class
 * prefix on the font name, the size, and the default colour. BuildFontSpec writes the four fields
 * in the same comma order that the decoder counts.
 */
#include "objects/dialogs/font_values.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "services/text/text_conversions.h"
#include "services/toolbox/output_styles.h"
#include "topic/display/object_params.h"

namespace {
// The field count is the number of commas plus one: "Arial,10" gives 2, and an empty spec gives 1.
int CountFields(std::string_view spec) { return static_cast<int>(std::count(spec.begin(), spec.end(), ',')) + 1; }

// The size field: "-" is the default; a number read from its leading digits;
// anything else leaves the value it had.
int ReadSize(std::string_view field, int before) {
  // Digits are read until a non-digit or until the value reaches 100000, which keeps it inside an
  // int. For example, "12pt" gives 12, "1234567" stops at 123456, and "pt" returns `before`.
  const std::string text = TrimText(field);
  if (text == "-") return 0;
  int value = 0;
  std::size_t i = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && value < 100000; ++i)
    value = value * 10 + (text[i] - '0');
  return i == 0 ? before : value;
}

// Returns field n, counting from 0, or empty when the text has fewer fields. For example,
// NthField("Arial,10,$FF,G", 1) is "10".
std::string NthField(std::string_view text, int n) {
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
  const std::size_t end = text.find(',', start);
  return std::string(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}
}  // namespace

TFontRunValues DecodeFontRunParams(std::string_view params) {
  TFontRunValues v;
  std::string direct(params);
  // A text without a comma is a style reference. Any class set here can still be replaced below by
  // a class written in front of the resolved font name.
  if (params.find(',') == std::string_view::npos) {
    // A style reference: "[class.]style[:text]".
    const std::size_t colon = params.find(':');
    std::string style(params.substr(0, colon));
    const std::string text = colon == std::string_view::npos ? std::string() : std::string(params.substr(colon + 1));
    if (const std::size_t dot = style.find('.'); dot != std::string::npos) {
      v.CssClass = style.substr(0, dot);
      style = style.substr(dot + 1);
    }
    direct = ResolveStyleReference(style + ":" + text);
    // If the resolved text still has no comma, the style is unknown, and every field falls back to
    // its default while the text is kept. For example, an unknown "note:Hi" becomes "-,-,-,-:Hi".
    if (direct.find(',') == std::string::npos) direct = "-,-,-,-:" + text;
  }
  const TFontParams p = DecodeFontParams(direct);
  // The spec is the part before ':', or the whole text when there is no colon.
  const std::string spec = direct.substr(0, direct.find(':'));
  const int fields = CountFields(spec);
  v.Text = p.Text;
  v.FontName = p.FontName;
  if (const std::size_t dot = v.FontName.find('.'); dot != std::string::npos) {
    v.CssClass = v.FontName.substr(0, dot);
    v.FontName = v.FontName.substr(dot + 1);
    if (v.FontName == "-") v.FontName.clear();
  }
  // Size and colour are read only when their fields exist, so a short spec keeps the defaults
  // (size 10, colour 0). A negative decoded colour means "-", which is stored as -1; any other
  // value is masked to 24 bits.
  if (fields >= 2) v.Size = ReadSize(NthField(spec, 1), v.Size);
  if (fields >= 3) v.Color = p.Color < 0 ? -1 : (p.Color & 0xFFFFFF);
  v.Bold = p.Bold;
  v.Italic = p.Italic;
  v.Underline = p.Underline;
  v.StrikeOut = p.StrikeOut;
  return v;
}

std::string BuildFontSpec(const TFontRunValues& v) {
  std::string font = v.FontName.empty() ? std::string("-") : v.FontName;
  if (!v.CssClass.empty()) font = v.CssClass + "." + font;
  // The 32-character limit counts the class and the dot as well as the font name.
  if (font.size() > 32) font.resize(32);
  // For example, FontName "Arial", Size 12, Color 0xFF, Bold and Underline give
  // "Arial,12,$0000FF,GU".
  std::string spec = font + "," + (v.Size > 0 ? std::to_string(v.Size) : std::string("-")) + ",";
  if (v.Color < 0) {
    spec += "-";
  } else {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(v.Color) & 0xFFFFFFu);
    spec += std::string("$") + hex;
  }
  std::string styles;
  if (v.Bold) styles += 'G';
  if (v.Italic) styles += 'I';
  if (v.Underline) styles += 'U';
  if (v.StrikeOut) styles += 'S';
  return spec + "," + (styles.empty() ? std::string("-") : styles);
}

std::string CssShortColour(TColor color) {
  const int r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  char text[8];
  // A channel that is a multiple of 17 is a doubled hexadecimal digit (17 is 0x11). So (255,136,0)
  // gives "#F80", while (255,128,0) stays "#FF8000".
  if (r % 17 == 0 && g % 17 == 0 && b % 17 == 0)
    std::snprintf(text, sizeof text, "#%X%X%X", r / 17, g / 17, b / 17);
  else
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
  return text;
}

TStringList FontCssDeclarations(const TFontRunValues& v) {
  TStringList lines;
  if (!v.FontName.empty()) lines.Add("Font-family=" + v.FontName);
  if (v.Size > 0) lines.Add("Font-size=" + std::to_string(v.Size) + "pt");
  if (v.Bold) lines.Add("Font-weight=bold");
  if (v.Italic) lines.Add("Font-style=italic");
  // With both flags set this reads "underline line-through". Underline alone leaves a trailing
  // space, which the trim removes.
  std::string decoration = std::string(v.Underline ? "underline " : "") + (v.StrikeOut ? "line-through" : "");
  decoration = TrimText(decoration);
  if (!decoration.empty()) lines.Add("text-decoration=" + decoration);
  if (v.Color >= 0) lines.Add("color=" + CssShortColour(v.Color));
  return lines;
}
