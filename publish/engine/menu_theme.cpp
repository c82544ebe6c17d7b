#include "publish/engine/menu_theme.h"

#include <utility>

#include "platform/vcl/sysutils.h"
#include "project/containers/xml_data.h"
#include "publish/pages/page_frame.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/string_routines.h"

namespace {

// A value of the menu file put into a style sheet: what could close the rule
// or the sheet is left out.
std::string CssValue(const std::string& value) {
  std::string out;
  for (char c : value)
    if (c != '{' && c != '}' && c != ';' && c != '<' && c != '>' && c != '\r' && c != '\n') out += c;
  return Trim(out);
}

// The attribute, or the designer's default when the file leaves it empty.
std::string Attribute(const TxdataNode& menu, const char* name, const char* fallback) {
  std::string value = CssValue(menu.GetAttribute(name));
  return value.empty() ? fallback : value;
}

bool IsSizeKeyword(const std::string& unit) {
  for (const char* keyword : {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large"})
    if (unit == keyword) return true;
  return false;
}

// A size and its unit as CSS: a size keyword stands alone, the designer's
// "mn" is the millimetre.
std::string Length(const std::string& size, std::string unit, const char* fallbackUnit) {
  if (unit.empty()) unit = fallbackUnit;
  if (IsSizeKeyword(unit)) return unit;
  if (unit == "mn") unit = "mm";
  return (size.empty() ? std::string("0") : size) + unit;
}

bool IsPlainName(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

}  // namespace

void WriteMenuTheme(const TxdataNode& menu, const std::string& theme, const std::string& name,
                    const std::string& folder) {
  // The theme names template files; the name becomes file names and a
  // script identifier.
  if (!IsPlainName(theme) || SafeFileNamePart(name) != name || name.empty()) return;
  const std::string templates = WorkFolder() + "SYSTEM.VRN/template_menu_" + theme;
  const std::string prefix = name + theme;
  const std::string outputs = IncludeTrailingPathDelimiter(folder) + prefix;
  if (FileExists(templates + ".css")) {
    const std::string fontColor = Attribute(menu, "fonte-color", "#000");
    const std::string split = Attribute(menu, "color-border-split", "#BFB082");
    const std::string background = Attribute(menu, "color", "#FFF");
    const std::pair<const char*, std::string> fills[] = {
        {"$NAME$", prefix},
        {"$FONT_FAMILY$", Attribute(menu, "fonte-name", "Verdana, Arial")},
        {"$FONT_SIZE$", Length(CssValue(menu.GetAttribute("fonte-size")), CssValue(menu.GetAttribute("fonte-size-unit")), "pt")},
        {"$FONT_COLOR$", fontColor},
        {"$FOLDER-WIDTH$",
         Length(CssValue(menu.GetAttribute("border-width")), CssValue(menu.GetAttribute("border-width-unit")), "px")},
        {"$BORDER-HOVER$", Attribute(menu, "color-border-hover", "#BFB082")},
        {"$BORDER-COLOR-SPLIT$", split},
        {"$BORDER-COLOR$", split},
        {"$BACKGROUND-COLOR-MAIN$", background},
        {"$BACKGROUND-COLOR-ACTIVE$", Attribute(menu, "color-actif", "#8080FF")},
        {"$BACKGROUND-COLOR$", background},
    };
    std::string css = ReadTextFile(templates + ".css");
    for (const auto& [mark, value] : fills) css = ReplaceAll(css, mark, value);
    SaveTextFile(outputs + ".css", css);
  }
  if (FileExists(templates + ".js")) SaveTextFile(outputs + ".js", ReplaceAll(ReadTextFile(templates + ".js"), "$NAME$", prefix));
}
