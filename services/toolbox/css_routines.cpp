/*
 * Turns CSS colour texts into colour values, collects the class names defined in the project's
 * style sheets, edits one rule of a sheet, installs a theme into an output sheet and writes font
 * codes and quick-font choices as CSS. Everything that reaches the project, the publication or a
 * dialog goes through the TCssToolboxLinks object returned by CssToolboxLinks. That object is the
 * one installed with SetCssToolboxLinks, or else a static default instance, and that pointer is
 * the only state shared between calls. Sheet paths from ProjectSheetPaths pass through
 * ResolveCssSheetPath before being read. TClassNameCollector then turns their text into distinct
 * class names in the order they first appear.
 */
#include "services/toolbox/css_routines.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "mainwindow/palette/palette.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/text/string_routines.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"

namespace {
// A function-local static, so the pointer is null before anything is installed; returning a
// reference lets SetCssToolboxLinks assign it in place.
TCssToolboxLinks*& InstalledLinks() {
  static TCssToolboxLinks* links = nullptr;
  return links;
}

// The CSS colour names, sorted, with their RRGGBB values.
struct NamedColour {
  const char* name;
  std::uint32_t rgb;
};
// Must stay in ascending strcmp order, because CssNamedColor finds a name by binary search; an
// entry out of place may never be found.
constexpr NamedColour kCssColours[] = {
    {"aliceblue", 0xF0F8FF}, {"antiquewhite", 0xFAEBD7}, {"aqua", 0x00FFFF}, {"aquamarine", 0x7FFFD4},
    {"azure", 0xF0FFFF}, {"beige", 0xF5F5DC}, {"bisque", 0xFFE4C4}, {"black", 0x000000},
    {"blanchedalmond", 0xFFEBCD}, {"blue", 0x0000FF}, {"blueviolet", 0x8A2BE2}, {"brown", 0xA52A2A},
    {"burlywood", 0xDEB887}, {"cadetblue", 0x5F9EA0}, {"chartreuse", 0x7FFF00}, {"chocolate", 0xD2691E},
    {"coral", 0xFF7F50}, {"cornflowerblue", 0x6495ED}, {"cornsilk", 0xFFF8DC}, {"crimson", 0xDC143C},
    {"cyan", 0x00FFFF}, {"darkblue", 0x00008B}, {"darkcyan", 0x008B8B}, {"darkgoldenrod", 0xB8860B},
    {"darkgray", 0xA9A9A9}, {"darkgreen", 0x006400}, {"darkgrey", 0xA9A9A9}, {"darkkhaki", 0xBDB76B},
    {"darkmagenta", 0x8B008B}, {"darkolivegreen", 0x556B2F}, {"darkorange", 0xFF8C00}, {"darkorchid", 0x9932CC},
    {"darkred", 0x8B0000}, {"darksalmon", 0xE9967A}, {"darkseagreen", 0x8FBC8F}, {"darkslateblue", 0x483D8B},
    {"darkslategray", 0x2F4F4F}, {"darkslategrey", 0x2F4F4F}, {"darkturquoise", 0x00CED1},
    {"darkviolet", 0x9400D3}, {"deeppink", 0xFF1493}, {"deepskyblue", 0x00BFFF}, {"dimgray", 0x696969},
    {"dimgrey", 0x696969}, {"dodgerblue", 0x1E90FF}, {"firebrick", 0xB22222}, {"floralwhite", 0xFFFAF0},
    {"forestgreen", 0x228B22}, {"fuchsia", 0xFF00FF}, {"gainsboro", 0xDCDCDC}, {"ghostwhite", 0xF8F8FF},
    {"gold", 0xFFD700}, {"goldenrod", 0xDAA520}, {"gray", 0x808080}, {"green", 0x008000},
    {"greenyellow", 0xADFF2F}, {"grey", 0x808080}, {"honeydew", 0xF0FFF0}, {"hotpink", 0xFF69B4},
    {"indianred", 0xCD5C5C}, {"indigo", 0x4B0082}, {"ivory", 0xFFFFF0}, {"khaki", 0xF0E68C},
    {"lavender", 0xE6E6FA}, {"lavenderblush", 0xFFF0F5}, {"lawngreen", 0x7CFC00}, {"lemonchiffon", 0xFFFACD},
    {"lightblue", 0xADD8E6}, {"lightcoral", 0xF08080}, {"lightcyan", 0xE0FFFF},
    {"lightgoldenrodyellow", 0xFAFAD2}, {"lightgray", 0xD3D3D3}, {"lightgreen", 0x90EE90},
    {"lightgrey", 0xD3D3D3}, {"lightpink", 0xFFB6C1}, {"lightsalmon", 0xFFA07A}, {"lightseagreen", 0x20B2AA},
    {"lightskyblue", 0x87CEFA}, {"lightslategray", 0x778899}, {"lightslategrey", 0x778899},
    {"lightsteelblue", 0xB0C4DE}, {"lightyellow", 0xFFFFE0}, {"lime", 0x00FF00}, {"limegreen", 0x32CD32},
    {"linen", 0xFAF0E6}, {"magenta", 0xFF00FF}, {"maroon", 0x800000}, {"mediumaquamarine", 0x66CDAA},
    {"mediumblue", 0x0000CD}, {"mediumorchid", 0xBA55D3}, {"mediumpurple", 0x9370DB},
    {"mediumseagreen", 0x3CB371}, {"mediumslateblue", 0x7B68EE}, {"mediumspringgreen", 0x00FA9A},
    {"mediumturquoise", 0x48D1CC}, {"mediumvioletred", 0xC71585}, {"midnightblue", 0x191970},
    {"mintcream", 0xF5FFFA}, {"mistyrose", 0xFFE4E1}, {"moccasin", 0xFFE4B5}, {"navajowhite", 0xFFDEAD},
    {"navy", 0x000080}, {"oldlace", 0xFDF5E6}, {"olive", 0x808000}, {"olivedrab", 0x6B8E23},
    {"orange", 0xFFA500}, {"orangered", 0xFF4500}, {"orchid", 0xDA70D6}, {"palegoldenrod", 0xEEE8AA},
    {"palegreen", 0x98FB98}, {"paleturquoise", 0xAFEEEE}, {"palevioletred", 0xDB7093}, {"papayawhip", 0xFFEFD5},
    {"peachpuff", 0xFFDAB9}, {"peru", 0xCD853F}, {"pink", 0xFFC0CB}, {"plum", 0xDDA0DD},
    {"powderblue", 0xB0E0E6}, {"purple", 0x800080}, {"rebeccapurple", 0x663399}, {"red", 0xFF0000},
    {"rosybrown", 0xBC8F8F},
    {"royalblue", 0x4169E1}, {"saddlebrown", 0x8B4513}, {"salmon", 0xFA8072}, {"sandybrown", 0xF4A460},
    {"seagreen", 0x2E8B57}, {"seashell", 0xFFF5EE}, {"sienna", 0xA0522D}, {"silver", 0xC0C0C0},
    {"skyblue", 0x87CEEB}, {"slateblue", 0x6A5ACD}, {"slategray", 0x708090}, {"slategrey", 0x708090},
    {"snow", 0xFFFAFA}, {"springgreen", 0x00FF7F}, {"steelblue", 0x4682B4}, {"tan", 0xD2B48C},
    {"teal", 0x008080}, {"thistle", 0xD8BFD8}, {"tomato", 0xFF6347}, {"turquoise", 0x40E0D0},
    {"violet", 0xEE82EE}, {"wheat", 0xF5DEB3}, {"white", 0xFFFFFF}, {"whitesmoke", 0xF5F5F5},
    {"yellow", 0xFFFF00}, {"yellowgreen", 0x9ACD32}
};

// True when part occurs anywhere in text; an empty part always matches.
bool Holds(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The text up to, not including, the first c; the whole text when c is absent, since substr with
// npos takes everything.
std::string Before(const std::string& text, char c) { return text.substr(0, text.find(c)); }

// The text after the first c; empty when c is absent, and also when c is the last character.
std::string After(const std::string& text, char c) {
  const std::size_t at = text.find(c);
  return at == std::string::npos ? std::string() : text.substr(at + 1);
}

// The class names of one sheet's lines, each added once.
class TClassNameCollector {
 public:
  void AddLine(const std::string& raw) {
    std::string line = Trim(raw);
    line = Before(line, '{');
    if (line.empty() || Holds(line, "/*")) return;
    line = Before(line, ':');
    std::size_t start = 0;
    while (start < line.size()) {
      std::size_t end = line.find(' ', start);
      if (end == std::string::npos) end = line.size();
      // Words are split on single spaces; runs of spaces give empty words, which AddWord drops.
      AddWord(Trim(std::string_view(line).substr(start, end - start)));
      start = end + 1;
    }
  }
  // Lines end at CR or at LF; a CRLF pair produces an empty line in between, which AddLine
  // ignores.
  void AddText(const std::string& text) {
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find_first_of("\r\n", start);
      if (end == std::string::npos) end = text.size();
      AddLine(text.substr(start, end - start));
      start = end + 1;
    }
  }
  const std::vector<std::string>& Names() const { return names_; }

 private:
  // A class is what follows the word's first dot: "p.note" gives "note" and "a.b.c" gives "b.c".
  // Words starting with '#' or without a dot, and names holding '#', are dropped.
  void AddWord(const std::string& word) {
    if (word.empty() || word[0] == '#') return;
    const std::size_t dot = word.find('.');
    if (dot == std::string::npos) return;
    std::string name = word.substr(dot + 1);
    if (name.empty() || Holds(name, "#")) return;
    // seen_ makes each name count once, while names_ keeps the order of first appearance.
    if (seen_.insert(name).second) names_.push_back(std::move(name));
  }

  std::vector<std::string> names_;
  std::unordered_set<std::string> seen_;
};
}  // namespace

// With nothing installed, the static default instance answers as if no project were open and every
// dialog were cancelled.
TCssToolboxLinks& CssToolboxLinks() {
  static TCssToolboxLinks fallback;
  TCssToolboxLinks* links = InstalledLinks();
  return links != nullptr ? *links : fallback;
}

void SetCssToolboxLinks(TCssToolboxLinks* links) { InstalledLinks() = links; }

// ---------------------------------------------------------------- colours

bool CssNamedColor(const std::string& name, TColor& color) {
  // Lower-cased so the search matches the table's lower-case names whatever case the author used.
  const std::string key = LowerCase(name);
  const auto* end = std::end(kCssColours);
  // The comparator is true while the table name sorts before the key, so lower_bound stops at the
  // first name not before it. That name must then match exactly, so a prefix such as "dark" is
  // refused.
  const auto* it = std::lower_bound(std::begin(kCssColours), end, key,
                                    [](const NamedColour& c, const std::string& k) { return k.compare(c.name) > 0; });
  if (it == end || key != it->name) return false;
  // The red, green and blue parts come from bits 16, 8 and 0 of the table's RRGGBB value.
  color = RGB(static_cast<int>(it->rgb >> 16), static_cast<int>(it->rgb >> 8), static_cast<int>(it->rgb));
  return true;
}

TColor CssColorToColor(const std::string& text) {
  try {
    // Order matters: a text holding '#' anywhere never reaches the name lookup, and one holding
    // '$' is read only as a number.
    if (Holds(text, "#")) return CssToolboxLinks().ReadHashColor(text);
    if (Holds(text, "$")) return StrToInt(text);
    if (text.empty() || text == "none" || Holds(text, "transparent")) return clNone;
    // Style sheets name colours the CSS way; the class library's reader would
    // take "red" for an error and paint it black.
    TColor named;
    if (CssNamedColor(text, named)) return named;
    return StringToColor(text);
  } catch (const std::exception&) {
    CssToolboxLinks().ReportColorError("Color Error : " + text);
    return 0;
  }
}

bool IsHexColorCode(const std::string& text) {
  int value;
  // Example: "$FF8000" passes; "$FF80" fails on its length, and "#FF8000" fails on its first
  // character.
  return text.size() == 7 && text[0] == '$' && TryStrToInt(text, value);
}

// ---------------------------------------------------------------- sheets

void FillCssMediaTypes(TStringList* list) {
  // A null list is ignored; otherwise the list is cleared and refilled in a fixed order.
  if (list == nullptr) return;
  list->Clear();
  for (const char* type : {"all", "screen", "print", "aural", "braille", "embossed", "handheld", "projection", "tty", "tv"})
    list->Add(type);
}

bool GetCssUrlImageSize(const std::string& value, int& width, int& height) {
  // "url(" is searched for in a lower-cased copy, so "URL(" matches too, and the position found is
  // used on the original text. close is the first ')' anywhere, so a ')' before "url(" gives
  // false.
  const std::size_t open = LowerCase(value).find("url(");
  const std::size_t close = value.find(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  // Example: "url(a.png) no-repeat" has open 0 and close 9, so the name is the 5 characters
  // "a.png". The result is true even when the picture cannot be read; the size is then whatever
  // PictureSize sets.
  CssToolboxLinks().PictureSize(FindImageFile(value.substr(open + 4, close - open - 4)), width, height);
  return true;
}

std::string ResolveCssSheetPath(const std::string& path) {
  // Example: a missing "style.css" is looked for as ProjectFolder() + "style.css", then as
  // ProjectFolder() + "script/style.css".
  if (FileExists(path)) return path;
  const std::string folder = CssToolboxLinks().ProjectFolder();
  const std::string inProject = folder + GetNamePart(path);
  if (FileExists(inProject)) return inProject;
  return folder + "script/" + GetNamePart(path);
}

void GetCssClassNames(TStringList* list) {
  if (list == nullptr) return;
  TCssToolboxLinks& links = CssToolboxLinks();
  list->BeginUpdate();
  list->Clear();
  TStringList paths;
  links.ProjectSheetPaths(paths);
  TClassNameCollector names;
  for (int i = 0; i < paths.Count(); ++i) {
    // Every sheet feeds the same collector, so a class defined in two sheets appears once.
    names.AddText(ReadTextFile(ResolveCssSheetPath(paths[i])));
    // The borrowed topic style is handled only on the first pass. It is therefore added once, and
    // not at all when the project lists no sheet.
    if (i != 0) continue;
    // A topic may borrow another topic's screen style: its classes count too.
    const std::string own = links.TopicScreenCss(links.CurrentTopic());
    const std::string prefix = "@topic:";
    // Only a borrowing style ("@topic:" followed by a title) adds names. The lender's screen style
    // is fed as a single line, so its classes count as if written in a sheet; a topic's own style
    // without the prefix adds nothing here.
    if (own.size() > prefix.size() && own.compare(0, prefix.size(), prefix) == 0)
      names.AddLine(links.TopicScreenCss(own.substr(prefix.size())));
  }
  // The collector keeps names in order of first appearance, so a separate list is sorted before
  // the caller's list receives them.
  TStringList sorted;
  for (const std::string& name : names.Names()) sorted.Add(name);
  sorted.Sort();
  list->AddStrings(sorted);
  list->EndUpdate();
}

bool EditCssRule(const std::string& selector) {
  TCssToolboxLinks& links = CssToolboxLinks();
  TStringList paths;
  links.ProjectSheetPaths(paths);
  if (paths.Count() == 0) return false;
  // This is the sheet used when no sheet defines the selector.
  std::string sheet = ResolveCssSheetPath(paths[0]);
  // Sheets are tried in section order; the first whose stored declarations for the selector are
  // non-empty wins.
  for (int i = 0; i < paths.Count(); ++i) {
    const std::string candidate = ResolveCssSheetPath(paths[i]);
    if (!links.SheetRuleDeclarations(candidate, selector).empty()) {
      sheet = candidate;
      break;
    }
  }
  // A bare file name with no folder is taken as relative to the project folder.
  if (GetPathPart(sheet).empty()) sheet = links.ProjectFolder() + sheet;
  const std::string old = links.SheetRuleDeclarations(sheet, selector);
  std::string edited = old;
  if (!links.AskRuleDeclarations(selector, edited)) return false;
  // Emptying the declarations or leaving them unchanged writes nothing and counts as no change.
  if (edited.empty() || edited == old) return false;
  // The current sheet text goes into the history before the rule is replaced, so the saved version
  // is the one from before the edit.
  links.SaveHistoryVersion("historique\\css\\", sheet, ReadTextFile(sheet));
  links.ReplaceSheetRule(sheet, selector, edited);
  return true;
}

bool InstallCssTheme(const std::string& sheet, const std::string& theme) {
  const std::string folder = IncludeBackslash(WorkFolder() + "SYSTEM.VRN/CSS/" + theme);
  if (!FileExists(folder + "css.css")) return false;
  TStringList pictures;
  // Pictures are listed before anything is merged, and each mask adds to the same list, so "*.jp*"
  // catches both .jpg and .jpeg.
  for (const char* mask : {"*.png", "*.gif", "*.jp*"}) ListFilesInFolder(folder, mask, &pictures);
  TCssToolboxLinks& links = CssToolboxLinks();
  links.MergeThemeCss(sheet, ReadTextFile(folder + "css.css"));
  for (int i = 0; i < pictures.Count(); ++i) links.InstallThemePicture(pictures[i]);
  // The variables file is optional; without it only the rules and the pictures are installed.
  if (FileExists(folder + "variables.css.var")) links.MergeThemeVariables(ReadTextFile(folder + "variables.css.var"));
  return true;
}

std::string FontSpecToCss(const std::string& sheet, const std::string& selector, const std::string& fontSpec) {
  TCssToolboxLinks& links = CssToolboxLinks();
  // The resolved spec is cut at its first ':'. A part before a '.' names classes whose font
  // settings replace the spec; when they give an empty text, the text after the dot is used
  // instead.
  std::string fontParams = Before(ResolveStyleReference(fontSpec), ':');
  if (Holds(fontParams, ".")) {
    const std::string params = links.ClassesToFontParams(Before(fontParams, '.'));
    fontParams = params.empty() ? After(fontParams, '.') : params;
  }
  // Fields are separated by commas: face, size, colour; any further field is not read here.
  std::string face = Before(fontParams, ',');
  const std::string rest = After(fontParams, ',');
  // A face still holding '.' names a class: a non-empty class name is returned at once and nothing
  // is written, while ".Arial" leaves the face "Arial".
  if (Holds(face, ".")) {
    const std::string className = Before(face, '.');
    if (!className.empty()) return className;
    face = After(face, '.');
  }
  const std::string size = Trim(Before(rest, ','));
  const std::string colour = Trim(Before(After(rest, ','), ','));
  // An empty field or "-" leaves that property unwritten. The size is taken modulo 256, so "300"
  // is written as "44pt".
  if (!size.empty() && size != "-")
    links.SetOutputCssValue(sheet, selector, "Font-Size", IntToStr(StrToIntZero(size) % 256) + "pt");
  if (!face.empty() && face != "-") links.SetOutputCssValue(sheet, selector, "Font-Family", face);
  if (!colour.empty() && colour != "-") {
    // A '$' colour is read as a number (0 when unreadable), and anything else as a palette index.
    // The value is recorded as used, in decimal, before being written after '#'.
    const TColor c = Holds(colour, "$") ? StrToIntDef(colour, 0) : PaletteIndexToColor(StrToIntZero(colour));
    links.NoteUsedColor(IntToStr(c));
    links.SetOutputCssValue(sheet, selector, "Color", "#" + ColorToHtmlHex(c));
  }
  // An empty result tells the caller that declarations were written to the sheet rather than a
  // class named.
  return std::string();
}

std::string ChooseFontAsCss() {
  TCssToolboxLinks& links = CssToolboxLinks();
  TFastFontChoice font;
  if (!links.AskFastFont(font)) return std::string();
  // A face or size equal to this word was left alone in the dialog, so no declaration is written
  // for it.
  const std::string byDefault = MsgDefault();
  TStringList declarations;
  if (!font.FontName.empty() && font.FontName != byDefault) declarations.Add("Font-family=" + font.FontName);
  if (!font.FontSize.empty() && font.FontSize != byDefault) declarations.Add("Font-size=" + font.FontSize + "pt");
  if (font.Bold) declarations.Add("Font-weight=bold");
  if (font.Italic) declarations.Add("Font-style=italic");
  // Underline and strike-out share one text-decoration value; with both set it is "underline
  // line-through".
  std::string decoration = font.Underline ? "underline" : "";
  if (font.StrikeOut) decoration += decoration.empty() ? "line-through" : " line-through";
  if (!decoration.empty()) declarations.Add("text-decoration=" + decoration);
  // clNone marks a colour not chosen, so no declaration is added for it.
  if (font.PenColor != clNone) declarations.Add("color=" + ColorToHtml(font.PenColor));
  if (font.BackColor != clNone) declarations.Add("background-color=" + ColorToHtml(font.BackColor));
  // Declarations are name=value lines; AddCssClass returns the class that carries them.
  return links.AddCssClass(declarations);
}
