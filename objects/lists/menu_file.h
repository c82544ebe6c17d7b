#pragma once
// The menu file (".mnu"): a drop-down menu of links and its look; root
// element "menu".
#include <string>

#include "objects/lists/object_files.h"
#include "platform/vcl/graphics.h"

enum class TMenuStyle { Office, Classic, Tree };

struct TMenuSettings {
  bool Vertical = false;               // "orient" "vbr", else "hbr"
  TMenuStyle Style = TMenuStyle::Tree;  // a menu whose style was never chosen is written "tree"
  std::string FontName = "Verdana, Arial";
  int FontSize = 12;
  std::string FontUnit = "pt";
  int Max = 1;                         // depth of the menu, 1..9
  TColor Colour = 0xFFFFFF;            // background
  TColor ActiveColour = 0xFF8080;      // RGB 128, 128, 255
  TColor BorderColour = 0x82B0BF;      // RGB 191, 176, 130
  TColor FontColour = 0;
  int BorderWidth = 22;
  std::string BorderUnit = "px";
  bool operator==(const TMenuSettings&) const = default;
};

inline constexpr const char* kMenuRoot = "menu";

// The units offered for sizes: the seven size keywords, then the lengths.
const std::vector<std::string>& MenuSizeUnits();
// True for the seven size keywords ("xx-small" ... "xx-large").
bool IsSizeKeyword(const std::string& unit);

// The root's attributes as the designer shows them: the style is always
// Office; an empty font gives "Verdana, Arial"; a size that is not a number
// or 0 gives 12, and 0 again when the unit is a size keyword or unknown; an
// empty unit gives "pt"; a border width that is not a number gives 22, an
// empty border unit "px"; colours only when present ("#RGB" or "#RRGGBB").
// A missing or non-numeric "max" raises EConvertError with a French message.
TMenuSettings ReadMenuSettings(const TxdataNode& root);
// Sets every attribute of the root, normalising font, size and unit as the
// designer saves them; "auto" is always "false".
void WriteMenuSettings(TxdataNode& root, const TMenuSettings& settings);
