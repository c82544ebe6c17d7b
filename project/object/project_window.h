#pragma once
// The main window as the project object sees it: the controls and commands
// that opening, closing, languages and the first start drive. The main window
// derives from this class, overrides what it shows, and installs itself with
// SetProjectWindow; the default is headless: it keeps every value in memory
// and opens the topic store directly, so the project object runs and is
// tested without widgets.
//
// The topic tree and the record-number outline are the topic store's models
// (TopicStore().IndexRubrique and tslindex); the main window draws them.
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

// The footnote settings of the main window, read from the project's section
// of the application INI when a project opens.
struct TFootnoteSettings {
  std::string StartNote, EndNote, TitreNote, IdNote;
  bool Roman = false;
  bool AutoNote = true;
  bool BulleNote = true;
};

class TProjectWindow {
 public:
  TProjectWindow() = default;
  virtual ~TProjectWindow() = default;
  TProjectWindow(const TProjectWindow&) = delete;
  TProjectWindow& operator=(const TProjectWindow&) = delete;

  // ---- first start of a new version
  // The notification box, which fades by itself.
  virtual void ShowInfo(const std::string& text) { LastInfo = text; }
  virtual void HideMainWindow() {}
  // Starts the program again once its data is installed; the main window
  // then gives way to the new process. Headless: only noted.
  virtual void RestartProgram(const std::string& programFile) {
    RestartRequested = true;
    RestartedProgram = programFile;
  }

  // ---- opening and closing
  // The topic store and the project file of the project: true when opened.
  // When opening fails the main window tells the user and may set the damaged
  // files aside. Headless: the topic store itself.
  virtual bool OpenProjectStore(const std::string& projectFile);
  // Saves and closes the topic store.
  virtual void CloseProjectStore();
  // Lets go of a store opened by a project that then failed to open, writing nothing.
  virtual void AbandonProjectStore();
  // Busy while a project opens: the protection button's tag, the tree's click
  // handler and the ribbon's ready flag.
  virtual void SetBusy(bool busy) { Busy = busy; }
  // The "Aide" tab with the project model's help page, or hidden ("about:blank").
  virtual void ShowModelHelp(const std::string& page) { ModelHelpPage = page; }
  // After closing: the "Aide" tab shown again, its browser on "about:blank".
  virtual void ResetModelHelp() { ModelHelpPage.clear(); }
  virtual void AddRibbonProjectPages() {}
  virtual void RemoveRibbonProjectPages() {}
  virtual void PrepareSourceEditor() {}
  // The tree's root picture: the lock for a protected project, else the help picture.
  virtual void SetRootPicture(bool protectedProject) { RootProtected = protectedProject; }
  // The root picture back to the home picture; tree and views bar repainted.
  virtual void ResetRootPicture() { RootProtected = false; }
  // The tree view selected ("Arborescence").
  virtual void SelectTreeView() {}
  // The tree line selected: the main window shows its topic.
  virtual void SelectTreeLine(int line);
  // The in-topic bookmark list emptied.
  virtual void ClearBookmarkList() {}
  // Before a project closes: notes, components and topic header panels
  // hidden, first view tab and page, topic buttons hidden, tree callback detached.
  virtual void ResetPanelsForClose() {}
  // The preview browser sent to "about:blank".
  virtual void BlankPreview() {}
  // The project's settings store (".rvr"): freed on close; made on the
  // reopened project after a move when the window has none.
  virtual void FreeSettingsStore() {}
  virtual void EnsureSettingsStore(const std::string& fileName) {}
  // The favourite topics, one title per line.
  virtual std::string FavouritesText() { return Favourites; }
  // Saves the definitions list of the active language before it changes, and
  // loads the new language's after.
  virtual void SaveDefinitions() {}
  virtual void LoadDefinitions() {}
  virtual void SaveTopicKeywords() {}
  virtual void LoadTopicKeywords() {}
  // The keyword views brought up to date after keywords changed outside them.
  virtual void RefreshKeywordViews() {}
  // Closes the project without its closing restore point, puts back its
  // files from the restore point of that name ("RESTAURATION.VRN/" + name +
  // ".rst") and opens it again; errors are swallowed. Headless: only noted.
  virtual void RestoreFromRestorePoint(const std::string& name) { RestoredPoints.Add(name); }
  TStringList RestoredPoints;
  // The link, protection and exclusion buttons of the topic on show.
  virtual void RefreshTopicButtons() {}
  virtual void RefreshCaption() {}
  virtual void RecolourTitle() {}

  // ---- publication runs
  // The reference memo marked busy and the run's status panels set up
  // (true), or released (false).
  virtual void SetRunBusy(bool busy) { RunBusy = busy; }
  // The idle work detached for a run (false) and attached again (true).
  virtual void SetIdleWork(bool attached) { IdleAttached = attached; }
  // The publish command begins (topicIndex 0: the whole project; above 0 one
  // topic's preview): the window lets go of the published page its browser
  // shows, keeps its greyed overlay for a whole-project publication only,
  // shows its first view and raises its publication-running flag.
  virtual void PublicationStarting(int topicIndex) {
    PublicationUnderWay = true;
    PublicationTopicIndex = topicIndex;
  }
  // The publish command ends, whichever way it leaves: the overlay setting
  // put back and the flag lowered.
  virtual void PublicationEnded() { PublicationUnderWay = false; }
  // The main window's caption.
  virtual std::string Caption() { return CaptionText; }
  virtual void SetCaption(const std::string& text) { CaptionText = text; }
  // The dates dialog (creation, modification) and the version dialog; true
  // when confirmed. Headless: cancelled.
  virtual bool AskTopicDates(double& created, double& modified) { return false; }
  virtual bool AskVersion(std::string& major, std::string& minor, std::string& build) { return false; }
  // The topic filter editor on the named filter.
  // Stand-in: nothing opens; the filter editor is not built.
  virtual void EditFilterDialog(const std::string& name) {}
  // The topic selected, the HTML source view opened, and a moment later its
  // caret placed at the line and column of an error.
  virtual void ShowHtmlSourceAt(const std::string& topic, int line, int column) {}

  // ---- languages
  // The translation controls: shown while a language other than the first is
  // active, with the first language's text beside the source.
  virtual void ShowTranslationControls(bool show) { TranslationControls = show; }
  // The reference memo that shows a global page's first-language text.
  virtual void SetReferenceText(const std::string& text) { ReferenceText = text; }
  virtual void RefreshRibbonLanguages(const std::string& languages) {}
  // The ribbon's project controls after a language switch.
  virtual void RefreshRibbon() {}
  // The language list's click handler: switches the active language to the
  // selected line. Headless: the project object's SetCurrentLanguage.
  virtual void LanguageClicked();

  // ---- topic on show and the visual editor
  // The edit notebook shows its first page, the visual editor's.
  virtual bool IsEditorPageActive() { return EditorPageActive; }
  // The number of lines of the in-topic bookmark list, and the edit tabs' active index.
  virtual int BookmarkListCount() { return BookmarkLines; }
  virtual int EditTabIndex() { return EditTab; }
  virtual void SetBookmarkPanelVisible(bool visible) { BookmarkPanelVisible = visible; }
  // The colour of the edit tabs, which the editor's toolbar takes.
  virtual TColor EditTabsColor() { return clBtnFace; }
  // The folder the window works in once the editor exists: the project
  // folder, unless one of the window's modes keeps another.
  virtual void SetEditorWorkingFolder(const std::string& folder) { EditorWorkingFolder = folder; }
  // The link button's and the protection button's images and the protection hint.
  virtual void SetTopicButtonImages(int linkImage, int protectionImage, const std::string& protectionHint) {
    LinkImage = linkImage;
    ProtectionImage = protectionImage;
    ProtectionHint = protectionHint;
  }
  // The shared-content tab of the navigation tabs shown, its list on the
  // page, and the page opened in the editor.
  virtual void ShowSharedContentPage(const std::string& page) { SharedContentPage = page; }
  // The caption of the main window's topic-history menu item, which the
  // history view's caption starts with.
  virtual std::string TopicHistoryMenuCaption() { return "Historique de la rubrique"; }
  bool EditorPageActive = true;
  int BookmarkLines = 0;
  int EditTab = 0;
  bool BookmarkPanelVisible = false;
  std::string EditorWorkingFolder;
  int LinkImage = -1;
  int ProtectionImage = -1;
  std::string ProtectionHint;
  std::string SharedContentPage;

  // The language list: its lines, the selected index and whether the panel
  // and the title-translation menu item show.
  TStringList LanguageList;
  int LanguageIndex = -1;
  bool LanguagePanelVisible = false;
  bool TranslateTitlesMenuVisible = false;

  // Values a headless window keeps.
  bool RunBusy = false;
  bool IdleAttached = true;
  // The main window's publication-running flag, and the topic index of the
  // publication that raised it.
  bool PublicationUnderWay = false;
  int PublicationTopicIndex = 0;
  std::string CaptionText;
  std::string LastInfo;
  bool RestartRequested = false;
  std::string RestartedProgram;
  bool Busy = false;
  std::string ModelHelpPage;
  bool RootProtected = false;
  bool TranslationControls = false;
  std::string ReferenceText;
  std::string Favourites;
  TFootnoteSettings Footnotes;
};

// The window the project object works with: the installed one, else a headless default.
TProjectWindow& ProjectWindow();
// Installs the main window (nullptr goes back to the default); not owned.
void SetProjectWindow(TProjectWindow* window);
