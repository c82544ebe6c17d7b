#pragma once
// WinHelp macros: the catalogue the macro editor offers, their links in the
// other outputs, jump macros made from internal topic references, and the
// WinHelp output paths by compiler.
//
// An internal topic reference is "@" followed by the topic's record number in
// the topic store, optionally followed by ">" and a window name. Macro
// arguments use WinHelp's quotes: a grave accent opens a string, an
// apostrophe closes it (`intro').
#include <string>
#include <vector>

// What the macro routines read of the open project; the project level
// implements it. Until one is installed (SetMacroLinks) every answer is that
// of no open project: an empty outline, no names, no folders.
class TMacroLinks {
 public:
  virtual ~TMacroLinks() = default;
  // The topic outline: item count (item 1 is the project line), an item's
  // title, its parent's position (0 for none) and a title's position (0 when
  // it is not there).
  virtual int ItemCount() { return 0; }
  virtual std::string ItemTitle(int item) { return {}; }
  virtual int ItemParent(int item) { return 0; }
  virtual int ItemOfTitle(const std::string& title) { return 0; }
  // The item selected in the main window's outline (0: none).
  virtual int SelectedItem() { return 0; }
  // Whether the topic passes the conditions of the output being published.
  virtual bool IncludedInOutput(const std::string& title) { return true; }
  // The topic's style byte (2: a popup).
  virtual int TopicStyle(const std::string& title) { return 0; }
  // The title of the topic stored under the record number; empty when none.
  virtual std::string TitleOfRecord(int record) { return {}; }
  // The topic name of a title (the title-to-name list); empty when it has none.
  virtual std::string TopicName(const std::string& title) { return {}; }
  // The project's name (file name without extension, upper case), its folder
  // (ending with '/'), the publication's name and the WinHelp compiler.
  virtual std::string ProjectName() { return {}; }
  virtual std::string ProjectFolder() { return {}; }
  virtual std::string PublicationName() { return {}; }
  virtual std::string WinHelpCompiler() { return {}; }
  // The title of the last visited topic (the hint of the back button).
  virtual std::string BackHint() { return {}; }
};

TMacroLinks& MacroLinks();
// Installs the project level's links (not owned); nullptr puts the default back.
void SetMacroLinks(TMacroLinks* links);

// What converting macros tells the publication that runs.
struct TMacroLinkState {
  // The topic that holds the last script link ("javascript:", a file inside
  // a compiled help, "print()").
  std::string LastScriptLinkTopic;
  // The last converted macro opens an external file (EF, EP).
  bool ExternalFile = false;
  // A macro runs a script form: the publication copies the script runtime.
  bool ScriptFormUsed = false;
  // Files the publication must copy beside its pages, in the order met.
  std::vector<std::string> FilesToCopy;
};
TMacroLinkState& MacroLinkState();

// ---------------------------------------------------------------- catalogue
// One tab of the macro editor: the macro names and, in the same order, their
// insertion templates. A template starting with "(" follows the name; any
// other template replaces it; an empty one inserts the name alone. Some tabs
// end with one empty slot, which the editor lists as an empty entry.
struct TMacroCategory {
  std::string Tab;
  std::vector<std::string> Names;
  std::vector<std::string> Templates;
};

// Fills the catalogue (again, the same way, when called twice).
void BuildMacroCatalogue();
// The nine tabs; empty until BuildMacroCatalogue has run.
const std::vector<TMacroCategory>& MacroCatalogue();

// ---------------------------------------------------------------- WinHelp output
// The RTF, project (".HPJ") and help (".HLP") files of the WinHelp output.
extern std::string WinHelpRtfFile;
extern std::string WinHelpProjectFile;
extern std::string WinHelpHelpFile;
// Sets the three paths in the project folder's "HLP32" (the compiler's
// upper-cased path holds "HCW." or "HCRTF.") or "HLP16" folder, named after
// the publication; true for the 32-bit compiler.
bool SetWinHelpOutputPaths();

// ---------------------------------------------------------------- links
// The link target for HTML output of a macro held by the topic `holdingTitle`:
// a web address, a page title, "_GLOSSARY_", "javascript:window.print()",
// "FILE^topic" for a topic of another help file, an external file, or empty
// when the macro leads nowhere the pages can follow.
std::string ConvertMacroToLink(const std::string& macro, const std::string& holdingTitle);
// The topic title or file a macro leads to, for link checks and for the files
// a publication copies; the macro text itself when it names nothing to check;
// empty on a failure.
std::string ResolveMacroTarget(const std::string& macro);
// "JI(QCHPATH,`title')" for an internal reference (with ">" and the window in
// capitals, and "PI" for a popup topic) or a title of the outline; anything
// else unchanged.
std::string MakeJumpMacro(const std::string& referenceOrTitle);
// The title of the topic an internal reference names; empty when none.
std::string GetMacroTopicId(const std::string& reference);
// The file of a sound or video macro (sndPlaySound, RunVideo, PlayVideo);
// empty for any other macro.
std::string GetMacroMediaFile(const std::string& macro);
// Position (from 1) of "http:", else "https:", else "mailto:" in the
// lower-cased text; 0 when none.
int FindUrlScheme(const std::string& text);
// The full path of a script form: the folders of section "SCRIPT.VRN.DIR" of
// the application INI, then the "SCRIPT" folders of the work folder's
// "SYSTEM.VRN" and of the project. ".dfm" is added to a name without ".vrs".
// Empty when not found.
std::string FindScriptFormFile(const std::string& formName);
// The text with the topic of every jump macro (JI, PI, JW, PW) turned into
// the topic's anchor name; everything else of the text is kept. A text with
// neither a backquote nor "(" is taken as a title and given as its anchor.
std::string ConvertMacroTopicRefs(const std::string& text);
