#pragma once
// One publication run: the state that lives from the start of the driver to
// its end (or from the outermost preview to its close), passed explicitly to
// the loop and the writers instead of living in globals. Its publication
// state is the one in effect while the run lasts (TPublicationScope), so the
// shared services read the run's own values.
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/vcl/dialogs.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/def_css.h"
#include "services/publication_state/publish_state.h"

class TLog;

// A window definition of the HTML Help project.
struct THelpWindow {
  std::string Name, Title;
  bool Maximized = false;  // "Taille maximale"
  int X = 0, Y = 0, Width = 0, Height = 0;
};

// What a topic asks of its page beyond its text: the scripts it needs, its
// fixed zone and the page-head material of its raw HTML codes.
struct TTopicPageFeatures {
  bool FixedZone = false;   // the topic has a fixed (non-scrolling) zone
  bool Animations = false;  // animated pictures drawn by the page's script
  bool Rollovers = false;   // pictures swapped under the pointer
  bool Expand = false;      // paragraphs that open and close
  std::vector<std::string> HeadLines;
  std::string OnLoad, BodyAttributes;
  std::vector<std::string> PopupTargets;  // linked topics shown as popups (titles)
  // Colours of the topic's window (RRGGBB): the fixed zone and the main body.
  std::string FixedZoneColour = "C0C0C0", MainBodyColour = "FFFFFF";
};

// What the driver reads of the open project. Outline indexes count from 1,
// entry 1 being the project itself; topics are entries 2 to OutlineCount().
class TPublishProject {
 public:
  virtual ~TPublishProject() = default;
  virtual bool IsOpen() const { return true; }
  virtual std::string ProjectFile() const = 0;
  virtual std::string ProjectName() const = 0;
  virtual std::string PublicationName() const = 0;
  virtual std::string CurrentLanguage() const = 0;
  virtual std::string ProfileName() const { return {}; }
  // The folder the outputs go under (project folder, or its language or
  // profile sub-folder), ending with '/'.
  virtual std::string OutputRoot() const = 0;
  virtual std::string ImageFolder() const { return "images"; }
  virtual std::string HelpTitle() const { return ProjectName(); }
  virtual int OutlineCount() const = 0;
  virtual std::string OutlineTitle(int index) const = 0;
  virtual std::string TopicName(const std::string& title) const { return title; }
  // The topic's style (3: a heading, which has no page of its own).
  virtual int TopicStyle(int index) const { (void)index; return 0; }
  // The topic's page file name as links name it ("page.htm").
  virtual std::string TopicPage(int index) const = 0;
  virtual bool IsPublished(int index) const { (void)index; return true; }
  virtual int ContextNumber(const std::string& title) = 0;
  virtual std::vector<THelpWindow> HelpWindows() const { return {}; }
  // The text of a named stream of the project's settings store; "" when the
  // store or the stream is missing.
  virtual std::string SettingsStreamText(const std::string& stream) const { (void)stream; return {}; }
  // The project file of a project known by name (a linked project); "" when
  // it cannot be found.
  virtual std::string ProjectFileOf(const std::string& name) const { (void)name; return {}; }
  // The start page ("Page acceuil") of a project known by name.
  virtual std::string StartPageOf(const std::string& name) const { (void)name; return "index"; }
  // The compile log kept by the project, or nullptr.
  virtual TLog* Log() { return nullptr; }
  // The topic shown in the editor: a number that EndPublication takes back
  // (-1 when none), and its title.
  virtual int EditorTopicIndex() const { return -1; }
  virtual std::string EditorTopicTitle() const { return {}; }
  // The topics the run generates (glossary, index) emptied.
  virtual void ClearGeneratedTopics() {}
  // A picture the output uses, entered in the project's picture list.
  virtual void AddImageName(const std::string& name) { (void)name; }
  // Start of run: editing and idle work held off, the settings files kept
  // from saving on each write, the log started.
  virtual void BeginPublication() {}
  // End of run: the log closed, the saved topic properties restored, the
  // editor back on the topic it showed.
  virtual void EndPublication(int editorTopicIndex) { (void)editorTopicIndex; }

  // What the page writers read of a topic.
  // The markup compiled for the topic at `index`: its body with the global
  // header and footer, "_END_MAINBODY_" after the body; "" when unreadable.
  virtual std::string TopicText(int index) { (void)index; return {}; }
  // A property of the topic's objects ("_FILEEXT_", "_TITLE_", ...); "" when unset.
  virtual std::string TopicProperty(const std::string& title, const std::string& key) const {
    (void)title, (void)key;
    return {};
  }
  // The topic's keywords in the current language, one per entry, each maybe
  // with its kind ("A%term") and an anchor ("term>anchor").
  virtual std::vector<std::string> TopicKeywords(const std::string& title) const { (void)title; return {}; }
  // The document type of web pages: 0 XHTML 1.0 Transitional, 1 Strict,
  // 2 Frameset, 3 HTML 5.
  virtual int PageDocType() const { return 0; }
  // The entry macros of a topic (WinHelp "!" footnote).
  virtual std::string TopicMacros(const std::string& title) const { (void)title; return {}; }
  // The project's style sheets, in the order of its settings.
  virtual std::vector<TProjectStyleSheet> StyleSheets() const { return {}; }
  // The topic's own style text for a CSS medium ("@topic:" and a title: that
  // topic's); "" when it has none.
  virtual std::string TopicStyleText(const std::string& title, const std::string& medium) const {
    (void)title, (void)medium;
    return {};
  }
  // The path of a picture of the project by its file name; "" when not found.
  virtual std::string PicturePath(const std::string& name) const { (void)name; return {}; }

  // The topics scripts generated during the run (no record, no outline
  // entry), in the order they were made, and the markup compiled for one:
  // the project's compile prefix, then its text.
  virtual std::vector<std::string> GeneratedTopics() const { return {}; }
  // What the topic of that title asks of its page.
  virtual TTopicPageFeatures TopicPageFeatures(const std::string& title) { (void)title; return {}; }
  virtual std::string GeneratedTopicText(const std::string& name) { (void)name; return {}; }

  // What the contents and index writers read.
  // The outline level of an entry: 1 the project, 2 a top topic.
  virtual int OutlineLevel(int index) const { return index <= 1 ? 1 : 2; }
  // The topic is listed in the contents and published by the run's filters.
  virtual bool InContents(int index) const { return IsPublished(index); }
  // A topic's title as readers see it (language, title separator).
  virtual std::string DisplayTitle(const std::string& title) const { return title; }
  // A text in the publication's language.
  virtual std::string TranslateText(const std::string& text) const { return text; }
  // A key of the project's section of the application INI.
  virtual std::string ProjectKey(const std::string& key, const std::string& fallback) const {
    (void)key;
    return fallback;
  }
  // The project's copyright text, "" when none.
  virtual std::string Copyright() const { return {}; }
  // The font of the HTML Help contents: name and size.
  virtual std::string ChmContentsFontName() const { return "Verdana"; }
  virtual std::string ChmContentsFontSize() const { return "10"; }
  // The image number of a topic in the HTML Help contents; -1 when unset.
  virtual int ChmImageNumber(const std::string& title) const { (void)title; return -1; }
  // The style block of web help pages (their list script and rules); "" when
  // the project sets no web help style.
  virtual std::string WebHelpStyles() const { return {}; }
  // The glossary of the publication's language: term and definition, in
  // list order.
  virtual std::vector<std::pair<std::string, std::string>> GlossaryTerms() const { return {}; }
  // One of the project's eleven contents and index style names (0 contents
  // title font, 1 contents text font, 2-4 the bullets of a closed chapter, an
  // open chapter and a page, 7 index title font, 8 index text font, 9 index
  // bullet); the new project's default when unset.
  virtual std::string ProjectStyleName(int index) const;
  // The WinHelp window a topic opens in; "" for the main window.
  virtual std::string TopicWindowName(const std::string& title) const { (void)title; return {}; }
  // The first colour of the project's colour table.
  virtual std::int32_t FirstProjectColour() const { return 16777215; }
  // The key of another project's section of the application INI.
  virtual std::string LinkedProjectKey(const std::string& project, const std::string& key) const {
    (void)project, (void)key;
    return {};
  }
};


struct TPublishRun {
  explicit TPublishRun(TPublishProject& p) : Project(p) {}
  TPublishProject& Project;
  TPublishState State;
  std::string Root;          // output root, ending with '/'
  std::string HtmlFolder;    // root + "HTML/" or root + "HTMLHELP/html/"
  bool WholeRun = true;

  // Engine lists.
  std::vector<std::string> Fonts;    // RTF font names
  std::vector<std::string> Colours;  // decimal colours, "0" first
  std::vector<std::string> FileList; // the ".hhp" [FILES] lines
  std::string AliasText;             // the ".hhp" [ALIAS] lines
  std::vector<std::string> MenuFiles;  // the menu files the topics use (full paths), once each
  std::set<std::string> Keywords;    // "keyword:topic", sorted, no duplicates

  // Files written into a web output, in order, once each.
  std::vector<std::string> ChangedPages;
  std::set<std::string> ChangedPageSet;
  void AddChangedPage(const std::string& path) {
    if (ChangedPageSet.insert(path).second) ChangedPages.push_back(path);
  }

  // Run files: the RTF body and the text, written once at the end.
  std::string RtfFile, RtfBody;
  std::string TextFile, Text;

  // The single page (web output with neither a page root nor pages by name):
  // every topic goes into this one page, written once at the end.
  bool SinglePage = false;
  std::string SinglePagePath, SinglePageText;

  // Run values the page writers read.
  bool SlideShow = false;            // the project's pages are shown as slides
  bool FirstTopicIsHeading = false;  // the first topic of the outline is a heading
  bool GeneratedTopicMode = false;   // the generated topics are being written
  // Collectors of the page being written, emptied for each page.
  std::string HeadText;        // lines for the page head
  std::string OnloadCalls;     // calls for the body's onload, separated by ';'
  std::string BodyAttributes;  // attributes for the body tag
  bool PageNeedsAnimation = false;
  // Support scripts written once per run.
  bool RolloverScriptWritten = false, AnimationScriptWritten = false, ReservedScriptWritten = false;

  // Loop state read by the writers and the publish command.
  std::string TopicInWork;
  std::string ErrorText;
  bool SingleTopic = false;
  bool RunAborted = false;
  bool CancelPressed = false;
  int RunCompleted = 0;
  int BrowseCounter = 0;
  int EditorTopicIndex = -1;

  int FontIndex(const std::string& name);  // added when absent, case ignored

  // What the WinHelp renderers leave for the WinHelp project file: the
  // pictures the RTF names ([BITMAPS]) and embeds ([BAGGAGE]), whether a
  // topic calls the second extension DLL, and the RTF texts put in front of
  // an embedded window (left, centre, right).
  struct {
    std::vector<std::string> Bitmaps, BaggagePictures;
    bool SecondDllUsed = false;
    std::string WindowPrefixes[3];
  } WinHelp;
  // The scanner's and interpreter's state, active for the whole run; its RTF
  // and text channels are RtfBody and Text.
  TCompileState Compile;
};
