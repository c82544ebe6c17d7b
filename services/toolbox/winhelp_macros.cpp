/*
 * Turns WinHelp macro texts into the targets of HTML links and back. ConvertMacroToLink maps a
 * macro met in a topic to a title, file, URL or script link; ResolveMacroTarget does the same for
 * the selected item; MakeJumpMacro and ConvertMacroTopicRefs build or rewrite jump macros.
 * Everything about the project comes from the installed TMacroLinks through MacroLinks(), and side
 * results go to the shared TMacroLinkState. BuildMacroCatalogue must run before MacroCatalogue
 * returns anything, and SetWinHelpOutputPaths fills the three output-path globals.
 */
#include "services/toolbox/winhelp_macros.h"

#include <algorithm>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/text_conversions.h"

// Set by SetWinHelpOutputPaths and empty until it runs.
std::string WinHelpRtfFile;
std::string WinHelpProjectFile;
std::string WinHelpHelpFile;

namespace {

// A function-local static, so the pointer is initialized on first use whatever the order of static
// initialization across files.
TMacroLinks*& InstalledLinks() {
  static TMacroLinks* links = nullptr;
  return links;
}

// Empty until BuildMacroCatalogue replaces it whole; calling that again does not duplicate
// entries.
std::vector<TMacroCategory>& Catalogue() {
  static std::vector<TMacroCategory> catalogue;
  return catalogue;
}

// "@" number [">" window]: the record number and the window; false for any
// other text.
bool ParseReference(const std::string& text, int& record, std::string& window) {
  // At most 9 digits keeps std::stoi within int; "@12>main" gives record 12 and window "main",
  // "@12" an empty window, and "@x" or "@" false.
  if (text.size() < 2 || text[0] != '@') return false;
  const std::size_t gt = text.find('>');
  const std::string number = text.substr(1, gt == std::string::npos ? std::string::npos : gt - 1);
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 9) return false;
  record = std::stoi(number);
  window = gt == std::string::npos ? std::string() : text.substr(gt + 1);
  return true;
}

// The arguments of a macro, split at the commas outside WinHelp and double
// quotes.
std::vector<std::string> SplitArguments(const std::string& args) {
  // Starts with one empty argument, so parts[0] always exists, even for "()"; quote characters
  // stay in the arguments, and "QCHPATH,`a,b'" splits into "QCHPATH" and "`a,b'".
  std::vector<std::string> out(1);
  bool inGrave = false;
  bool inDouble = false;
  for (const char ch : args) {
    // A grave accent opens a WinHelp string that an apostrophe closes; an apostrophe outside one
    // changes nothing, and double quotes toggle.
    if (ch == '`' && !inDouble) inGrave = true;
    else if (ch == '\'' && inGrave) inGrave = false;
    else if (ch == '"') inDouble = !inDouble;
    if (ch == ',' && !inGrave && !inDouble) {
      out.emplace_back();
      continue;
    }
    out.back() += ch;
  }
  return out;
}

// An argument without blanks around it and without its quotes.
std::string Unquote(const std::string& arg) {
  // One leading grave, double quote or apostrophe and one trailing apostrophe or double quote are
  // removed whether or not they match: " `Intro' " gives "Intro".
  std::string s = Trim(arg);
  if (!s.empty() && (s.front() == '`' || s.front() == '"' || s.front() == '\'')) s.erase(0, 1);
  if (!s.empty() && (s.back() == '\'' || s.back() == '"')) s.pop_back();
  return s;
}

// A macro text split at its first "(": the name (trimmed, upper case) and the
// arguments (up to the last ")"). False without "(".
bool SplitMacro(const std::string& text, std::string& name, std::string& args) {
  const std::size_t open = text.find('(');
  if (open == std::string::npos) return false;
  name = UpperCase(Trim(text.substr(0, open)));
  // Without a ")" after the "(", the arguments run to the end of the text.
  const std::size_t close = text.rfind(')');
  args = close != std::string::npos && close > open ? text.substr(open + 1, close - open - 1) : text.substr(open + 1);
  return true;
}

// The text between the first two double quotes of the argument.
std::string QuotedName(const std::string& arg) {
  // Without a second quote the name runs to the end; without any quote it is empty.
  const std::size_t a = arg.find('"');
  if (a == std::string::npos) return {};
  const std::size_t b = arg.find('"', a + 1);
  return arg.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
}

// Style 2 is the one MakeJumpMacro turns into a PI jump; such topics and those left out of the
// output are passed over by NextTitle and PreviousTitle.
bool Usable(TMacroLinks& links, int item) {
  const std::string title = links.ItemTitle(item);
  return links.IncludedInOutput(title) && links.TopicStyle(title) != 2;
}

// The targets of the navigation macros, measured from the outline position.
std::string PreviousTitle(TMacroLinks& links, int position) {
  // A position below 3 and a search that finds nothing both give item 2; from position 5, item 4
  // and then item 3 are tried.
  if (position < 3) return links.ItemTitle(2);
  for (int i = position - 1; i > 2; --i)
    if (Usable(links, i)) return links.ItemTitle(i);
  return links.ItemTitle(2);
}

std::string UpTitle(TMacroLinks& links, int position) {
  // Positions 1 and 2 have nothing to go up to; a parent at item 1 or less also gives an empty
  // title.
  if (position < 3) return {};
  const int parent = links.ItemParent(position);
  return parent <= 1 ? std::string() : links.ItemTitle(parent);
}

std::string NextTitle(TMacroLinks& links, int position) {
  const int count = links.ItemCount();
  // The search stops before the last item, which is returned, unchecked, when nothing before it is
  // usable.
  if (position < 1 || position >= count) return {};
  for (int i = position + 1; i < count; ++i)
    if (Usable(links, i)) return links.ItemTitle(i);
  return links.ItemTitle(count);
}

// The title of outline item n + 1 for a context number n; empty past the end.
std::string ContextTitle(TMacroLinks& links, const std::string& arg) {
  // Context number 5 gives item 6; text that is not a non-negative integer reads as -1 and gives
  // empty.
  const int n = StrToIntDef(Trim(Unquote(arg)), -1);
  if (n < 0 || n + 1 > links.ItemCount()) return {};
  return links.ItemTitle(n + 1);
}

// The help-file argument of a jump: trimmed, upper-cased, up to its first ".".
std::string HelpFileKey(const std::string& arg) {
  // " `Other.hlp' " gives "`OTHER", keeping the opening quote that ConvertMacro drops later.
  std::string key = UpperCase(Trim(arg));
  const std::size_t dot = key.find('.');
  if (dot != std::string::npos) key.erase(dot);
  return key;
}

// The help file of a jump names this project: "QCHPATH", or the project's
// own name (with or without its opening quote and ".HLP").
bool IsOwnHelpFile(TMacroLinks& links, const std::string& key) {
  // With project "GUIDE", keys "GUIDE" and "`GUIDE" match, and "GUIDE" also matches a project
  // named "GUIDE.HLP".
  if (key == "QCHPATH") return true;
  const std::string project = UpperCase(links.ProjectName());
  if (project.empty()) return false;
  std::string bare = key;
  if (!bare.empty() && (bare[0] == '`' || bare[0] == '"' || bare[0] == '\'')) bare.erase(0, 1);
  return bare == project || bare + ".HLP" == project;
}

std::string ReferenceTitle(TMacroLinks& links, const std::string& reference, bool windowInCapitals) {
  int record = 0;
  std::string window;
  if (!ParseReference(reference, record, window)) return {};
  // An unknown record gives empty rather than a bare window suffix.
  std::string title = links.TitleOfRecord(record);
  if (title.empty()) return {};
  if (!window.empty()) title += ">" + (windowInCapitals ? UpperCase(window) : window);
  return title;
}

std::string ConvertMacro(const std::string& macro, const std::string& holdingTitle) {
  TMacroLinks& links = MacroLinks();
  TMacroLinkState& state = MacroLinkState();
  // Reset on every call, so it tells only whether this conversion produced an external file.
  state.ExternalFile = false;
  // Links already in script form pass through, and the holding topic is recorded as the last one
  // with a script link.
  if (macro.find("javascript:") != std::string::npos) {
    state.LastScriptLinkTopic = holdingTitle;
    return macro;
  }
  if (macro.rfind("EF(mk:@MSITStore", 0) == 0) {
    state.LastScriptLinkTopic = holdingTitle;
    // Drops the leading "EF(" and the closing character: "EF(mk:@MSITStore:x)" keeps
    // "mk:@MSITStore:x".
    return macro.size() > 4 ? macro.substr(3, macro.size() - 4) : std::string();
  }
  if (LowerCase(Trim(macro)) == "print()") {
    state.LastScriptLinkTopic = holdingTitle;
    return "javascript:window.print()";
  }
  std::string text = macro;
  int record = 0;
  std::string window;
  // A bare record reference becomes a jump within this file: "@7>win" for topic "Intro" becomes
  // "JI(QCHPATH,`Intro>win')" and is handled below like any jump.
  if (ParseReference(Trim(text), record, window)) {
    const std::string title = links.TitleOfRecord(record);
    if (title.empty()) return {};
    text = "JI(QCHPATH,`" + title + (window.empty() ? std::string() : ">" + window) + "')";
  }
  // A missing closing parenthesis is added so that SplitMacro finds the end of the arguments.
  if (text.empty() || text.back() != ')') text += ')';
  // A URL anywhere wins over the macro name; it is returned from its scheme up to the first double
  // quote, apostrophe, parenthesis or comma.
  if (const int scheme = FindUrlScheme(text); scheme > 0) {
    const std::string rest = text.substr(static_cast<std::size_t>(scheme - 1));
    return rest.substr(0, rest.find_first_of("\"'),"));
  }
  std::string name;
  std::string args;
  if (!SplitMacro(text, name, args)) return {};
  const std::vector<std::string> parts = SplitArguments(args);
  // 0 or less when the holding topic is not in the outline; PREV and BACK then give empty.
  const int position = links.ItemOfTitle(holdingTitle);

  std::string result;
  if (name == "RUNFORM" || name == "RUNMODALFORM") {
    // The form name is the first double-quoted text of the first argument.
    return FindScriptFormFile(QuotedName(parts[0]));
  } else if (name == "CONTENTS") {
    const int count = links.ItemCount();
    // The first item from 2 on that is included in the output, else the last item.
    for (int i = 2; i <= count; ++i)
      if (links.IncludedInOutput(links.ItemTitle(i))) return links.ItemTitle(i);
    return links.ItemTitle(count);
  } else if (name == "SEARCH" || name == "FD" || name == "FIND" || name == "FINDER") {
    // All four search names give the fixed target "_GLOSSARY_".
    return "_GLOSSARY_";
  } else if (name == "PREV" || name == "BACK") {
    return position > 0 ? PreviousTitle(links, position) : std::string();
  } else if (name == "UP") {
    return UpTitle(links, position);
  } else if (name == "NEXT") {
    return NextTitle(links, position);
  } else if (name == "JI" || name == "PI") {
    // The topic is the second argument; the first names the help file, checked below.
    result = parts.size() > 1 ? Unquote(parts[1]) : std::string();
  } else if (name == "JC" || name == "PC") {
    result = parts.size() > 1 ? ContextTitle(links, parts[1]) : std::string();
  } else if (name == "EF" || name == "EP") {
    std::string file;
    // Runs of backslashes collapse to one, so a doubled separator in the macro becomes single.
    for (const char ch : args)
      if (ch != '\\' || file.empty() || file.back() != '\\') file += ch;
    // The file ends at the first comma, parenthesis or quote, then loses its outer blanks and an
    // opening grave.
    file = file.substr(0, file.find_first_of(",)\"'"));
    file = Trim(file);
    if (!file.empty() && file[0] == '`') file.erase(0, 1);
    // For EP the part after the first blank is kept, "`prog data.txt'" giving "data.txt"; with no
    // blank the result is empty.
    if (name == "EP") {
      const std::size_t blank = file.find(' ');
      file = blank == std::string::npos ? std::string() : file.substr(blank + 1);
    }
    state.ExternalFile = true;
    return file;
  } else {
    return {};
  }
  if (result.empty()) return {};
  // A jump into another help file: that file's pages, "FILE^topic".
  const std::string key = HelpFileKey(parts[0]);
  // Unless the first argument names this project, the target is prefixed with that file's key
  // minus its first character: "JI(`other.hlp',`Intro')" gives "OTHER^Intro".
  if (!IsOwnHelpFile(links, key)) result = (key.empty() ? key : key.substr(1)) + "^" + result;
  return result;
}

}  // namespace

// Falls back to a default-constructed TMacroLinks when none is installed.
TMacroLinks& MacroLinks() {
  static TMacroLinks fallback;
  return InstalledLinks() != nullptr ? *InstalledLinks() : fallback;
}

// Stores the pointer only; nothing here deletes it, and nullptr restores the fallback.
void SetMacroLinks(TMacroLinks* links) { InstalledLinks() = links; }

// FilesToCopy and ScriptFormUsed accumulate across calls; only ConvertMacro resets ExternalFile.
TMacroLinkState& MacroLinkState() {
  static TMacroLinkState state;
  return state;
}

void BuildMacroCatalogue() {
  // The editor shows each tab's names in this order; the quoted words of the
  // templates are placeholders for the author.
  std::vector<TMacroCategory> c;
  // Each category pairs a name with the template at the same position; several tabs end with an
  // empty name and an empty template.
  c.push_back({"Boutons",
               {"Back", "BrowseButtons", "ChangeButtonBinding", "Contents", "CreateButton", "DestroyButton",
                "DisableButton", "EnableButton", "History", "Next", "Prev", "Search", "SetContents"},
               {"()", "()", "CBB(`bouton-id',\" MACRO \")", "()", "CB(`bouton-id',`nom',\" MACRO \")", "(`bouton-id')",
                "DB(`bouton-id')", "EB(`bouton-id')", "()", "()", "()", "()", "("}});
  c.push_back({"Clavier", {"AddAccelerator", "RemoveAccelerator"}, {"AA(", "RA("}});
  c.push_back({"Liens",
               {"JumpContents", "JumpContext", "JumpHelpOn", "JumpId", "JumpKeyword", "PopupContext", "PopupId", ""},
               {"", "JC(", "", "JI(", "JK(", "PC(", "PI(", ""}});
  c.push_back({"Menu",
               {"About", "Annotate", "AppendItem", "BookmarkDefine", "BookmarkMore", "ChangeItemBinding", "CheckItem",
                "CopyDialog", "CopyTopic", "DeleteItem", "DisableItem", "EnableItem", "Exit", "FileOpen", "HelpOn",
                "InsertItem", "InsertMenu", "Print", "PrinterSetup", "SetHelpOnFile", "UncheckItem", ""},
               {"()", "()", "(`menu',`item',`item-name', MACRO)", "()", "()", "CIB(`item-id',\" MACRO \")",
                "CI(`item-id')", "()", "()", "(`item-id')", "DI(`item-id')", "EI(`item-id')", "()", "()", "()",
                "(`menu-id',`id',`nom', MACRO ,posi)", "(`menu-id',`menu-nom',posi)", "()", "()", "(",
                "UI(`item-id')", ""}});
  c.push_back({"Programmes",
               {"ExecProgram", "RegisterRoutine", "ExecFile"},
               {"',0)", ",`fonction',`format')", "',,0,)"}});
  c.push_back({"Marques",
               {"DeleteMark", "GotoMark", "IfThen", "IfThenElse", "IsMark", "Not", "SaveMark", ""},
               {"(`marque')", "(`marque')", "(IsMark(`marque'),\" MACRO \")",
                "(IsMark(`marque'),\" MACRO \",\" MACRO \")", "(`marque')", "(IsMark(`marker-text'))", "(`marque')",
                ""}});
  c.push_back({"Windows",
               {"CloseWindow", "FocusWindow", "HelpOnTop", "PositionWindow", ""},
               {"(`nom')", "(`nom')", "()", "(x,y,l,h,etat,`nom')", ""}});
  const std::vector<std::string> media = {"sndPlaySound", "PlayVideo",    "RunVideo",     "StopVideo",
                                          "PauseVideo",   "FwdVideo",     "RwdVideo",     "EndVideo",
                                          "StartVideo",   "FFwdVideo",    "FRwdVideo",    "PlayCdAudio",
                                          "PauseCdAudio", "StopCdAudio",  "EjectCdAudio", "TrackCdAudio",
                                          "PlayCdAudioFromTo", ""};
  // The media names have no templates: one empty template per name keeps both lists the same
  // length.
  c.push_back({"Medias", media, std::vector<std::string>(media.size())});
  c.push_back({"Divers",
               {"DMacro", "Lock", "CreateBackScreen", "ChangeBackScreen", "FxMoving", "HelpHintProp", ""},
               {"(qchPath,`Section',`Entr\xE9" "e')", "(qchPath,`Section',`Entr\xE9" "e',`Password')", "", "", "",
                "", ""}});
  Catalogue() = std::move(c);
}

const std::vector<TMacroCategory>& MacroCatalogue() { return Catalogue(); }

bool SetWinHelpOutputPaths() {
  TMacroLinks& links = MacroLinks();
  // An HCW or HCRTF compiler selects the 32-bit folder: with project folder "C:/p/", publication
  // "guide" and "hcw.exe", the RTF goes to "C:/p/HLP32/guide.RTF".
  const std::string compiler = UpperCase(links.WinHelpCompiler());
  const bool is32 = compiler.find("HCW.") != std::string::npos || compiler.find("HCRTF.") != std::string::npos;
  const std::string base = links.ProjectFolder() + (is32 ? "HLP32" : "HLP16") + "/" + links.PublicationName();
  WinHelpRtfFile = base + ".RTF";
  WinHelpProjectFile = base + ".HPJ";
  WinHelpHelpFile = base + ".HLP";
  return is32;
}

std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle) {
  // Any std::exception raised while converting gives an empty link instead of reaching the caller.
  try {
    return ConvertMacro(macro, holdingTitle);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ResolveMacroTarget(const std::string& macro) {
  try {
    TMacroLinks& links = MacroLinks();
    std::string text = macro;
    // A record reference is first replaced by its title, its window kept as written; text without
    // "(" is then returned as it stands.
    if (const std::string title = ReferenceTitle(links, Trim(text), false); !title.empty()) text = title;
    if (text.find('(') == std::string::npos) return text;  // no arguments: nothing to resolve
    // text is not empty here, since it contains "(".
    if (text.back() != ')') text += ')';
    std::string name;
    std::string args;
    // The result is not checked because the "(" found above guarantees success.
    SplitMacro(text, name, args);
    const std::vector<std::string> parts = SplitArguments(args);
    // UP, PREV and NEXT are measured from the selected item here, not from a holding topic.
    const int selected = links.SelectedItem();
    if (name == "RUNFORM" || name == "RUNMODALFORM" || name == "SCRIPT") {
      const std::string file = FindScriptFormFile(QuotedName(parts[0]));
      TMacroLinkState& state = MacroLinkState();
      // A form brings its ".pas" file too, a SCRIPT only itself; ScriptFormUsed is set even when
      // no file was found, and the macro is returned unchanged.
      if (!file.empty()) {
        state.FilesToCopy.push_back(file);
        if (name != "SCRIPT") state.FilesToCopy.push_back(ChangeFileExt(file, ".pas"));
      }
      state.ScriptFormUsed = true;
      return macro;
    }
    if (name == "BACK") return links.BackHint();
    if (name == "CONTENTS") return links.ItemTitle(2);
    // At positions up to 2, UP and PREV keep the macro unchanged.
    if (name == "UP") return selected <= 2 ? macro : UpTitle(links, selected);
    if (name == "PREV") return selected <= 2 ? macro : PreviousTitle(links, selected);
    if (name == "NEXT") return NextTitle(links, selected);
    if (name == "JI" || name == "JC" || name == "PI" || name == "PC") {
      const std::string key = UpperCase(Trim(parts[0]));
      const std::string project = UpperCase(links.ProjectName());
      // The file argument counts as this project's when it is QCHPATH or contains the project name
      // followed by "."; otherwise the macro is kept.
      const bool own = HelpFileKey(parts[0]) == "QCHPATH" ||
                       (!project.empty() && key.find(project + ".") != std::string::npos);
      if (!own) return macro;
      if (name == "JC" || name == "PC") return parts.size() > 1 ? ContextTitle(links, parts[1]) : std::string();
      std::string topic = parts.size() > 1 ? Unquote(parts[1]) : std::string();
      const std::size_t gt = topic.find('>');
      // The window part is lower-cased: "Intro>Main" becomes "Intro>main".
      if (gt != std::string::npos) topic = topic.substr(0, gt) + ">" + LowerCase(topic.substr(gt + 1));
      return topic;
    }
    return macro;
  } catch (const std::exception&) {
    return {};
  }
}

std::string MakeJumpMacro(const std::string& referenceOrTitle) {
  TMacroLinks& links = MacroLinks();
  int record = 0;
  std::string window;
  // A reference to a style-2 topic becomes a PI jump, others a JI jump, with the window
  // upper-cased; an unknown record is returned unchanged.
  if (ParseReference(referenceOrTitle, record, window)) {
    const std::string title = links.TitleOfRecord(record);
    if (title.empty()) return referenceOrTitle;
    const char* jump = links.TopicStyle(title) == 2 ? "PI" : "JI";
    return std::string(jump) + "(QCHPATH,`" + title + (window.empty() ? std::string() : ">" + UpperCase(window)) +
           "')";
  }
  // A title the outline holds becomes a JI jump; anything else is returned unchanged.
  if (!referenceOrTitle.empty() && links.ItemOfTitle(referenceOrTitle) > 0)
    return "JI(QCHPATH,`" + referenceOrTitle + "')";
  return referenceOrTitle;
}

std::string GetMacroTopicId(const std::string& reference) {
  int record = 0;
  std::string window;
  // Only a reference gives a title, and its window part is dropped.
  if (!ParseReference(Trim(reference), record, window)) return {};
  return MacroLinks().TitleOfRecord(record);
}

std::string GetMacroMediaFile(const std::string& macro) {
  std::string name;
  std::string args;
  if (!SplitMacro(macro, name, args)) return {};
  // Only the three sound and video macros that name a file first are read.
  if (name != "SNDPLAYSOUND" && name != "RUNVIDEO" && name != "PLAYVIDEO") return {};
  const std::string first = Trim(args.substr(0, args.find(',')));
  // The first argument loses its first and last characters, its quotes:
  // "sndPlaySound(`ding.wav',1)" gives "ding.wav".
  return first.size() >= 2 ? first.substr(1, first.size() - 2) : std::string();
}

int FindUrlScheme(const std::string& text) {
  const std::string lower = LowerCase(text);
  // Schemes are tried in this order and the first one found wins, not the earliest in the text;
  // the result counts from 1, so "see http:x" gives 5 and 0 means none.
  for (const char* scheme : {"http:", "https:", "mailto:"}) {
    const std::size_t at = lower.find(scheme);
    if (at != std::string::npos) return static_cast<int>(at) + 1;
  }
  return 0;
}

std::string FindScriptFormFile(const std::string& formName) {
  if (formName.empty()) return {};
  const std::string name = NormalizeSeparators(formName);
  // A name holding ".vrs" is looked for as given in the work and project folders; any other gets
  // ".dfm" there.
  const bool isScript = LowerCase(name).find(".vrs") != std::string::npos;
  if (TIniFile32* ini = GetAppIni()) {
    TStringList values;
    ini->ReadSectionValues("SCRIPT.VRN.DIR", values);
    // Each folder listed in the application INI is tried first, the ".dfm" form before the bare
    // name.
    for (int i = 0; i < values.Count(); ++i) {
      std::string folder = NormalizeSeparators(Trim(values.ValueFromIndex(i)));
      if (folder.empty()) continue;
      if (folder.back() != '/') folder += '/';
      if (FileExists(folder + name + ".dfm")) return folder + name + ".dfm";
      if (FileExists(folder + name)) return folder + name;
    }
  }
  const std::string suffix = isScript ? std::string() : std::string(".dfm");
  // Then the work folder's script folder, then the project's SCRIPT folder.
  const std::string inWork = WorkFolder() + "SYSTEM.VRN/SCRIPT/" + name + suffix;
  if (FileExists(inWork)) return inWork;
  const std::string projectFolder = MacroLinks().ProjectFolder();
  if (!projectFolder.empty()) {
    const std::string inProject = projectFolder + "SCRIPT/" + name + suffix;
    if (FileExists(inProject)) return inProject;
  }
  return {};
}

std::string ConvertMacroTopicRefs(const std::string& text) {
  // Text with neither a grave accent nor a parenthesis is taken as a bare topic name.
  if (text.find('`') == std::string::npos && text.find('(') == std::string::npos) return MakeAnchorName(text);
  TMacroLinks& links = MacroLinks();
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Matches JI, JW, PI and PW followed by "(" with at least one character after it.
    const bool jump = i + 3 < text.size() && (text[i] == 'J' || text[i] == 'P') &&
                      (text[i + 1] == 'I' || text[i + 1] == 'W') && text[i + 2] == '(';
    if (!jump) {
      out += text[i++];
      continue;
    }
    // The macro's arguments run to the ")" that closes its "(" (quotes are
    // skipped, so a ")" inside a topic title does not end them).
    std::size_t close = std::string::npos;
    bool inGrave = false;
    for (std::size_t k = i + 3; k < text.size(); ++k) {
      if (text[k] == '`') inGrave = true;
      else if (text[k] == '\'' && inGrave) inGrave = false;
      else if (text[k] == ')' && !inGrave) {
        close = k;
        break;
      }
    }
    // With no closing parenthesis outside a quoted string, the last one in the whole text is used.
    if (close == std::string::npos) close = text.rfind(')');
    const std::string args =
        text.substr(i + 3, close == std::string::npos || close < i + 3 ? std::string::npos : close - i - 3);
    // Arguments without a grave accent name no quoted topic, so only the current character is
    // copied and scanning resumes one further on.
    if (args.find('`') == std::string::npos || close == std::string::npos || close < i + 3) {
      out += text[i++];  // no topic to rewrite: kept as it is
      continue;
    }
    // The topic is the last argument, quoted or not ("JI(`a.hlp',Options)"
    // names the topic Options, not the file).
    std::size_t cut = std::string::npos;
    bool quoted = false;
    // cut ends at the last comma outside grave quotes; blanks after it stay in filePart, so the
    // rewritten text keeps its spacing.
    for (std::size_t k = 0; k < args.size(); ++k) {
      if (args[k] == '`') quoted = true;
      else if (args[k] == '\'' && quoted) quoted = false;
      else if (args[k] == ',' && !quoted) cut = k;
    }
    std::string filePart, topic = args;
    if (cut != std::string::npos) {
      topic = args.substr(cut + 1);
      const std::size_t first = topic.find_first_not_of(' ');
      filePart = args.substr(0, cut + 1) + topic.substr(0, first == std::string::npos ? topic.size() : first);
      topic.erase(0, first == std::string::npos ? topic.size() : first);
    }
    // The topic loses its opening grave, everything from its last apostrophe on, then trailing
    // blanks.
    if (!topic.empty() && topic[0] == '`') topic.erase(0, 1);
    if (const std::size_t apostrophe = topic.rfind('\''); apostrophe != std::string::npos) topic.erase(apostrophe);
    while (!topic.empty() && topic.back() == ' ') topic.pop_back();
    std::string window;
    // A window suffix such as ">main" is kept verbatim after the anchor name.
    if (const std::size_t gt = topic.find('>'); gt != std::string::npos) {
      window = topic.substr(gt);
      topic.erase(gt);
    }
    std::string name = links.TopicName(topic);
    if (name.empty()) name = topic;
    // "JI(`a.hlp',`Options>win')" yields topic "Options" and window ">win" and is written back as
    // "JI(`a.hlp',`" + the anchor of its topic name + ">win')"; the topic is always re-quoted.
    out += text.substr(i, 2) + "(" + filePart + "`" + MakeAnchorName(name) + window + "')";
    i = close + 1;
  }
  return out;
}
