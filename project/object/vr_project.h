#pragma once
// TkaskVrProject: the one project object of the running program. The main
// window makes it right after deciding the work folder and keeps it until the
// program ends; every subsystem reaches it through VrProject().
//
// It owns the application INI, the open project's paths and data file
// (".dat", a zip container), the per-topic properties file (".BRO"), the
// keyword stores, the compile and error logs, its own in-memory topic, the
// caches of a publication run and the lists other subsystems keep here. A
// project is open while ProjectFile is not empty.
//
// Its construction installs the program's data into the work folder the first
// time a new version starts, and opens the application INI.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "project/object/compile_log.h"
#include "project/object/run_types.h"
#include "project/store/store_result.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/toolbox/value_cache.h"

class TkaskZIP;
class TTopicStore;
class TkaskVrKeyWord;
class TImageTopic;
class TOutline;
class TACFileLog;
struct TRoundedPanelLook;
class TEditorEngine;

// What the main window tells the project object when it makes it.
struct TProjectStartup {
  std::string WorkFolder;     // the user's work folder, ending with '/'
  std::string ProgramFolder;  // the folder of the program and of its data, ending with '/'
  std::string ProgramName;    // the program file's name without extension ("varnel")
  std::string ProgramVersion; // four numbers; empty: the program's own version
  bool Portable = false;      // started with "-p": the work folder is the program folder
};

// The folder the program's data is installed from: the executable's folder
// when it holds "SYSTEM.VRN", else the copy the build made of the data.
std::string DefaultProgramDataFolder();

// Topic statuses of one language: topic id -> status number ("0" none, "1" to "4").
class TStatutTopics {
 public:
  // The stored value; "0" when there is none.
  std::string GetStatus(const std::string& id);
  void SetStatus(const std::string& id, const std::string& value);
  // Every id=value line held, in name order.
  std::string GetText();
  // Empties the store, then stores every id=value line of the text.
  void SetText(const std::string& text);

 private:
  TFastStringList list_;
};

// The style-sheet and script files to merge.
class TMergeCssJs {
 public:
  TStringList Files;
};

class TkaskVrProject {
  // First, so that it outlives every other member that reaches the store.
  std::unique_ptr<TTopicStore> store_;

 public:
  // Makes the project's topic store the active one, taking over the view,
  // host and file access installed on the store it replaces; they go back to
  // the program's own store when the project object ends.
  explicit TkaskVrProject(const TProjectStartup& startup);
  // Frees everything; saves nothing but the properties file: close the
  // project first.
  ~TkaskVrProject();
  TkaskVrProject(const TkaskVrProject&) = delete;
  TkaskVrProject& operator=(const TkaskVrProject&) = delete;

  // The project's topic store: its topics, outlines and project file.
  TTopicStore& Store() { return *store_; }

  // ================================================================ fields
  std::string ProjectFile;    // full path of the open project file; empty: no project open
  std::string ProjectFolder;  // its folder, ending with '/'
  bool ValidateHtml = false;
  std::string OutlineFile;
  std::string HomePageName = "index";
  std::unique_ptr<TIniFile32> KeywordIni;  // the ".KEY" file, opened on first use
  std::unique_ptr<TStatutTopics> Statuses;
  std::unique_ptr<TMergeCssJs> MergeCssJs;
  std::unique_ptr<TStringList> StatusColors;  // four lines; each line's object is its colour
  TStringList WorkList;                       // scratch list; never holds anything between calls
  bool AutoLang = true;
  std::unique_ptr<TkaskVrKeyWord> TopicKeywords;
  std::unique_ptr<TkaskVrKeyWord> ImageKeywords;
  std::unique_ptr<TIniFile32> TopicProperties;  // the ".BRO" file
  TOutline* TopicTree = nullptr;    // the topic tree (not owned)
  TOutline* RecordIndex = nullptr;  // the record-number outline (not owned)
  std::unique_ptr<TFastStringList> RunTitles;
  std::unique_ptr<TFastStringList> ModifiedTopics;
  // The folders of the known projects that exist (the linked projects), as
  // LinkedFolders() finds them; read them through it.
  std::unique_ptr<TFastStringList> LinkedProjectFolders;
  bool LinkedFoldersPending = false;  // an opening left them to be looked up
  // The linked projects' folders, looked up the first time they are asked for
  // after an opening, not by the opening: an installation that knows thousands
  // of projects would look each one up on disk before the window shows the project.
  const TFastStringList& LinkedFolders();
  std::unique_ptr<TFastStringList> HandledPictures;
  std::unique_ptr<TFastStringList> RunSelection;
  std::unique_ptr<std::vector<TRecordTopic>> RunTopics;
  std::uint64_t RunPreparedTick = 0;
  std::unique_ptr<TStringList> ScreenStyleSheets, PrintStyleSheets;
  std::unique_ptr<TFastStringList> Chapters;
  std::unique_ptr<TLog> Log;
  bool DebugMode = false;
  std::unique_ptr<TkaskZIP> DataArchive;
  bool GlossaryLinked = false;
  bool TopicShown = false;
  bool SourceEditMode = false;
  bool ScriptMode = false;
  std::unique_ptr<TACFileLog> TextLog;
  std::unique_ptr<TImageInfo> ImageSizes;
  int SavedLanguageIndex = 0;
  std::string FirstLanguageCache;
  std::int64_t PreviewProcess = -1;
  std::uint64_t StopwatchStart = 0;
  std::uint64_t RunStart = 0;
  std::unique_ptr<TImageTopic> EditTopic;
  int LastCreatedIndex = -1;
  std::string ModelFolder;
  std::function<void()> OnTopicShown;
  int RunMode = 0;
  bool FullRun = true;
  bool InFilterEvaluation = false;
  std::string CurrentTopic;
  int CurrentIndex = -1;
  bool ForceShow = false;
  std::string ActiveProfile;
  std::string LastHistoryKey, LastHistoryText;
  std::string LastVersionKey, LastVersionText;
  std::unique_ptr<TStringList> CssConditionalComments, CssConditionalInclusion;
  std::unique_ptr<TStringList> PublishLanguages;
  std::unique_ptr<TStringList> TocTable, TextTable;
  std::unique_ptr<TStringList> SourceTitles;
  std::unique_ptr<TFastStringList> MemoryValues;
  // Hot caches are hash tables: they are read for every topic of a run.
  std::unique_ptr<TValueCache> PropertyCache;
  std::unique_ptr<TFastStringList> InclusionCache;
  std::unique_ptr<TFastStringList> HtmlPathCache;
  std::unique_ptr<TFastStringList> PathCache;  // sorted
  std::unique_ptr<TValueCache> TopicIdCache;
  std::unique_ptr<TStringList> Variables;
  std::unique_ptr<TVrCompilation> Compilation;
  std::string PendingAnchor;
  std::unique_ptr<TVrErrorLog> Errors;
  bool DateGuard = false;
  std::string ProjectVersionCache;
  std::string RunFilterName;
  bool RibbonFixed = false;
  bool ModelManagerOpen = false;
  std::string ActiveLanguage;  // empty: the first language
  std::string TranslationCreated, TranslationModified, TranslationDigest;
  std::uint64_t CreatedTick = 0;
  std::uint64_t LastTrimTick = 0;
  std::uint64_t LastFlushTick = 0;
  std::string PublicationName;
  std::unique_ptr<TIniFile32> AppIni;
  bool NoFreeMemory = false;
  bool EditorAllowed = true;
  bool PushingToEditor = false;
  bool EditorModified = false;

  // Facts of the start.
  const std::string& WorkFolder() const { return startup_.WorkFolder; }
  const std::string& ProgramFolder() const { return startup_.ProgramFolder; }
  const std::string& ProgramName() const { return startup_.ProgramName; }
  // The application INI's path: the work folder's program name + ".ini".
  std::string AppIniPath() const;
  // True when construction ran the first-use installation.
  bool FirstUseRan() const { return firstUseRan_; }

  // ================================================================ the object
  // Deletes the compiled scripts of the work folder, then makes the data file
  // container and the lists of the second group.
  void CreateOwnedObjects();
  void FreeOwnedObjects();
  void ClearProjectCaches();
  void ClearTopicCaches();
  // The open project's upper-case name; empty with no project open.
  std::string GetProjectName() const;

  // ================================================================ opening and closing
  // False when the file does not exist or the project cannot be opened; a
  // project that fails to open leaves nothing open.
  bool OpenProject(const std::string& path);
  // The project-folder part of opening; false when a step failed.
  bool PrepareProjectFolder();
  void CloseProject();
  void CloseProjectData();
  // Writes the favourites, the project variables, the conditional lists and
  // the statuses into the data file and saves it.
  void SaveProjectData();
  // Saves the project's in-memory data and the data file when more than
  // 300000 ms have passed since the last save.
  void FlushArchiveIfDue();
  void FlushArchiveIfDue(std::uint64_t now);
  void OpenArchive();
  void CloseArchive();
  bool MoveProjectTo(const std::string& name, const std::string& targetFolder);
  bool MoveProject();
  void SaveCurrentTopicIfOpen();

  // ================================================================ project data
  std::string GetProjectVariable(const std::string& name);
  void SetProjectVariable(const std::string& name, const std::string& value);
  std::string GetMemoryValue(const std::string& name);
  void SetMemoryValue(const std::string& name, const std::string& value);
  std::string GetVOValue() { return GetMemoryValue("VO"); }
  std::string GetTopicProperty(const std::string& title, const std::string& name, const std::string& def);
  void SetTopicProperty(const std::string& title, const std::string& name, const std::string& value);
  std::string GetComponentLabel(const std::string& name);
  std::string GetCssOption(const std::string& name);
  void SetCssOption(const std::string& name, const std::string& value);
  std::string GetModelVariable(const std::string& name);
  void SetModelVariable(const std::string& name, const std::string& value);
  std::string GetModelNames();
  bool GetHlpVistaOption();
  void SetHlpVistaOption(bool on);
  std::string GetChmTocFontName();
  void SetChmTocFontName(const std::string& name);
  std::string GetChmTocFontSize();
  void SetChmTocFontSize(const std::string& size);
  std::string GetActiveTheme();
  void SetActiveTheme(const std::string& name);
  std::string GetThemeNames();
  void SetThemeNames(const std::string& text);
  std::string GetCssVariables();
  void MergeCssVariables(const std::string& lines);
  std::string SubstituteProjectCssVariables(const std::string& css);
  bool IsModified();
  void SetModified(bool modified);
  std::string GetImageAlt(const std::string& picture);
  void SetImageAlt(const std::string& picture, const std::string& text);
  std::string GetImageLongDesc(const std::string& picture);
  void SetImageLongDesc(const std::string& picture, const std::string& text);
  std::string GetImageAltBase(const std::string& picture);
  std::string GetImageLongDescBase(const std::string& picture);
  std::string GetTopicCss(const std::string& title, const std::string& kind);
  void SetTopicCss(const std::string& title, const std::string& kind, const std::string& text);
  void GetCompileFilterNames(TStringList* list);
  std::string GetCompileFilter(const std::string& name);
  void SetCompileFilter(const std::string& name, const std::string& expression);
  std::string GetTopicStatus(const std::string& title);
  void SetTopicStatus(const std::string& title, const std::string& status);
  bool GetTopicStatusColor(const std::string& title, TColor& color);
  // False when the status has no colour line.
  bool GetStatusColorByNumber(const std::string& status, TColor& color);
  // The status colour dialog; true when confirmed.
  bool EditStatusColors();
  void LoadTopicStatuses();
  void SaveTopicStatuses();
  void SetAllTopicsStatus(const std::string& language, const std::string& status);
  int CountTopicsWithStatus(const std::string& language, const std::string& status);
  void MarkTopicForTranslation();
  // The same for a given title (the topic store calls it after a save).
  void MarkTopicForTranslation(const std::string& title);
  void LoadImageKeywords();
  void SaveImageKeywords();
  void GetProfileNames(TStringList* list);
  void SetProfileNames(const TStringList* list);
  std::string LoadProfile(const std::string& name);
  void SaveProfile(const std::string& name, const std::string& text);
  void ActivateProfile(const std::string& name);
  void DeactivateProfile();

  // ================================================================ languages
  std::string GetFirstLanguage();
  void SetFirstLanguage(const std::string& language);
  std::string GetProjectLanguages();
  void SetProjectLanguages(const std::string& lines);
  std::string GetCurrentLanguage();
  void SetCurrentLanguage(const std::string& language);
  std::string GetLanguageCode();
  std::string GetLanguageSuffix();
  std::string GetLocalizedFileName(const std::string& path);
  bool GetAutoLang() const { return AutoLang; }
  void SetAutoLang(bool on) { AutoLang = on; }
  std::string LoadTopicTranslation(const std::string& title, const std::string& language);
  std::string LoadTopicTranslationInfo(const std::string& title, const std::string& language);
  void SaveTopicTranslation(const std::string& title, const std::string& language, const std::string& digest,
                            const std::string& text);
  std::string GetGlobalPageText(const std::string& page);
  void SaveGlobalPageText(const std::string& page, const std::string& text);
  std::string LoadLanguageList(const std::string& language, const std::string& suffix);
  void SaveLanguageList(const std::string& language, const std::string& suffix, const std::string& text);
  std::string LoadTocTable(const std::string& language) { return LoadLanguageList(language, "-toc"); }
  void SaveTocTable(const std::string& language, const std::string& text) { SaveLanguageList(language, "-toc", text); }
  std::string LoadTextTable(const std::string& language) { return LoadLanguageList(language, "-txt"); }
  void SaveTextTable(const std::string& language, const std::string& text) { SaveLanguageList(language, "-txt", text); }
  std::string GetTranslatedTopicTitle(const std::string& title);
  std::string GetTranslatedPageTitle(const std::string& title, const std::string& language);
  std::string GetTranslatedPageFileName(const std::string& title, const std::string& language);
  std::string GetSourceTopicTitle(const std::string& translated);
  std::string TranslateText(const std::string& text);
  void ResetLanguageToFirst();
  void RestoreLanguage();
  void RefreshLanguageCombo();
  void ShowTocTranslationDialog();
  std::string GetCurrentTopicHtmlPath();

  // ================================================================ per-topic properties
  TIniFile32* GetTopicPropertiesIni();
  void FlushTopicPropertiesIni();
  int GetTopicMapId(const std::string& title);
  void AddAssociatedObjects(const TStringList* names);
  void GetAssociatedObjects(TStringList* list);
  std::string GetSeeAlsoLinks();
  void SetSeeAlsoLinks(const std::string& lines);
  void AddSeeAlsoLink(const std::string& title, const std::string& link);
  void RemoveSeeAlsoLink(const std::string& title, const std::string& link);
  // The section of a topic's footnotes in the active language ("notesbas",
  // "-" + code for a language other than the first, "." + id); false for a
  // title the store does not hold, whose footnotes have no section.
  bool GetFootnoteSection(const std::string& title, std::string& section);
  // The properties file around a publication run: written, copied to ".br_"
  // and reopened without automatic saving; at the end the copy is put back,
  // so the run's changes are dropped, and the property caches are emptied.
  void BeginPropertiesRunCopy();
  void EndPropertiesRunCopy();

  // ================================================================ topic ids, known projects, version, topic on show
  // The title's record number in decimal, cached; "-1" for a title the store does not hold.
  std::string GetTopicId(const std::string& title);
  // A cached id of the title, valid for the tree as it is now; false when none.
  bool CachedTopicId(const std::string& title, std::string& id);
  // The registered project names, sorted (the application INI read again first).
  void GetKnownProjects(TStringList* list);
  std::string GetUrlSeparator(const std::string& section);
  void EndPreviewProcess();
  std::string GetProjectVersion();
  void SetProjectVersion(const std::string& version);
  // Selects the tree line of the title (which shows it) or, without one,
  // only remembers the title as the current topic.
  void SelectTopic(const std::string& title);
  // Makes tree line `position` the topic on show: the store loads it, the
  // source view gets its bookmarks and caret back from the topic's
  // properties, and OnTopicShown runs. Nothing for the line already on show
  // (the same line holding the same title) unless ForceShow is set; a
  // negative position shows no topic.
  void ShowTopicAt(int position);
  // ================================================================ publication runs
  // The publication driver brackets every run with these two. Begin raises
  // EConvertError (a French text) when a line of the record-number outline is
  // not a number; editing, the idle work and the automatic saving of the
  // properties file are then given back.
  void BeginPublication();
  void EndPublication();
  // Selects the topics of the named filter for the next run (RunMode 3).
  void SetRunFilter(const std::string& name);
  // The topic belongs to the current output (cached per run).
  bool IsTopicPublished(const std::string& title);
  // Today is the topic's creation date or later; an unreadable date counts as
  // reached. Reads only.
  bool IsTopicDateReached(const std::string& title);
  // "WEBHELP", "PDF", "CHM (HTMLHELP)", "HTML", "RTF", "HLP", "TXT"; empty with no output.
  std::string GetOutputKindName();
  // Line n (from 1) of the run's outline: empty, or -1, out of range.
  std::string GetPublishedTopicTitle(int n);
  int GetPublishedTopicNumber(int n);
  int GetPublishedTopicLevel(int n);
  int GetPublishedTopicCount();
  // The topics a filter expression ("from=2,to=9,key=ALPHA@GRP,...") selects,
  // and those it rejects; false when a list is missing.
  bool EvaluateTopicFilter(const std::string& expression, TStringList* selected, TStringList* rejected);
  // The topics of a named filter; false when it selects none or does not exist.
  bool ListFilterTopics(const std::string& name, TStringList* list);
  // Opens the topic filter editor on the named filter.
  void EditFilter(const std::string& name);
  // The position (from 1) of the topic's chapter among the run's chapters; 0 when none.
  int GetTopicChapterNumber(const std::string& title);
  std::string GetTopicCreationDate(const std::string& title);
  std::string GetTopicModifiedDate(const std::string& title);
  void SetTopicCreationDate(const std::string& title, const std::string& date);
  void SetTopicModifiedDate(const std::string& title, const std::string& date);
  // The dates and version dialogs; true when confirmed.
  bool EditTopicDates(const std::string& title);
  bool EditTopicVersion();
  bool EditProjectVersion();
  std::string GetPublicationName();
  void SetPublicationName(const std::string& name);
  void StartStopwatch();
  long long GetStopwatchTime();
  // Gives memory the run freed back to the system.
  void TrimWorkingSet();
  // Shows the first validation error in the HTML source view of its topic.
  void GotoFirstError();
  // The topic tree and the record-number outline (the main window's, else the store's).
  TOutline& Tree() const;
  TOutline& Records() const;

  void UpdateTopicButtons();

  // ---- object services
  // The registered projects, hidden ones only when asked, sorted by name or,
  // by date, the newest project file first (one update of the list).
  void ListProjects(TStringList* list, bool includeHidden, bool byDate);
  // The open-project dialog over every registered project; the name becomes
  // the chosen one on confirmation and stays as it was otherwise.
  void ChooseProject(bool byDate, std::string& name);
  // "hideproject"/name of the application INI; shown by default.
  bool IsProjectShown(const std::string& name);
  void SetProjectShown(const std::string& name, bool shown);
  // "URLBASE" of the section, with a final "/" added unless it ends with "/"
  // or "\"; empty stays empty.
  std::string GetUrlBase(const std::string& section);
  void SetUrlSeparator(const std::string& section, const std::string& separator);
  // The tag-suggestion file of kind 0 (HTML), 1 (CSS) or 2 (scripts) in the
  // work folder's "SYSTEM.VRN/tag-suggest/"; other kinds leave `path` as it is.
  void GetTagSuggestFileName(int kind, std::string& path);
  bool GetRibbonFixed() const { return RibbonFixed; }
  // Writes "CONFIG"/"RIBBON-FIXE" when the value changes.
  void SetRibbonFixed(bool fixed);
  // Ends the preview process of before, then keeps this one (a process id the
  // program started) with its start time, so that ending it later never
  // touches another process that was given the same id.
  void SetPreviewProcess(std::int64_t process);
  // The kept preview process is still the one that was started.
  bool IsPreviewProcessRunning() const;
  // The ".KEY" INI of the project, opened on first use.
  TIniFile32* GetKeywordIni();
  // The topic keywords from and to the project's ".key" file.
  void LoadTopicKeywords();
  void SaveTopicKeywords();
  // Through the main window's command dispatcher (command 23).
  void AddTopicKeyword(const std::string& text);
  // The keyword dialog of the selected tree line; nothing without one.
  void EditTopicKeywords();
  // Styles a rounded panel as the project's numbered bullet ("PUCE_C1",
  // "PUCE_C2", "PUCE_CN", "PUCE_CB", "PUCE_COURBE"); width 32, or 36 plus half
  // the corner width for a caption above 9.
  void ApplyBulletStyle(TRoundedPanelLook& panel);
  // The bullet style dialog; the variables stored on confirmation (true).
  bool EditBulletStyle();
  // A class of the project's screen style sheet made (or found) for the font
  // dialog's choices; empty when cancelled.
  std::string AddCssClassFromFont();
  // The include-file dialog; true with the chosen file (its name alone when
  // it lies in the project folder) on confirmation.
  bool ChooseIncludeFile(std::string& reference);
  // The text of the first abbreviation pair holding the word exactly; empty when none.
  std::string GetAbbreviationText(const std::string& word);
  // The glossary-term dialog; true when a new term was added to the definitions.
  bool AddDefinition(std::string& term);
  void PickCssVariable();
  // The restore points of the folder (empty: the project folder), newest
  // first: their names and trimmed comments; their count. 0 without a
  // comments list.
  int ListRestorePoints(const std::string& folder, TStringList* comments, TStringList* names);
  std::uint64_t PreviewProcessStart = 0;  // start time of PreviewProcess (0: none known)
  // ================================================================ topic on show, history and the editor bridge
  // The visual editor; null while none exists (no project open, or no
  // editor built into the program).
  std::unique_ptr<TEditorEngine> Editor;
  void SetPendingAnchor(const std::string& anchor) { PendingAnchor = anchor; }
  std::string GetPendingAnchor() const { return PendingAnchor; }
  bool IsCurrentTopicProtected();
  // Renames the topic of the selected tree line everywhere its title is held,
  // when the new title is not empty and differs (case counts) from the line's.
  void RenameCurrentTopic(const std::string& newTitle);
  // The main window's bookmark panel shows while its in-topic bookmark list
  // has lines and the second edit tab is active.
  void UpdateBookmarkPanel();
  void EditTopicObjects();
  // A global page opened in the editor from the shared-content list.
  void OpenContenuPartage(const std::string& page);
  // "<<MCR(macro:caption)>>" from the web-link dialog; empty when cancelled.
  // A web address chosen also becomes a see-also link of the topic on show.
  std::string BuildMacroLink(const std::string& caption);

  // The topic's text kept in the project's history, unless the same text of
  // the same topic (and language) was the last one kept.
  void SaveTopicHistory(const std::string& title, const std::string& text);
  // The history view of a topic; a version chosen and confirmed replaces the
  // source text and goes to the editor. A topic without history fails with the
  // message for the caller to show.
  TStoreResult ShowTopicHistory(const std::string& title);
  // The same for another text (a style sheet, a theme, a global page), kept
  // under a prefix of the caller's and the digest of its name.
  void SaveHistoryVersion(const std::string& prefix, const std::string& name, const std::string& text);
  // The chosen version's text in `chosen`, empty when nothing was chosen and
  // confirmed; a text without history fails with the message to show.
  TStoreResult ShowHistoryDialog(const std::string& prefix, const std::string& name, const std::string& current,
                                 std::string& chosen);
  // The entry prefix of a topic's history ("historique\" + id + suffix + "\").
  std::string TopicHistoryPrefix(const std::string& title);
  // The entry prefix of another text's history (prefix + digest + "\").
  std::string VersionHistoryPrefix(const std::string& prefix, const std::string& name);

  // The class of the project's first screen style sheet that carries these
  // name=value declarations (exactly these with `sameCount`), found or added
  // under `wantedName` (empty: a name of the style sheet's choosing). The
  // sheet is written back with its "@variable@" references as they are.
  // Without a project open: empty.
  std::string AddCssClassEx(TStringList* declarations, bool sameCount, const std::string& wantedName);
  std::string AddCssClass(TStringList* declarations, bool sameCount) {
    return AddCssClassEx(declarations, sameCount, std::string());
  }
  // The values of section "CSS" of the project's ".cfg" INI (its style-sheet paths), in key order.
  void GetProjectSheetPaths(TStringList& paths);

  // Makes the visual editor (an existing one freed first), when editing is allowed.
  void CreateEditor();
  void FreeEditor();
  void ResizeEditor();
  void SetEditorStyleNames(const TStringList& names);
  void ReloadEditorCss();
  // The source view's text, or a given markup, loaded into the editor (allowed, on its page).
  void PushSourceToEditor();
  void PushTextToEditor(const std::string& markup);
  void RunEditorSpellCheck();
  void RefreshEditorStyles();
  void SetEditorEditing(bool enabled);
  bool IsEditorPageActive();
  // The editor's document put back into the source view as markup (allowed).
  void PullEditorToSource();
  void SetEditorActive(bool active);
  bool InsertEditorObject(const std::string& kind, const std::string& parameters);
  std::string ConvertMarkupForEditor(const std::string& markup);
  void InsertMarkupInEditor(const std::string& markup);
  void InsertHtmlInEditor(const std::string& html);
  bool FindInEditor(const std::string& text);
  void CollapseEditorSelection();

 private:
  void RunFirstUse();
  void ReadProjectSection();
  std::string StatusEntry(const std::string& code) const;
  void WithLanguageStatuses(const std::string& language, bool write, const std::function<void(TStatutTopics&)>& use);
  void PutProjectData();
  void LoadStatusColors();
  std::string LanguageCodeOf(const std::string& language) const;
  std::vector<std::string> SeeAlsoValues(const std::string& section);
  void WriteSeeAlsoSection(const std::string& section, const std::vector<std::string>& values);
  void AddReciprocalLink(const std::string& title, const std::string& link);
  bool SeeAlsoSection(const std::string& title, std::string& section);
  void CloseProjectOnFailure();
  bool EditorUsable() const { return Editor != nullptr && EditorAllowed; }
  bool EditorOnPage();
  TStoreResult ShowHistoryView(const std::string& prefix, const std::string& caption, const std::string& current,
                               std::string& chosen);


  TProjectStartup startup_;
  std::uint64_t topicIdStamp_ = 0;
  bool firstUseRan_ = false;
  bool inPropertiesRun_ = false;
};

// The project object of the program; nullptr while there is none.
TkaskVrProject* VrProject();

// Deletes the compiled scripts ("*.bin") of a folder tree, except those whose
// name begins with "zoom" outside a "pdf" folder.
void DeleteCompiledScripts(const std::string& folder);
