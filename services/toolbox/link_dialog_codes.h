#pragma once
// What the editing dialogs of the topic editor compute, kept apart from their
// forms so that every code they write is checked without a widget: paragraph
// codes, macro texts and their parameters, topic-link markup, the JMP and MCR
// link codes, web-link extras and the address history, the keys and colours
// of the macro dialogs, the floating toolbar's lists. Texts are Windows-1252.
#include <array>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class TIniFile32;

// ---------------------------------------------------------------- paragraph
// The choices of the paragraph dialog.
struct TParagraphChoice {
  std::string Css;
  std::string Align = "Gauche";  // the entry shown; empty when none is selected
  bool DefaultSpacing = true;
  int Before = 8, Between = 8, After = 8;
  bool DefaultIndent = true;
  std::string Left = "0", FirstLine = "0", Right = "0";
  bool KeepLine = false;
  std::string Frame = "Pas de bordure";  // the first entry writes no frame
  std::string FrameStyle = "Normale";
};
// The six codes, in order: alignment, preformatting, spacing, indent,
// keep-together, frame; each non-empty one ends with CR LF. A long class
// stays whole: a code cut short would lose its ">>" and swallow the text.
std::array<std::string, 6> BuildParagraphCodes(const TParagraphChoice& choice);
// Reads an alignment code opening `selection` ("<<ALIGNE :" ... ">>"): the
// class (trimmed, empty when none) and the alignment text (trimmed when no
// class, as written after the "," otherwise). False when it opens with none.
bool ReadAlignmentCode(const std::string& selection, std::string& css, std::string& align);

// ---------------------------------------------------------------- macro parameters
// The key chooser's entries: the name padded with blanks, ":" and the
// virtual-key code in hexadecimal.
const std::vector<std::string>& MacroKeyEntries();
// "code,state" (decimal code; state 1 Shift, 2 Ctrl, 4 Alt, added) for the
// entry at `index`; empty for the first entry (the left mouse button) or none.
std::string MacroKeyChoice(int index, bool alt, bool ctrl, bool shift);
// The background of a help window: a uniform colour ("r,g,b,-1") or one of the
// seven gradient colours with its direction (0 to 3).
std::string UniformBackgroundParameters(TColor color);
std::string GradientBackgroundParameters(int colour, int direction);
// The colour each gradient entry is drawn with.
TColor GradientEntryColor(int colour);
// The hint properties of HelpHintProp: "(" background "," frame "," font
// colour number "," shadow number "," size ")"; colours as Windows values.
std::string HintPropertiesParameters(TColor background, TColor frame, int fontColour, int shadowColour, int size);

// ---------------------------------------------------------------- topic links
// What the link target chooser answered.
struct TLinkTargetChoice {
  std::string Target;          // a title, or title ">" bookmark
  std::string HelpFile;        // another project's help file; empty for this one
  int Position = 0;            // outline index minus one
  std::string ProjectOrWindow; // another project's name, or ">" window name
};
// The title of a target, without its "> bookmark"; the bookmark alone.
std::string TargetTitle(const std::string& target);
std::string TargetBookmark(const std::string& target);
// Whether the fourth answer names another project (not empty, not a window).
bool ChoseOtherProject(const TLinkTargetChoice& choice);
// The file part of a topic-link macro. `topicWindow` is the window the topic
// is set to show in (empty when none); `quoted` is false for SetContents,
// which writes another project's help file bare.
std::string MacroFilePart(const TLinkTargetChoice& choice, const std::string& projectName,
                          const std::string& topicWindow, bool quoted = true);
// A chosen file as a macro writes it: "`" and the path with every backslash
// written as four.
std::string MacroFileArgument(const std::string& path);

// What the project knows of a topic, for the link builders.
struct TLinkTopicFacts {
  int Style = 0;            // 2 popup, 3 heading
  std::string Name;         // the topic's name (the target itself when it has none)
  std::string Id;           // the topic id of the target's title
  std::string TopicWindow;  // the window the topic shows in; empty when none
  std::string ProjectName;
};
// The macro that a "Liens" or "Boutons" entry inserts for a chosen topic
// (SetContents, JumpContents, JumpContext, JumpId, PopupContext, PopupId;
// JumpKeyword with `keyword`); empty for a heading. A jump into this project
// without window becomes "@" + id (and "> bookmark").
std::string BuildTopicMacro(const std::string& macroName, const TLinkTargetChoice& choice,
                            const TLinkTopicFacts& facts, const std::string& keyword = std::string());
// The MCR markup linking `caption` to the chosen topic; empty for an empty
// target or a heading. `seeAlso` is set when the link is a plain jump into
// this project, which the caller records in the topic's see-also list.
std::string BuildTopicLinkMarkupText(const std::string& caption, const TLinkTargetChoice& choice,
                                     const TLinkTopicFacts& facts, bool& seeAlso);
// The jump into another project's topic: JI("name.HLP",`target').
std::string OtherProjectJump(const std::string& projectName, const std::string& target);
// A project name as a jump keeps it: at most 20 characters.
std::string JumpProjectName(const std::string& name);

// The text a catalogue entry inserts when it asks for nothing: the name and
// a template starting with "(", or the template alone (it starts with the
// short form); the fixed arguments of the entries whose catalogue template
// is empty (JumpHelpOn, the media controls). Empty for an entry that asks.
std::string StaticMacroText(const std::string& name, const std::string& templ);
// Whether inserting at `caret` (no selection) follows a ")" and takes a ";" first.
bool NeedsMacroSeparator(const std::string& text, int caret, bool hasSelection);

// ---------------------------------------------------------------- JMP links
struct TJmpLink {
  std::string Caption;
  std::string Css;
  bool Standard = true;            // the link's colours are the defaults
  std::array<TColor, 4> Colours{}; // text, text hovered, back, back hovered
  bool Plain = false;              // "%" before the target
  std::string Target;
};
// Reads "<<JMP(caption,target)>>" (and the MCR form the properties show).
TJmpLink ParseJmpLink(const std::string& code);
// The code: with the class, else the four colours when not standard.
// `forCopy` adds the colours whenever not standard, and the class then too.
std::string BuildJmpLink(const TJmpLink& link, bool forCopy = false);
// The caption part of that code (text and extras), as the link list records it.
std::string JmpLinkCaption(const TJmpLink& link);

// ---------------------------------------------------------------- MCR links
struct TMcrLink {
  std::string Macros;
  std::string Caption;
  bool Plain = false;  // "%" opening the caption
  std::string Window;
  std::string Css;
  std::vector<std::string> Colours;  // an older code's colour parts, as written
};
TMcrLink ParseMcrLink(const std::string& code);
// "<<MCR(" macros ":" caption ")>>"; the HTML part when `newWindow` or a class
// is set, else the older colour parts as they were read.
std::string BuildMcrLink(const TMcrLink& link, bool newWindow);
// What "Copier" puts on the clipboard: as BuildMcrLink, with an older code's
// colours as "^$" and six hexadecimal digits right after the text.
std::string McrCopyCode(const TMcrLink& link, bool newWindow);

// ---------------------------------------------------------------- web links
// "^" + window, then "¨" + class when a class is chosen.
std::string WebLinkExtras(const std::string& window, const std::string& css);
// The address history of the application INI (section "URLs").
std::vector<std::string> ReadUrlHistory(TIniFile32& ini);
// The section erased and written again as "URL0", "URL1", ...
void WriteUrlHistory(TIniFile32& ini, const std::vector<std::string>& urls);
// Puts a new address first; an address already listed keeps its place.
bool AddUrlToHistory(std::vector<std::string>& urls, const std::string& address);
// The address the e-mail button sets: "Mailto:", with the suggested text when it holds "@".
std::string MailtoAddress(const std::string& suggested);
// The top-left corner of a window of size w × h put at the mouse (x, y) and
// kept inside the screen: not past its right edge, its bottom 32 pixels
// above the screen's.
void PlaceAtMouseWithin(int& x, int& y, int w, int h, int screenRight, int screenBottom);

// ---------------------------------------------------------------- pictures
// The name a rollover picture is kept under: the bare file name when its
// folder is the project's or the work folder's "IMAGES.VRN" (then `listed`
// is set: the name goes into the project's picture list), else the full path.
std::string RolloverPictureName(const std::string& path, const std::string& projectFolder,
                                const std::string& workFolder, bool& listed);

// ---------------------------------------------------------------- floating toolbar
// The class box: the sorted classes with the history's entries moved on top,
// the most recent first; history entries not among the classes are passed over.
std::vector<std::string> OrderClassesByHistory(std::vector<std::string> classes,
                                               const std::vector<std::string>& history);
// The tabs of the component bar from the values of "scripts.tabs": the
// current project's "tool." tab first, other registered projects' dropped,
// "Gabarit" first of all when the project has selection templates; only
// values starting with "tool." make a tab (the part after the ".").
std::vector<std::string> ToolbarComponentTabs(const std::vector<std::string>& values,
                                              const std::vector<std::string>& projects,
                                              const std::string& currentProject, bool hasTemplates);
// The codes of the "Lien vers..." entries: home, chapter start, level up,
// previous, next.
int NavigationLinkCode(int entry);
