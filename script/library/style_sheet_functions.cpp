// Built-ins over the style sheets of the web output: the project's sheet
// lists, declarations read, set or added in the output sheets, rules merged,
// copied or deleted, fonts turned into declarations, style libraries
// imported, sheet media and conditions, links put in the page head, and
// "url:" values split.
#include <string>

#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "publish/engine/def_css.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "script/library/library_functions.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/ini_file.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/css_routines.h"
#include "styles/model/html_css.h"

using namespace scriptlib;

namespace {

std::string MainSheetName() {
  const TkaskVrProject* project = VrProject();
  return (project != nullptr ? project->GetProjectName() : std::string()) + "_vr.css";
}

// The output sheet a name designates: an empty name is the project's main
// sheet, "*" the first sheet of the set (the main sheet while there is
// none); a name given with a folder keeps its file name only, so that every
// output sheet is written into the output folder.
std::string SheetName(const std::string& name) {
  if (name == "*" && OutputSheets().SheetCount() > 0) return OutputSheets().SheetNameAt(0);
  if (name.empty() || name == "*") return MainSheetName();
  return ExtractFileName(NormalizeSeparators(name));
}

// A sheet the pages carry in their own head rather than as a file.
bool IsPageSheet(const std::string& name) { return name.starts_with("."); }

// The sheet of the set, loaded on first use from the publication root's file
// of that name when there is one.
THtmlCss& OutputSheet(const std::string& name) {
  TDefCss& sheets = OutputSheets();
  const bool known = sheets.HasSheet(name);
  THtmlCss& sheet = sheets.Sheet(name);
  if (!known) {
    const std::string plain = name.starts_with(".") ? name.substr(1) : name;
    const std::string file = IncludeTrailingPathDelimiter(PublicationRoot()) + plain;
    if (!plain.empty() && !PublicationRoot().empty() && FileExists(file)) sheet.LoadFromFile(file);
  }
  return sheet;
}

const TStringList* ProjectSheets(bool print) {
  const TkaskVrProject* project = VrProject();
  if (project == nullptr) return nullptr;
  return print ? project->PrintStyleSheets.get() : project->ScreenStyleSheets.get();
}

std::string FirstOf(const TStringList* list) {
  return list != nullptr && list->Count() > 0 ? (*list)[0] : std::string();
}

// The first sheet of the set whose answer for the selector is not empty: its
// answer, and its name into the call's argument `out` (emptied when none answers).
template <typename Ask>
TVariant FirstAnswer(TNativeCall& c, int out, Ask ask) {
  TDefCss& sheets = OutputSheets();
  for (int i = 0; i < sheets.SheetCount(); ++i) {
    const std::string answer = ask(sheets.SheetAt(i));
    if (answer.empty()) continue;
    c.Arg(out) = TVariant::Str(sheets.SheetNameAt(i));
    return TVariant::Str(answer);
  }
  c.Arg(out) = TVariant::Str("");
  return TVariant::Str("");
}

}  // namespace

void RegisterStyleSheetFunctions() {
  RebindNative("ScreenCSS", [](TNativeCall&) { return TVariant::Str(FirstOf(ProjectSheets(false))); });
  RebindNative("PrintCSS", [](TNativeCall&) { return TVariant::Str(FirstOf(ProjectSheets(true))); });
  RebindNative("GetListCssFilename", [](TNativeCall& c) {
    TStringList* list = ScriptStringList(c.Arg(0));
    if (list == nullptr) return TVariant::Str("");
    list->Clear();
    std::string media = Text(c, 1);
    if (media.empty()) media = "*";
    if (media == "*" || SameText(media, "screen") || SameText(media, "print")) {
      if (const TStringList* sheets = ProjectSheets(SameText(media, "print"))) list->Assign(*sheets);
    } else if (TIniFile32* cfg = ProjectCfgIni()) {
      TStringList sheets;
      cfg->ReadSectionValues("CSS", sheets);
      for (int i = 0; i < sheets.Count(); ++i) {
        const std::string file = ExtractFileName(sheets.ValueFromIndex(i));
        if (!file.empty() && SameText(cfg->ReadString("CSS.media", file, "screen"), media)) list->Add(file);
      }
    }
    return TVariant::Str(FirstOf(list));
  });
  RebindNative("SetCss", [](TNativeCall& c) {
    OutputSheet(SheetName(Text(c, 0))).SetDeclaration(Text(c, 1), Text(c, 2), Text(c, 3));
    return Nothing();
  });
  RebindNative("SetCssDuplicate", [](TNativeCall& c) {
    OutputSheet(SheetName(Text(c, 0))).AddDeclaration(Text(c, 1), Text(c, 2), Text(c, 3));
    return Nothing();
  });
  RebindNative("SetInlineCss", [](TNativeCall& c) {
    OutputSheet("." + SheetName(Text(c, 0))).AddDeclaration(Text(c, 1), Text(c, 2), Text(c, 3));
    return Nothing();
  });
  RebindNative("MergeCss", [](TNativeCall& c) {
    const std::string given = Text(c, 0);
    std::string name = SameText(given, "print")
                           ? (VrProject() != nullptr ? VrProject()->GetProjectName() : std::string()) + "_print_vr.css"
                           : SheetName(given);
    if (c.Arg(2).ToBool()) name = "." + name;
    const std::string css = Text(c, 1);
    OutputSheet(name).MergeText(css);
    if (SameText(given, "print")) OutputSheets().LinkSheet(name, "print");
    if (PublicationRunning()) GlobalStyleSheet().MergeText(css);
    return Nothing();
  });
  RebindNative("DeleteCss", [](TNativeCall& c) {
    TDefCss& sheets = OutputSheets();
    const std::string name = SheetName(Text(c, 0));
    if (sheets.HasSheet(name)) sheets.Sheet(name).DeleteRuleBySelector(Text(c, 1));
    else sheets.Sheet(name);
    return Nothing();
  });
  RebindNative("CopyCss", [](TNativeCall& c) {
    TDefCss& sheets = OutputSheets();
    const std::string name = SheetName(Text(c, 0));
    const bool known = sheets.HasSheet(name);
    THtmlCss& sheet = sheets.Sheet(name);
    // The sheet file beside the pages takes the copy at once. A sheet the run
    // already holds keeps what scripts put into it; a new one is read first.
    const std::string root = PublicationRoot();
    const std::string file = root.empty() || IsPageSheet(name) ? std::string() : IncludeTrailingPathDelimiter(root) + name;
    if (!known && !file.empty() && FileExists(file)) sheet.LoadFromFile(file);
    sheet.CopyRule(Text(c, 1), Text(c, 2));
    if (!file.empty()) sheet.SaveToFileThemed(file);
    return Nothing();
  });
  RebindNative("GetCssElement", [](TNativeCall& c) {
    const std::string selector = Text(c, 0);
    return FirstAnswer(c, 1, [&](const THtmlCss& sheet) { return sheet.GetRuleDeclarations(selector); });
  });
  RebindNative("GetCssPropriete", [](TNativeCall& c) {
    const std::string selector = Text(c, 0), property = Text(c, 1);
    return FirstAnswer(c, 2, [&](THtmlCss& sheet) { return sheet.GetPropertyValue(selector, property); });
  });
  RebindNative("FonteToCss", [](TNativeCall& c) {
    const std::string name = SheetName(Text(c, 0)), selector = Text(c, 1);
    THtmlCss& sheet = OutputSheet(name);
    // A font description naming a class writes nothing: the class is the answer.
    const std::string className = FontSpecToCss(name, selector, Text(c, 2));
    return TVariant::Str(className.empty() ? sheet.GetRuleDeclarations(selector) : className);
  });
  RebindNative("ImportLibCss", [](TNativeCall& c) {
    const std::string entry = NormalizeSeparators(Text(c, 1));
    if (entry.empty()) return Nothing();
    const std::string folder = IncludeTrailingPathDelimiter(WorkFolder() + "SYSTEM.VRN/CSS/" + entry);
    if (entry.find("..") != std::string::npos || !IsInsideScriptFolders(folder))
      Fail(c, "accès refusé hors du projet : "_a + Text(c, 1));
    if (!FileExists(folder + "css.css")) return Nothing();
    const std::string name = SheetName(Text(c, 0));
    OutputSheet(name);
    InstallCssTheme(name, entry);
    return Nothing();
  });
  RebindNative("SetMediaCss", [](TNativeCall& c) {
    OutputSheets().LinkSheet(SheetName(Text(c, 0)), Text(c, 1));
    return Nothing();
  });
  RebindNative("SetCssConditional", [](TNativeCall& c) {
    OutputSheets().SetBrowserCondition(SheetName(Text(c, 0)), Text(c, 1));
    return Nothing();
  });
  RebindNative("LinkCss", [](TNativeCall& c) {
    const std::string file = Text(c, 0).empty() ? MainSheetName() : Text(c, 0);
    const std::string media = Text(c, 1);
    const std::string medium = media.empty() ? std::string("screen") : media;
    TDefCss& sheets = OutputSheets();
    const std::string plain = ExtractFileName(NormalizeSeparators(file));
    sheets.LinkSheet(plain, medium);
    // Sheets of the set are linked by the page writer itself.
    if (sheets.IsLinked(plain, medium)) return Nothing();
    std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + EscapeHtmlAttribute(file) + "\"";
    if (!media.empty()) link += " media=\"" + EscapeHtmlAttribute(media) + "\"";
    link += " />";
    if (PageHeadText.find(link) == std::string::npos) PageHeadText += link + "\r\n";
    return Nothing();
  });
  RebindNative("UrlAssociee", [](TNativeCall& c) {
    const std::string value = Text(c, 0);
    if (!value.starts_with("url:")) {
      c.Arg(1) = TVariant::Str(value);
      c.Arg(2) = TVariant::Str(value);
      return TVariant::Bool(false);
    }
    const std::string rest = value.substr(4);
    const std::size_t at = rest.find('@');
    c.Arg(1) = TVariant::Str(rest.substr(0, at));
    c.Arg(2) = TVariant::Str(at == std::string::npos ? std::string() : rest.substr(at + 1));
    return TVariant::Bool(true);
  });
}
