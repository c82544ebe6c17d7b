/*
 * Maps the attributes of a menu file's root element to TMenuSettings and back, applying the same
 * font defaults in both directions. Reading goes through ObjectAttribute, so values are decoded
 * before they are parsed, and writing goes through SetObjectAttribute, so they are encoded. The
 * table from MenuSizeUnits is used twice: to tell size keywords from lengths, and to reject units
 * it lacks. In both of those cases the font size becomes 0.
 */
#include "objects/lists/menu_file.h"

#include <algorithm>

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"

// Built once on the first call and then shared. Its order matters, because IsSizeKeyword treats
// the first seven entries as the keywords.
const std::vector<std::string>& MenuSizeUnits() {
  static const std::vector<std::string> units = {"xx-small", "x-small", "small", "medium", "large", "x-large",
                                                 "xx-large", "%",       "in",    "cm",     "mn",    "pt",
                                                 "pc",       "px"};
  return units;
}

bool IsSizeKeyword(const std::string& unit) {
  const auto& u = MenuSizeUnits();
  // Searches only the first seven entries: "large" is found at position 4 and gives true, while
  // "px" sits at 13 and gives false.
  return std::find(u.begin(), u.begin() + 7, unit) != u.begin() + 7;
}

namespace {

bool IsKnownUnit(const std::string& unit) {
  const auto& u = MenuSizeUnits();
  return std::find(u.begin(), u.end(), unit) != u.end();
}

// Leaves `colour` as it was unless the text starts with '#' and parses, so a missing or malformed
// attribute keeps the TMenuSettings default.
void ReadColour(const TxdataNode& root, const char* name, TColor& colour) {
  const std::string text = ObjectAttribute(root, name);
  TColor read = 0;
  if (!text.empty() && text[0] == '#' && TryCssColorToColor(text, read)) colour = read;
}

}  // namespace

TMenuSettings ReadMenuSettings(const TxdataNode& root) {
  TMenuSettings s;
  // Any value but "vbr", including an absent attribute, reads as horizontal.
  s.Vertical = ObjectAttribute(root, "orient") == "vbr";
  s.Style = TMenuStyle::Office;
  s.FontName = ObjectAttribute(root, "fonte-name");
  if (s.FontName.empty()) s.FontName = "Verdana, Arial";
  // A non-numeric size and an explicit 0 both end up as 12. The unit check below may then set it
  // back to 0.
  s.FontSize = StrToIntDef(ObjectAttribute(root, "fonte-size"), 0);
  if (s.FontSize == 0) s.FontSize = 12;
  s.FontUnit = ObjectAttribute(root, "fonte-size-unit");
  if (s.FontUnit.empty()) s.FontUnit = "pt";
  // For example, size 14 with unit "large" gives 0, and so does unit "em", which is not in the
  // table.
  if (IsSizeKeyword(s.FontUnit) || !IsKnownUnit(s.FontUnit)) s.FontSize = 0;
  // Unlike the font size, a border width of 0 in the file is kept; only text that is not a number
  // gives 22.
  s.BorderWidth = StrToIntDef(ObjectAttribute(root, "border-width"), 22);
  s.BorderUnit = ObjectAttribute(root, "border-width-unit");
  if (s.BorderUnit.empty()) s.BorderUnit = "px";
  ReadColour(root, "color", s.Colour);
  ReadColour(root, "color-actif", s.ActiveColour);
  ReadColour(root, "color-border", s.BorderColour);
  ReadColour(root, "fonte-color", s.FontColour);
  int max = 0;
  const std::string maxText = ObjectAttribute(root, "max");
  // The untrimmed text goes into the message so it shows what the file held. An absent attribute
  // reads as an empty string and so throws.
  if (!TryStrToInt(Trim(maxText), max)) throw EConvertError(MsgMenuDepthInvalid() + "\"" + maxText + "\"");
  s.Max = max;
  return s;
}

void WriteMenuSettings(TxdataNode& root, const TMenuSettings& in) {
  // Works on a copy, so the normalising below never changes the caller's settings.
  TMenuSettings s = in;
  if (Trim(s.FontName).empty()) s.FontName = "Verdana, Arial";
  if (s.FontUnit.empty()) s.FontUnit = "pt";
  // Mirrors ReadMenuSettings, with the size check placed so that a zero size with a known length
  // unit becomes 12 and is not kept at 0.
  if (IsSizeKeyword(s.FontUnit) || !IsKnownUnit(s.FontUnit)) s.FontSize = 0;
  else if (s.FontSize == 0) s.FontSize = 12;
  SetObjectAttribute(root, "orient", s.Vertical ? "vbr" : "hbr");
  SetObjectAttribute(root, "type", s.Style == TMenuStyle::Office ? "office"
                                   : s.Style == TMenuStyle::Classic ? "classic"
                                                                    : "tree");
  SetObjectAttribute(root, "fonte-name", s.FontName);
  SetObjectAttribute(root, "fonte-size", std::to_string(s.FontSize));
  SetObjectAttribute(root, "fonte-size-unit", s.FontUnit);
  SetObjectAttribute(root, "max", std::to_string(s.Max));
  SetObjectAttribute(root, "color", ColorToHtml(s.Colour));
  SetObjectAttribute(root, "color-actif", ColorToHtml(s.ActiveColour));
  SetObjectAttribute(root, "color-border", ColorToHtml(s.BorderColour));
  // The hover and split border colours both take BorderColour, since the settings hold no separate
  // value for them.
  SetObjectAttribute(root, "color-border-hover", ColorToHtml(s.BorderColour));
  SetObjectAttribute(root, "color-border-split", ColorToHtml(s.BorderColour));
  SetObjectAttribute(root, "fonte-color", ColorToHtml(s.FontColour));
  SetObjectAttribute(root, "border-width", std::to_string(s.BorderWidth));
  SetObjectAttribute(root, "border-width-unit", s.BorderUnit);
  SetObjectAttribute(root, "auto", "false");
}
