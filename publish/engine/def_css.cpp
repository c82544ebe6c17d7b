#include "publish/engine/def_css.h"

#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "styles/model/html_css.h"

TDefCss::TDefCss() = default;
TDefCss::~TDefCss() = default;

void TDefCss::Clear() { sheets_.clear(); }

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

std::vector<std::string> TDefCss::SaveSheets(const std::string& folder) {
  std::vector<std::string> written;
  for (auto& [key, sheet] : sheets_) {
    // Names come from scripts and pages: only a plain file name is written.
    const std::string name = ExtractFileName(NormalizeSeparators(key));
    if (name.empty() || name[0] == '.' || name != key) continue;
    sheet->SaveToFileThemed(IncludeTrailingPathDelimiter(folder) + name);
    written.push_back(name);
  }
  return written;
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
