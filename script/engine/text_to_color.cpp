#include "script/engine/text_to_color.h"

#include "editor/html/css_values.h"
#include "platform/vcl/sysutils.h"
#include "styles/model/css_variables.h"

TColor TextToColor(const std::string& text) {
  try {
    if (!text.empty() && text[0] == '@') {
      const std::string reference = text.back() == '@' && text.size() > 1 ? text : text + "@";
      return ResolveCssColor(CssProjectLink().GetProjectVariable(kCssVariablesName), reference);
    }
    if (!text.empty() && text[0] == '#') return HexColorToColor(text);
    return StringToColor(text);
  } catch (const EConvertError&) {
    return clBlack;
  }
}
