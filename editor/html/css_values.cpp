/*
 * Colour and length helpers for CSS text. They turn colour text into a TColor: "#RGB" or "#RRGGBB"
 * hex, two region colours from an installable provider, or a named system colour given as
 * clSystemColor ORed with its index. They also map HTML colour names to hex, split lengths into a
 * number and a unit name and map the unit name back, and split a rule into its selector and body.
 * CssRegionColours returns the installed provider or else a default-constructed static fallback.
 * SetCssRegionColours only stores the pointer, so the caller keeps the object alive and passes
 * null to return to the fallback.
 */
#include "editor/html/css_values.h"

#include <array>
#include <utility>

#include "platform/vcl/sysutils.h"
#include "services/text/encoding.h"

namespace {
// The installed pointer is null until SetCssRegionColours sets it.
TCssRegionColours*& InstalledColours() {
  static TCssRegionColours* colours = nullptr;
  return colours;
}
}  // namespace

TCssRegionColours& CssRegionColours() {
  static TCssRegionColours fallback;
  TCssRegionColours* colours = InstalledColours();
  return colours != nullptr ? *colours : fallback;
}

void SetCssRegionColours(TCssRegionColours* colours) { InstalledColours() = colours; }

namespace {
// Gives -1 for any character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads "#RGB" / "#RRGGBB"; false when the text is not one.
bool ParseHashColour(const std::string& text, TColor& colour) {
  if (text.empty() || text[0] != '#' || (text.size() != 4 && text.size() != 7)) return false;
  int v[6];
  // In the short form, each digit is doubled. "#1a3" gives 0x11, 0xaa and 0x33, that is RGB(17,
  // 170, 51).
  if (text.size() == 4) {
    for (int i = 0; i < 3; ++i) {
      int d = HexDigit(text[static_cast<std::size_t>(i) + 1]);
      if (d < 0) return false;
      v[2 * i] = v[2 * i + 1] = d;
    }
  } else {
    for (int i = 0; i < 6; ++i) {
      v[i] = HexDigit(text[static_cast<std::size_t>(i) + 1]);
      if (v[i] < 0) return false;
    }
  }
  colour = RGB(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
  return true;
}

struct SystemName {
  const char* name;
  int index;
};
// Several names share an index, such as ButtonFace and ThreeDFace at 15.
constexpr std::array<SystemName, 28> kSystemColours{{
    {"ScrollBar", 0},         {"Background", 1},         {"ActiveCaption", 2},      {"InactiveCaption", 3},
    {"Menu", 4},              {"Window", 5},             {"WindowFrame", 6},        {"MenuText", 7},
    {"WindowText", 8},        {"CaptionText", 9},        {"ActiveBorder", 10},      {"InactiveBorder", 11},
    {"AppWorkspace", 12},     {"Highlight", 13},         {"HighlightText", 14},     {"ButtonFace", 15},
    {"ThreeDFace", 15},       {"ButtonShadow", 16},      {"ThreeDShadow", 16},      {"GrayText", 17},
    {"ButtonText", 18},       {"InactiveCaptionText", 19}, {"ButtonHighlight", 20}, {"ThreeDHighlight", 20},
    {"ThreeDDarkShadow", 21}, {"ThreeDLightShadow", 22}, {"InfoText", 23},          {"InfoBackground", 24},
}};
}  // namespace

TColor HexColorToColor(const std::string& text) {
  // Text not shaped like a hash colour gives 0 with no error. Only the right shape with a bad
  // digit throws, so "red" gives 0 and "#12G" throws.
  if (text.empty() || text[0] != '#' || (text.size() != 4 && text.size() != 7)) return 0;
  TColor c;
  if (!ParseHashColour(text, c))
    throw EConvertError("'" + text + "' n'est pas une valeur entière correcte"_a);
  return c;
}

bool TryCssColorToColor(const std::string& text, TColor& colour) {
  // Failure leaves colour at 0. Text starting with '#' is never tried as a name, and names match
  // in any case.
  colour = 0;
  if (!text.empty() && text[0] == '#') {
    if (ParseHashColour(text, colour)) return true;
    colour = 0;
    return false;
  }
  if (SameText(text, "vrScroll")) {
    colour = CssRegionColours().ScrollColour();
    return true;
  }
  if (SameText(text, "vrFixe")) {
    colour = CssRegionColours().FixedColour();
    return true;
  }
  for (const SystemName& s : kSystemColours)
    if (SameText(text, s.name)) {
      colour = clSystemColor | s.index;
      return true;
    }
  return false;
}

// 0 for unknown text, since TryCssColorToColor zeroes its output first.
TColor CssSystemColorToColor(const std::string& text) {
  TColor c;
  TryCssColorToColor(text, c);
  return c;
}

std::string HtmlColorNameToHex(const std::string& name) {
  static const std::pair<const char*, const char*> kNames[16] = {
      {"black", "#000000"},  {"silver", "#C0C0C0"}, {"gray", "#808080"},   {"white", "#FFFFFF"},
      {"maroon", "#800000"}, {"red", "#FF0000"},    {"purple", "#800080"}, {"fuchsia", "#FF00FF"},
      {"green", "#008000"},  {"lime", "#00FF00"},   {"olive", "#808000"},  {"yellow", "#FFFF00"},
      {"navy", "#000080"},   {"blue", "#0000FF"},   {"teal", "#008080"},   {"aqua", "#00FFFF"}};
  // Names match in any case, so "Navy" gives "#000080". Text starting with '#' comes back
  // lower-cased but unchecked, for example "#ABC" becomes "#abc". Anything else gives "".
  std::string lower = LowerCase(name);
  for (const auto& n : kNames)
    if (lower == n.first) return n.second;
  if (!lower.empty() && lower[0] == '#') return lower;
  return "";
}

void SplitCssLength(const std::string& value, std::string& number, std::string& unitName) {
  static const char* const kKeywords[] = {"normal", "xx-small", "x-small", "small", "medium", "large",
                                          "x-large", "xx-large", "larger", "smaller", "baseline", "sub",
                                          "super", "top", "text-top", "middle", "bottom", "text-bottom"};
  // Keywords must match exactly in lower case after trimming. Values shorter than two characters,
  // such as "5", leave both outputs unchanged.
  std::string v = Trim(value);
  for (const char* k : kKeywords)
    if (v == k) {
      number = v;
      unitName.clear();
      return;
    }
  if (v.size() < 2) return;
  if (v.back() == '%') {
    number = v.substr(0, v.size() - 1);
    unitName = "%";
    return;
  }
  static const std::pair<const char*, const char*> kUnits[] = {{"in", "in"},  {"mn", "mn"},     {"cm", "cm"},
                                                               {"em", "ems"}, {"ex", "exs"},    {"px", "pixels"},
                                                               {"pt", "points"}, {"pc", "picas"}};
  // The unit is the last two characters in any case, so "12PX" gives "12" and "pixels". With no
  // known unit, the whole value is the number and the unit is cleared.
  std::string tail = LowerCase(v.substr(v.size() - 2));
  for (const auto& u : kUnits)
    if (tail == u.first) {
      number = v.substr(0, v.size() - 2);
      unitName = u.second;
      return;
    }
  number = v;
  unitName.clear();
}

std::string CssUnitSuffix(const std::string& unitName) {
  // The reverse of SplitCssLength. No unit means pixels, while "%", "in", "cm" and "mn" pass
  // through as they are.
  if (unitName.empty() || unitName == "pixels") return "px";
  if (unitName == "points") return "pt";
  if (unitName == "picas") return "pc";
  if (unitName == "ems") return "em";
  if (unitName == "exs") return "ex";
  return unitName;
}

void SplitCssRule(const std::string& rule, std::string& selector, std::string& body) {
  const std::size_t open = rule.find('{');
  // Without '{', both outputs are left unchanged. Without '}', the body is the untrimmed rest of
  // the rule.
  if (open == std::string::npos) return;
  selector = Trim(std::string_view(rule).substr(0, open));
  const std::string_view rest = std::string_view(rule).substr(open + 1);
  const std::size_t close = rest.find('}');
  body = close == std::string_view::npos ? std::string(rest) : Trim(rest.substr(0, close));
}
