#pragma once
// What the text enrichment form edits, without a widget: the parameter text
// of an FNT code (spec ":" text) read into values, the values written back as
// a spec, and the CSS declarations that stand for an old direct font.
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

struct TFontRunValues {
  std::string Text;
  std::string CssClass;   // empty: none
  std::string FontName;   // empty: the default font ("-")
  int Size = 10;          // 0: the default size ("-")
  TColor Color = 0;       // -1: the default colour ("-")
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;

  bool operator==(const TFontRunValues&) const = default;
};

// The values of an old parameter text: a direct font when it holds a comma,
// else a style reference (a class and "." may stand in front of the style
// name) resolved to its direct font, "-,-,-,-" when the style is unknown. A
// class and "." in front of the font name give the CSS class. A size that is
// not a number keeps the spin's value (10).
TFontRunValues DecodeFontRunParams(std::string_view params);
// The spec: font (or "-") with the class and "." in front when there is one,
// the whole field cut to 32 characters; size or "-"; "$" and six hexadecimal
// digits of the colour value (blue, green, red) or "-"; the letters G, I, U, S
// of the attributes or "-".
std::string BuildFontSpec(const TFontRunValues& values);
// The CSS declarations of the direct font, as name=value lines: font family,
// size in points (above 0), weight, style, decoration and colour (when not
// default, "#RRGGBB", or "#RGB" when every pair repeats one digit).
TStringList FontCssDeclarations(const TFontRunValues& values);
// A colour value as CSS text: "#RRGGBB", or "#RGB" when it can be shortened.
std::string CssShortColour(TColor color);

// The text enrichment form's defaults: "Fonte Util." of "CONFIG" when it is
// missing, and the text the preview shows for an empty run.
inline constexpr const char* kDefaultFontSpec = "Arial,10,1,-:";
inline constexpr const char* kEmptyPreviewText = " aZeRtY";
