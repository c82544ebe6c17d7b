// Built-ins that write into the page beyond the script's own output, set the
// page's options, run other scripts and bring jQuery plug-ins into the site.
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/def_css.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "script/library/conditions.h"
#include "script/library/library_functions.h"
#include "script/library/library_state.h"
#include "script/library/native_helpers.h"
#include "script/library/script_files.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
#include "styles/model/html_css.h"

using namespace scriptlib;

namespace {

// Built-ins that fill shared page state: AddToHead, AddBeforeEndBody and AddToTopHead append to
// the page texts, SetDocType, SetCharSet and NoXmlProlog set options, and phpInclude and
// jsAddOnLoad add to lists. Script runs a .spr file found by FindNamedScript, failing when none is
// found, and ExecuteScript runs source text, failing with the run's error. JQuery connects a
// plug-in's scripts at every call but copies its styles and pictures once, counting uses in a
// compile variable named after the plug-in. Texts holding this empty source attribute are never
// added to the page.
constexpr const char* kEmptySource = "src=\"\"";

// Adds `text` to `target` unless one of the texts holds it already or it
// carries an empty source attribute.
void AddOnce(std::string& target, const std::string& text, const std::string* other) {
  if (text.find(kEmptySource) != std::string::npos) return;
  // Both checks look for the whole text inside the others, so a text already contained in a longer
  // block is dropped; head and end-of-body texts check each other, so a block lands in only one of
  // them.
  if (target.find(text) != std::string::npos) return;
  if (other != nullptr && other->find(text) != std::string::npos) return;
  target += text;
}

// The head and end-of-body texts, the repair of a stray ")" after a style
// block kept from the texts scripts have always written.
std::string HeadText(TNativeCall& c) { return ReplaceAll(Text(c, 0), "</style>)", "</style>") + "\r\n"; }

// A script file named by a built-in: ".spr" added unless present; the
// publication root's "SCRIPT" folder first, then the work folder's, else the
// name itself; always through the file gate.
std::string FindNamedScript(const TNativeCall& c, const std::string& given) {
  std::string name = NormalizeSeparators(given);
  // The test finds ".spr" anywhere in the name, in any case: "menu" becomes "menu.spr", "Menu.SPR"
  // stays.
  if (AnsiLowerCase(name).find(".spr") == std::string::npos) name += ".spr";
  std::string chosen = name;
  // A leading "/" or a drive letter marks an absolute name; such names, and any holding "..", skip
  // the search and are used as given.
  const bool absolute = !name.empty() && (name[0] == '/' || (name.size() > 1 && name[1] == ':'));
  if (!absolute && name.find("..") == std::string::npos) {
    const std::string root = PublicationRoot();
    const std::string inRoot = root.empty() ? std::string() : IncludeTrailingPathDelimiter(root) + "SCRIPT/" + name;
    const std::string inWork =
        WorkFolder().empty() ? std::string() : IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/SCRIPT/" + name;
    // The publication root wins over the work folder when both hold the file.
    if (!inRoot.empty() && FileExists(inRoot)) chosen = inRoot;
    else if (!inWork.empty() && FileExists(inWork)) chosen = inWork;
  }
  const std::string path = ScriptFilePath(c, chosen);
  if (path.empty() || !FileExists(path)) Fail(c, "script introuvable : "_a + given);
  return path;
}

TVariant RunNamedScript(TNativeCall& c) {
  const std::string path = FindNamedScript(c, Text(c, 0));
  return TVariant::Str(IncludeScriptOrSource(path, Text(c, 1)));
}

TVariant RunSourceText(TNativeCall& c) {
  TScriptRunReport report;
  std::string output = RunScriptText(Text(c, 0), Text(c, 1), &report);
  // A non-empty error in the report fails the call.
  if (!report.Error.empty()) Fail(c, report.Error);
  return TVariant::Str(std::move(output));
}

// Brings a jQuery plug-in of the work folder ("SYSTEM.VRN/jquery/<name>/")
// into the site: its scripts are connected through "connexion-js.spr" at
// every call; its style sheets and pictures join the output on its first use
// in the publication.
TVariant BringJQuery(TNativeCall& c) {
  if (!PublicationRunning()) return Nothing();
  std::string plugin, dependency;
  const std::string spec = Text(c, 0);
  // A spec "name|dependency" splits at the bar; without one no dependency is passed.
  if (!SplitAtChar(spec, '|', plugin, dependency)) dependency.clear();
  plugin = Trim(plugin);
  if (plugin.empty() || WorkFolder().empty()) return Nothing();
  const std::string folder =
      ScriptFilePath(c, IncludeTrailingPathDelimiter(WorkFolder()) + "SYSTEM.VRN/jquery/" + plugin + "/");
  const std::string root = IncludeTrailingPathDelimiter(PublicationRoot());
  // Pictures go under HTMLHELP/html/ when the condition list holds "_HTMLHELP_", else under HTML/.
  const std::string output = root + (ConditionListHolds("_HTMLHELP_") ? "HTMLHELP/html/" : "HTML/");
  auto found = [&](const char* text) {
    TStringList files;
    SearchFilesInTree(folder, text, files);
    return files;
  };

  const TStringList scripts = found(".js");
  if (scripts.Count() > 0) {
    const std::string connect = FindNamedScript(c, "connexion-js.spr");
    // Each script is passed to connexion-js.spr with its file name, full path and the dependency,
    // on every call.
    for (int i = 0; i < scripts.Count(); ++i)
      IncludeScriptOrSource(connect, "global=true,js=" + ExtractFileName(scripts[i]) +
                                         ",globalfile=vr-jquery,dependance=" + dependency + ",fichier=" + scripts[i]);
  }

  const int uses = StrToIntDef(DecodeMarkupArgument(CompileVariables().GetValue(plugin)), 0);
  // From the first call on the count is 1, so later calls stop here after connecting scripts.
  if (uses > 0) return Nothing();
  CompileVariables().SetValue(plugin, EncodeMarkupArgument(IntToStr(uses + 1)));
  const TStringList sheets = found(".css");
  for (int i = 0; i < sheets.Count(); ++i) OutputSheets().MergeCssText("", ReadTextFile(sheets[i]));
  for (const char* kind : {".gif", ".png", ".jpg", ".jpeg"}) {
    const TStringList pictures = found(kind);
    for (int i = 0; i < pictures.Count(); ++i) {
      const std::string target = output + ExtractFileName(pictures[i]);
      // The output folder is made before each copy; only copies that succeed are registered as
      // published pictures.
      ForceFolder(output);
      if (CopyFileForced(pictures[i], target)) RegisterPublishedPicture(target);
    }
  }
  return Nothing();
}

}  // namespace

void RegisterOutputFunctions() {
  RegisterFunction(
      "AddToHead",
      [](TNativeCall& c) {
        AddOnce(PageHeadText, HeadText(c), &PageEndBodyText);
        return Nothing();
      },
      {V});
  RegisterFunction(
      "AddBeforeEndBody",
      [](TNativeCall& c) {
        AddOnce(PageEndBodyText, HeadText(c), &PageHeadText);
        return Nothing();
      },
      {V});
  RegisterFunction(
      "AddToTopHead",
      [](TNativeCall& c) {
        AddOnce(PageTopHeadText, Text(c, 0) + "\r\n", nullptr);
        return Nothing();
      },
      {V});
  RegisterFunction(
      "SetDocType",
      [](TNativeCall& c) {
        const std::string text = Text(c, 0);
        // Text not starting with "<!DOCTYPE" or lacking ">" is ignored and leaves the doc type as
        // it was.
        if (StartsText("<!DOCTYPE", text) && text.find('>') != std::string::npos) PageDocType = text;
        return Nothing();
      },
      {V});
  RegisterFunction(
      "getDocType", [](TNativeCall&) { return TVariant::Str(PageDocType.empty() ? DefaultDocType : PageDocType); },
      {psNone});
  RegisterFunction(
      "SetCharSet",
      [](TNativeCall& c) {
        PageCharSet = Text(c, 0);
        return Nothing();
      },
      {V});
  RegisterFunction(
      "NoXmlProlog",
      [](TNativeCall&) {
        PageNoXmlProlog = true;
        return Nothing();
      },
      {psNone});
  RegisterFunction(
      "phpInclude",
      [](TNativeCall& c) {
        const std::string name = Text(c, 0);
        // A name already listed is not added again.
        if (PhpIncludes().IndexOf(name) < 0) PhpIncludes().Add(name);
        return Nothing();
      },
      {V});
  RegisterFunction(
      "jsCountOnLoad", [](TNativeCall&) { return TVariant::Int(PageOnLoadList().Count()); }, {psNone});
  RegisterFunction(
      "jsAddOnLoad",
      [](TNativeCall& c) {
        ScriptOutputCacheable = false;
        // The handler is added only while script side effects are allowed.
        if (ScriptSideEffects) PageOnLoadList().Add(Text(c, 0), Text(c, 1), Text(c, 2));
        return Nothing();
      },
      {V, V, V});
  RegisterFunction("Script", RunNamedScript, {V, V});
  RegisterFunction("ExecuteScript", RunSourceText, {V, V});
  RegisterProcedure("JQuery", BringJQuery, {V});
}
