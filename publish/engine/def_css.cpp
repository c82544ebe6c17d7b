#include "publish/engine/def_css.h"

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "styles/model/html_css.h"

TDefCss::TDefCss() = default;
TDefCss::~TDefCss() = default;

THtmlCss& TDefCss::Sheet(const std::string& name) {
  std::unique_ptr<THtmlCss>& sheet = sheets_[LowerCase(name)];
  if (!sheet) sheet = std::make_unique<THtmlCss>();
  return *sheet;
}

void TDefCss::MergeCssText(const std::string& sheet, const std::string& css) { Sheet(sheet).MergeText(css); }

void TDefCss::SetCssValue(const std::string& sheet, const std::string& selector, const std::string& value,
                          const std::string& property) {
  Sheet(sheet).SetDeclaration(selector, property, value);
}

TDefCss& OutputSheets() {
  static TDefCss sheets;
  return sheets;
}

TStringList& PublicationUsedColors() {
  static TStringList colours;
  return colours;
}

bool PublishImageToBothOutputs(const std::string& path) { return FileExists(path); }
