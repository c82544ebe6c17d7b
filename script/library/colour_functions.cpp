// Built-ins over colours: Windows colour values (red in the low byte), system
// colours (negative values) resolved through the desktop's palette, and
// colour texts read by TextToColor.
#include <QGuiApplication>
#include <QPalette>

#include "platform/vcl/graphics.h"
#include "script/engine/text_to_color.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/system_colours.h"
#include "services/text/string_routines.h"
#include "services/toolbox/colour_routines.h"

using namespace scriptlib;

namespace {

// The palette role that stands for each desktop colour index; -1 where the
// palette has none (the class library's fixed colour is used then).
struct TRoleOf {
  int index;
  QPalette::ColorGroup group;
  QPalette::ColorRole role;
};
constexpr TRoleOf kRoles[] = {
    {0, QPalette::Active, QPalette::Button},            // scroll bar
    {1, QPalette::Active, QPalette::Dark},              // desktop background
    {2, QPalette::Active, QPalette::Highlight},         // active caption
    {3, QPalette::Inactive, QPalette::Mid},             // inactive caption
    {4, QPalette::Active, QPalette::Window},            // menu
    {5, QPalette::Active, QPalette::Base},              // window
    {6, QPalette::Active, QPalette::Shadow},            // window frame
    {7, QPalette::Active, QPalette::WindowText},        // menu text
    {8, QPalette::Active, QPalette::Text},              // window text
    {9, QPalette::Active, QPalette::HighlightedText},   // caption text
    {10, QPalette::Active, QPalette::Window},           // active border
    {11, QPalette::Inactive, QPalette::Window},         // inactive border
    {12, QPalette::Active, QPalette::Dark},             // application work space
    {13, QPalette::Active, QPalette::Highlight},        // highlight
    {14, QPalette::Active, QPalette::HighlightedText},  // highlighted text
    {15, QPalette::Active, QPalette::Button},           // button face
    {16, QPalette::Active, QPalette::Dark},             // button shadow
    {17, QPalette::Disabled, QPalette::Text},           // grey text
    {18, QPalette::Active, QPalette::ButtonText},       // button text
    {19, QPalette::Inactive, QPalette::WindowText},     // inactive caption text
    {20, QPalette::Active, QPalette::Light},            // button highlight
    {21, QPalette::Active, QPalette::Shadow},           // 3D dark shadow
    {22, QPalette::Active, QPalette::Midlight},         // 3D light
    {23, QPalette::Active, QPalette::ToolTipText},      // tooltip text
    {24, QPalette::Active, QPalette::ToolTipBase},      // tooltip background
    {26, QPalette::Active, QPalette::Link},             // hot light
};

// A colour argument: a number as it is, a text through TextToColor.
TColor ColourArgument(TNativeCall& c, int i) {
  const TVariant& v = c.Arg(i);
  return v.IsString() ? TextToColor(v.StrRef()) : v.ToInt();
}

TVariant Colour(TColor colour) { return TVariant::Int(colour); }

}  // namespace

TColor SystemColorToRgb(TColor colour) {
  if (colour >= 0) return colour;
  const int index = static_cast<int>(static_cast<std::uint32_t>(colour) & 0xFFu);
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    const QPalette palette = QGuiApplication::palette();
    for (const TRoleOf& r : kRoles)
      if (r.index == index) {
        const QColor q = palette.color(r.group, r.role);
        return RGB(q.red(), q.green(), q.blue());
      }
  }
  return ColorToRGB(clSystemColor | index);
}

void RegisterColourFunctions() {
  RegisterFunction(
      "RGB",
      [](TNativeCall& c) { return Colour(c.Arg(0).ToInt() + c.Arg(1).ToInt() * 256 + c.Arg(2).ToInt() * 65536); },
      {V, V, V});
  RegisterFunction("COLORTORGB", [](TNativeCall& c) { return Colour(SystemColorToRgb(c.Arg(0).ToInt())); }, {V});
  RegisterFunction(
      "COLORTOSTRING",
      [](TNativeCall& c) {
        TColor colour = c.Arg(0).ToInt();
        // Scripts number system colours with the highest bit only.
        if (colour < 0) colour = clSystemColor | (static_cast<std::uint32_t>(colour) & 0xFFu);
        return TVariant::Str(ColorToString(colour));
      },
      {V});
  RegisterFunction("STRINGTOCOLOR", [](TNativeCall& c) { return Colour(TextToColor(Text(c, 0))); }, {V});
  RegisterFunction(
      "GetRGB",
      [](TNativeCall& c) {
        const TColor colour = ColourArgument(c, 0);
        c.Arg(1) = TVariant::Int(colour & 0xFF);
        c.Arg(2) = TVariant::Int((colour >> 8) & 0xFF);
        c.Arg(3) = TVariant::Int((colour >> 16) & 0xFF);
        return Nothing();
      },
      {V, R, R, R});
  RegisterFunction(
      "GetHightLightColor", [](TNativeCall& c) { return Colour(LightenColor(SystemColorToRgb(ColourArgument(c, 0)))); },
      {V});
  RegisterFunction(
      "GetShadowColor", [](TNativeCall& c) { return Colour(DarkenColor(SystemColorToRgb(ColourArgument(c, 0)))); },
      {V});
  RegisterFunction(
      "GetHightLightColorValue",
      [](TNativeCall& c) { return Colour(LightenColorBy(SystemColorToRgb(ColourArgument(c, 0)), c.Arg(1).ToInt())); },
      {V, V});
  RegisterFunction(
      "GetShadowColorValue",
      [](TNativeCall& c) { return Colour(DarkenColorBy(SystemColorToRgb(ColourArgument(c, 0)), c.Arg(1).ToInt())); },
      {V, V});
  RegisterFunction(
      "ColorToHtml", [](TNativeCall& c) { return TVariant::Str(ColorToHtml(SystemColorToRgb(ColourArgument(c, 0)))); },
      {V});
}
