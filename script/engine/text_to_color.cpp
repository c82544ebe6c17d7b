/*
 * Picks the reading by the first marker checked, '@' then '#' then '$', so a text holding both '@'
 * and '#' is read as a CSS variable reference.
 */
#include "script/engine/text_to_color.h"

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "styles/model/css_variables.h"

TColor TextToColor(const std::string& text) {
  if (text.find('@') != std::string::npos) {
    std::string reference = Trim(text);
    // Closes an open reference: "@fond" becomes "@fond@"; a lone "@" is left as it is.
    if (reference.size() > 1 && reference.front() == '@' && reference.back() != '@') reference += '@';
    return ResolveCssColor(CssProjectLink().GetProjectVariable(kCssVariablesName), reference);
  }
  if (text.find('#') != std::string::npos) {
    try {
      return HexColorToColor(Trim(text));
    } catch (const EConvertError&) {
      return 0;
    }
  }
  if (text.find('$') != std::string::npos) return StrToIntDef(Trim(text), 0);
  return StringToColor(Trim(text));
}
