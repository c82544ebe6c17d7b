/*
 * RenderFileReference expands one REF argument: the name is checked by IsSafeTopicFileName,
 * resolved through the topic context's script search, and then handled by its lowercased file
 * name. In web output a PHP file is copied and included, and a menu gets markup from RenderMenu. A
 * list becomes markup with definition links, an HTML file is kept as raw lines, and anything else
 * is run or read by IncludeScriptOrSource and compiled into the same TCompileState. A "$" result
 * goes with filled RawText and RawPassThrough set, while an empty result means the content was
 * already compiled in or nothing came out. Failures are added to the default topic context's
 * errors instead of being thrown.
 */
#include "publish/engine/file_references.h"

#include <cctype>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "objects/lists/list_file.h"
#include "objects/lists/menu_file.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/menu_list_generators.h"
#include "publish/engine/menu_theme.h"
#include "publish/engine/topic_scanner.h"
#include "publish/pages/page_frame.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/script_paths.h"
#include "services/text/text_conversions.h"
#include "topic/markup/topic_context.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // Case-sensitive, so callers pass the lowercased file name.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads a list or menu file for the page; a file that is not XML or whose
// root is another goes to the topic's errors and gives nothing.
bool LoadObjectDocument(TxdataDocument& document, const std::string& path, const std::string& root) {
  try {
    if (LoadObjectFile(document, path, root) == TObjectFileLoad::Loaded) return true;
    DefaultTopicContext().AddTopicError(NotAnObjectFileMessage(path));
  } catch (const std::exception& e) {
    DefaultTopicContext().AddTopicError(e.what());
  }
  return false;
}

// A menu in web output: its place on the page and the call that draws it;
// the first time the publication meets it, its array and theme are written
// beside the pages. Other outputs have no menus.
std::string RenderMenu(TCompileState& state, const std::string& path) {
  const TPublishState& s = PublishState();
  if (!s.OutputHtml) return {};
  TxdataDocument menu;
  if (!LoadObjectDocument(menu, path, kMenuRoot)) return {};
  std::string orient = ObjectAttribute(menu, "orient");
  // An absent or empty attribute falls back to the default orientation and theme.
  if (orient.empty()) orient = "hbr";
  std::string theme = ObjectAttribute(menu, "theme");
  if (theme.empty()) theme = "office";
  // The name is the file name without its extension ("main.mnu" gives "main"), and it names the
  // div, the script file and the theme.
  const std::string name = ChangeFileExt(ExtractFileName(path), "");
  const std::string root = RunOutputRoot();
  // FirstMenuUse makes a menu used by many topics get written once; with no output root nothing is
  // written, but the markup is still produced.
  if (!root.empty() && FirstMenuUse(path)) {
    const std::string folder = root + (s.OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/");
    int first = 0, last = 0;
    // first and last are filled from the project menu outline for this topic's title and go to the
    // script writer.
    MenuOutlineRange(ProjectMenuOutline(), state.Topic.Title, first, last);
    try {
      WriteMenuScript(menu, first, last, folder + name + ".js", path);
      WriteMenuTheme(menu, theme, name, folder);
      // If either writer throws, the error goes to the topic and the markup below still points at
      // the files.
      RecordWrittenFile(folder + name + ".js");
    } catch (const std::exception& e) {
      DefaultTopicContext().AddTopicError(e.what());
    }
  }
  const std::string js = JavaScriptString(name);
  // Menu "main" with theme "office" draws into div "mainID" with the theme name "mainoffice".
  state.RawText = {"<div id=\"" + EscapeHtmlAttribute(name) + "ID\"></div>",
                   "<script type=\"text/javascript\" src=\"" + EscapeHtmlAttribute(name) + ".js\"></script>",
                   "<script type=\"text/javascript\"><!-- ",
                   "cmDraw('" + js + "ID'," + MenuArrayName(path) + ",'" + JavaScriptString(orient) + "',cm" +
                       MenuArrayName(name + theme) + ",'" + JavaScriptString(name + theme) + "');",
                   " --></script>"};
  // Together with the "$" result this marks RawText as the output, taken line by line.
  state.RawPassThrough = true;
  return "$";
}

}  // namespace

bool IsSafeTopicFileName(const std::string& argument) {
  const std::string n = NormalizeSeparators(Trim(argument));
  if (n.empty() || n[0] == '/' || n[0] == '\\') return false;
  // Drive paths such as "C:/x" or "c:\x" are refused.
  if (n.size() > 2 && std::isalpha(static_cast<unsigned char>(n[0])) != 0 && n[1] == ':' && (n[2] == '/' || n[2] == '\\'))
    return false;
  const std::string lower = LowerCase(n);
  // The prefixes are compared on the lowercased name, so "HTTP:" is refused too.
  for (const char* scheme : {"file:", "http:", "https:", "ftp:", "mailto:", "javascript:", "data:", "mk:"})
    if (lower.rfind(scheme, 0) == 0) return false;
  // ".." as a whole part of the file name (the parameters after ":" may hold anything).
  const std::string name = n.substr(0, n.find(':'));
  // Wrapping the name in slashes lets one "/../" test catch a leading, inner or trailing ".."
  // part: "../b" and "a/.." are refused, "a..b" passes.
  const std::string wrapped = "/" + name + "/";
  // The name is empty when the argument starts with ":", and such an argument is refused.
  return name != "" && wrapped.find("/../") == std::string::npos;
}

std::string RenderFileReference(TCompileState& state, const std::string& arguments) {
  const std::string argument = Trim(arguments);
  if (!IsSafeTopicFileName(argument)) {
    DefaultTopicContext().AddTopicError(MsgIncludeNameRefused() + argument);
    return {};
  }
  std::string path, parameters;
  // FindScriptFile splits "file:parameters"; a file that is not found gives nothing and no error.
  DefaultTopicContext().FindScriptFile(argument, path, parameters);
  if (path.empty() || !FileExists(path)) return {};
  const std::string lower = LowerCase(ExtractFileName(path));
  const TPublishState& s = PublishState();
  if (s.OutputHtml && EndsWith(lower, ".php") && !EndsWith(lower, ".color.php")) {
    // Copied beside the pages under a name that stays in that folder.
    const std::string safe = SafeFileNamePart(ExtractFileName(path));
    const std::string root = RunOutputRoot();
    if (root.empty() || safe.empty()) return {};
    CopyFileForced(path, root + (s.OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/") + safe);
    // Records ".php" as the topic's _FILEEXT_ property, but only for a titled topic.
    if (!state.Topic.Title.empty()) WriteObjectProperty(state.Topic.Title, "_FILEEXT_", ".php");
    return "<?php include(\"" + safe + "\"); ?>";
  }
  // The extension is matched anywhere in the name, and the order of these tests decides for a name
  // that holds several.
  if (lower.find(".mnu") != std::string::npos) return RenderMenu(state, path);
  if (lower.find(".lst") != std::string::npos) {
    TxdataDocument list;
    if (!LoadObjectDocument(list, path, kListRoot)) return {};
    // The list is compiled straight into the state, so there is nothing more to place.
    CompileMarkupText(state, AddDefinitionLinks(ListToMarkup(list, path)));
    return {};
  }
  // Also matches ".html".
  if (lower.find(".htm") != std::string::npos) {
    TStringList lines;
    try {
      lines.LoadFromFile(path);
    } catch (const std::exception&) {
      return {};
    }
    state.RawText.clear();
    for (int i = 0; i < lines.Count(); ++i) state.RawText.push_back(lines[i]);
    state.RawPassThrough = true;
    return "$";
  }
  // During the include the caller's open runs are set aside, so the included text starts with
  // none; they are restored afterwards.
  state.RawPassThrough = true;
  const std::vector<std::string> openRuns = std::move(state.OpenRuns);
  state.OpenRuns.clear();
  // OutputHtml is read before the include and written back after it, so a change made by the
  // included script does not outlast it.
  const bool html = s.OutputHtml;
  const std::string text = DefaultTopicContext().IncludeScriptOrSource(path, parameters);
  PublishState().OutputHtml = html;
  // Only the output of a ".spr" script is compiled with raw pass-through on.
  state.RawPassThrough = EndsWith(lower, ".spr");
  // The font and span counts start at zero for the included text and are put back afterwards.
  const int fonts = state.OpenFonts, spans = state.OpenSpans;
  state.OpenFonts = state.OpenSpans = 0;
  CompileMarkupText(state, text);
  // Each run the included text left open gets one "</span>" in HTML output; two left open give two
  // closing tags.
  const std::size_t left = state.OpenRuns.size();
  state.OpenRuns = openRuns;
  if (html && state.Html != nullptr)
    for (std::size_t i = 0; i < left; ++i) *state.Html += "</span>\r\n";
  state.OpenFonts = fonts;
  state.OpenSpans = spans;
  state.RawPassThrough = false;
  return {};
}
