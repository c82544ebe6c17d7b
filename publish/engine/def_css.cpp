/*
 * Keeps the web output's style sheets for one publication: named THtmlCss objects in order, plus
 * name=value lists for links, media, browser conditions and inclusion conditions. LoadSheets fills
 * it from the project's settings, and Sheet, MergeCssText and SetCssValue add rules while pages
 * are written. GetLinkTags and GetInlineStyle give each page its head, and SaveSheets writes the
 * sheets and copies their pictures into the output. Names starting with "." are pages' own sheets:
 * they feed inline style blocks and are never linked or saved. OutputSheets hands out the single
 * shared instance.
 */
#include "publish/engine/def_css.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "publish/engine/conditions.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

namespace {

const char* const kCrLf = "\r\n";

// A leading "." marks a page's own sheet, such as ".Topic" or the bare ".".
bool IsPageSheet(const std::string& name) { return !name.empty() && name[0] == '.'; }

// Both strings are lowered on every call, so a search costs two copies.
bool ContainsNoCase(const std::string& text, const std::string& what) {
  return LowerCase(text).find(LowerCase(what)) != std::string::npos;
}

// Where a picture a sheet names is copied, relative to the sheet's folder:
// the name as the sheet writes it when it stays inside that folder, else its
// bare file name; "" for what is no file of ours (an address, inline data).
std::string PictureTarget(const std::string& reference) {
  std::string name = NormalizeSeparators(Trim(reference));
  if (name.empty() || name.find("://") != std::string::npos || LowerCase(name).starts_with("data:")) return {};
  const std::size_t query = name.find_first_of("?#");
  if (query != std::string::npos) name.erase(query);
  while (name.starts_with("./")) name.erase(0, 2);
  // The loop also visits the piece after a trailing "/", so "img/" is refused, as are "a//b", "."
  // and ".." pieces.
  bool safe = !name.empty() && name[0] != '/' && name.find(':') == std::string::npos;
  for (std::size_t start = 0; safe && start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") safe = false;
    start = end + 1;
  }
  if (safe) return name;
  std::string file = ExtractFileName(name);
  // A colon is kept out of the bare name; "." and ".." alone give no target.
  std::replace(file.begin(), file.end(), ':', '_');
  return file == "." || file == ".." ? std::string() : file;
}

}  // namespace

TDefCss::TDefCss() = default;
TDefCss::~TDefCss() = default;

// Linear search, case-insensitive; the first match wins.
int TDefCss::IndexOf(const std::string& name) const {
  for (std::size_t i = 0; i < sheets_.size(); ++i)
    if (SameText(sheets_[i].first, name)) return static_cast<int>(i);
  return -1;
}

// The folder is stripped first, so "css/site.css" finds "site.css".
bool TDefCss::HasSheet(const std::string& name) const { return IndexOf(ExtractFileName(name)) >= 0; }

void TDefCss::Clear() {
  sheets_.clear();
  links_.Clear();
  media_.Clear();
  browser_.Clear();
  inclusion_.Clear();
  referenced_.clear();
}

// An absent name is appended as an empty sheet, so callers always get a sheet back.
THtmlCss& TDefCss::Sheet(const std::string& name) {
  const int at = IndexOf(name);
  if (at >= 0) return *sheets_[static_cast<std::size_t>(at)].second;
  sheets_.emplace_back(name, std::make_unique<THtmlCss>());
  return *sheets_.back().second;
}

void TDefCss::MergeCssText(const std::string& sheet, const std::string& css) { Sheet(sheet).MergeText(css); }

void TDefCss::SetCssValue(const std::string& sheet, const std::string& selector, const std::string& value,
                          const std::string& property) {
  Sheet(sheet).SetDeclaration(selector, property, value);
}

void TDefCss::LoadSheets(const std::vector<TProjectStyleSheet>& sheets, const std::string& projectFolder) {
  // Walking backwards and inserting at the front keeps the project's order. When a file name is
  // listed twice, the later entry's file is the one loaded.
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
    const std::string path = NormalizeSeparators(Trim(it->Path));
    const std::string name = ExtractFileName(path);
    if (name.empty() || IsPageSheet(name)) continue;
    // Medium and conditions are recorded before the duplicate check, so a repeated name still
    // updates them.
    if (!it->Medium.empty()) media_.SetValues(name, it->Medium);
    SetBrowserCondition(name, it->BrowserCondition);
    SetInclusionConditions(name, it->Inclusion);
    if (IndexOf(name) >= 0) continue;
    // A path equal to its file name has no folder and is read from the project folder.
    const std::string file = name == path ? IncludeTrailingPathDelimiter(projectFolder) + name : path;
    auto sheet = std::make_unique<THtmlCss>();
    sheet->LoadFromFile(file);  // a missing file gives an empty sheet, still linked and saved
    sheets_.emplace(sheets_.begin(), name, std::move(sheet));
  }
}

void TDefCss::LinkSheet(const std::string& name, const std::string& medium) {
  // Scripts record a link on every page: one entry each is enough.
  const std::string entry = name + "=" + (medium.empty() ? std::string("screen") : medium);
  if (links_.IndexOf(entry) < 0) links_.Add(entry);
}

bool TDefCss::IsLinked(const std::string& name, const std::string& medium) const {
  const std::string file = ExtractFileName(name);
  for (const auto& [held, sheet] : sheets_) {
    // Returns on the first held sheet of that name. A sheet no page has linked counts as linked
    // with any medium.
    if (IsPageSheet(held) || !SameText(held, file)) continue;
    const int at = links_.IndexOfName(held);
    return at < 0 || SameText(links_.ValueFromIndex(at), medium);
  }
  return false;
}

void TDefCss::SetBrowserCondition(const std::string& name, const std::string& condition) {
  browser_.SetValues(name, Trim(condition));
}

void TDefCss::SetInclusionConditions(const std::string& name, const std::string& conditions) {
  inclusion_.SetValues(name, Trim(conditions));
}

bool TDefCss::IsIncluded(const std::string& name) const {
  const std::string conditions = inclusion_.Values(name);
  std::size_t start = 0;
  // "A; ;B" checks A, then B; the empty piece is skipped. No conditions at all means included.
  while (start <= conditions.size()) {
    const std::size_t end = std::min(conditions.find(';', start), conditions.size());
    const std::string condition = Trim(conditions.substr(start, end - start));
    if (!condition.empty() && !EvalCondition(condition)) return false;
    start = end + 1;
  }
  return true;
}

std::string TDefCss::GetConditionFormat(const std::string& name) const {
  const std::string condition = browser_.Values(name);
  if (condition.empty()) return "%s";
  // A browser condition wraps the link in a conditional comment that only that browser reads.
  return "<!--[if " + condition + "]>" + kCrLf + "  %s" + kCrLf + "<![endif]-->";
}

std::string TDefCss::MediumOf(const std::string& name) const {
  // The medium pages linked with wins, then the project's setting, then "screen".
  const int linked = links_.IndexOfName(name);
  if (linked >= 0) return links_.ValueFromIndex(linked);
  const int given = media_.IndexOfName(name);
  return given >= 0 ? media_.ValueFromIndex(given) : std::string("screen");
}

std::string TDefCss::GetLinkTags(const std::string& headText) const {
  std::string tags;
  for (const auto& [name, sheet] : sheets_) {
    if (IsPageSheet(name) || !IsIncluded(name)) continue;
    // A sheet the head already names, quoted or in parentheses (with or without inner spaces),
    // gets no second link.
    if (ContainsNoCase(headText, "\"" + name + "\"") || ContainsNoCase(headText, "(" + name + ")") ||
        ContainsNoCase(headText, "( " + name + " )"))
      continue;
    const std::string medium = MediumOf(name);
    const std::string media = medium.empty() ? std::string() : " media=\"" + EscapeHtmlAttribute(medium) + "\"";
    const std::string link =
        "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlAttribute(name) + "\"" + media + "/>";
    tags += ReplaceAll(GetConditionFormat(name), "%s", link) + kCrLf;
  }
  return tags;
}

std::string TDefCss::GetInlineStyle(const std::string& topicName) {
  // The topic's own sheet, then the page rules that name no topic (the
  // interpreter's and renderers' classes of the page being written).
  std::string text;
  // For an empty topic name the first entry is already ".", so "." is not looked up twice.
  std::vector<std::string> names = {"." + topicName};
  if (!topicName.empty()) names.push_back(".");
  for (const std::string& name : names) {
    const int at = IndexOf(name);
    if (at < 0) continue;
    const std::string rules = Trim(sheets_[static_cast<std::size_t>(at)].second->GetText());
    if (!rules.empty()) text += (text.empty() ? "" : kCrLf) + rules;
  }
  // Without rules the page only gets its head closed.
  if (text.empty()) return "</head>";
  // The block must not end the style element early.
  const std::string safe = ReplaceAllNoCase(text, "</style", "<\\/style");
  return std::string("<style type=\"text/css\">") + kCrLf + safe + kCrLf + "</style>" + kCrLf + "</head>";
}

std::vector<std::string> TDefCss::SaveSheets(const std::string& folder,
                                             const std::function<std::string(const std::string&)>& resolvePicture) {
  // ReferencedFiles therefore lists only this call's pictures.
  referenced_.clear();
  std::vector<std::string> written;
  const std::string target = IncludeTrailingPathDelimiter(folder);
  for (auto& [held, sheet] : sheets_) {
    // Names come from scripts and pages: only a plain file name is written.
    const std::string name = ExtractFileName(NormalizeSeparators(held));
    // Only a held name that already is a plain file name is written; one with a folder is skipped,
    // not flattened.
    if (name.empty() || IsPageSheet(name) || name != held || name == "..") continue;
    // The project's variables as they are now: a script of the run may have
    // changed them since the sheet was read.
    sheet->SetVariablesText(CssProjectLink().GetProjectVariable(kCssVariablesName));
    sheet->SaveToFileThemed(target + name);
    written.push_back(name);
    const TStringList& pictures = sheet->Images();
    for (int i = 0; i < pictures.Count(); ++i) {
      const std::string copy = PictureTarget(pictures[i]);
      // A picture is recorded once across all sheets, even when no source is found for it.
      if (copy.empty() || std::find(referenced_.begin(), referenced_.end(), copy) != referenced_.end()) continue;
      referenced_.push_back(copy);
      // The resolver gets the bare file name. The copy keeps the relative folders, which are
      // created first.
      const std::string source = resolvePicture ? resolvePicture(ExtractFileName(copy)) : std::string();
      if (source.empty() || !FileExists(source)) continue;
      const std::string path = target + copy;
      ForceFolder(ExtractFilePath(path));
      CopyFileForced(source, path);
    }
  }
  return written;
}

TDefCss& OutputSheets() {
  // Made on first use and shared by the whole process.
  static TDefCss sheets;
  return sheets;
}

TStringList& PublicationUsedColors() {
  // Made on first use and shared by the whole process.
  static TStringList colours;
  return colours;
}
