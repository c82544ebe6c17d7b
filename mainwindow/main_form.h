#pragma once
// TMainForm: the main window. It is made once by the program's main block;
// its creation (FormCreate) decides the work folder, creates the objects the
// window owns, reads the user's settings and puts the ribbon in place of the
// menu bar. Its panels, views and components carry the names that the other
// parts of the main window and the topic editor know them by (objectName),
// which is also how the language file addresses them.
//
// The main window has no menu bar once it has started: the menu `MainMenu`
// is kept, detached, only so that its items' states can serve as flags; its
// shortcuts never act. Commands are reached through the ribbon, the context
// menus, the panels' buttons and the keys of the editors.
#include <QMainWindow>
#include <QStringList>
#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/application_events.h"
#include "mainwindow/main_settings.h"
#include "mainwindow/panels/global_view_panel.h"
#include "mainwindow/panels/topic_bar_panel.h"
#include "mainwindow/panels/topic_tree_panel.h"
#include "mainwindow/panels/editor_strips_panel.h"
#include "mainwindow/panels/editor_views_panel.h"
#include "mainwindow/panels/html_view_panel.h"
#include "mainwindow/panels/pdf_view_panel.h"
#include "mainwindow/panels/ribbon_host_panel.h"
#include "mainwindow/panels/status_panel.h"
#include "platform/vcl/dialogs.h"
#include "project/object/project_window.h"
#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "mainwindow/commands/topic_dialog.h"
#include "editor/dialogs/editing_dialogs.h"
#include "project/store/topic_rules.h"

enum class TProjectFileVerdict;  // project/store/topic_store.h

class QEventLoop;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QShortcut;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QAction;
class QsciScintilla;
class TRibbon;
class TRibbonCommands;
class TPdfPreviewPane;
class TTopicPreviewPane;
class TSplitter;
class TUniversalBrowser;
class TkaskF1;
class THelpWindow;
class TVrn_Macro;
class TIniFile32;
class TImageTopic;
class TkaskVrProject;
class TMainStoreView;
class TMainFormCommands;
class TMainFormDialogHost;
class TFileProject;
class TDirhtml;
class TSuggestion;
class TOutline;
class TMarkupLexer;
class QTreeWidgetItem;

// The buttons of the last used components (`compo_1` to `compo_5`) in a
// list whose objects are the buttons; adding a button already there does nothing.
class TlastComposant {
 public:
  void Add(QToolButton* button);
  int Count() const { return Buttons.Count(); }
  TStringList Buttons;
};

// What the program tells the main window about its start.
struct TMainFormStart {
  // The command-line arguments after the program's name.
  QStringList Arguments;
  // The folder of the program (ending with '/'); the portable work folder.
  std::string ProgramFolder;
  // The program's file; its folder's "aide/" holds the program's own help.
  std::string ProgramFile;
  // Where the program's data is installed from on a first start; empty: the
  // program's folder when it holds the data, else the build's copy.
  std::string DataFolder;
  // Asks for the program to start again once this run has ended (after a
  // first start has installed the data); empty: RequestRestart of the
  // program entry.
  std::function<void()> Restart;
};

// The value a widget keeps in its "Tag" property (0 when none); forms and
// controls use it as flags: a form tagged 666 is left alone by the main
// window's handling of the active form, a button tagged -7 keeps its own
// colours, and the main form is tagged 777 while it closes.
int TagOf(const QObject* object);
void SetTag(QObject* object, int tag);

// A flat button of the tree bar or the topic bar: its object name, its
// text (UTF-8) and its hint.
QToolButton* MakeBarButton(QWidget* parent, const char* name, const char* text, const char* hint);

// The main window is also the window the project object works with.
class TMainForm : public QMainWindow, public TProjectWindow {
 public:
  explicit TMainForm(const TMainFormStart& start);
  ~TMainForm() override;
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // ================================================================ components
  // The panels of the editing side, each owning its widgets: the ribbon's
  // host on top, the topic views and their editors, the strips under the
  // editors, the "Html" and "PDF" tabs, the bars at the bottom.
  TRibbonHostPanel& RibbonHost() { return ribbonHost_; }
  TEditorViewsPanel& EditorViews() { return editorViews_; }
  TEditorStripsPanel& EditorStrips() { return editorStrips_; }
  THtmlViewPanel& HtmlView() { return htmlView_; }
  TPdfViewPanel& PdfView() { return pdfView_; }
  TStatusPanel& StatusPanel() { return statusPanel_; }

  // The global view on the left, the topic tree in it and the bar of the
  // topic on show: each panel owns its widgets.
  TGlobalViewPanel& GlobalView() { return globalView_; }
  TTopicTreePanel& TreePanel() { return tree_; }
  TTopicBarPanel& TopicBar() { return topicBar_; }

  // The menu bar, never attached to the window: its items' states serve as flags.
  QMenuBar* DetachedMenu() const { return MainMenu; }

  // Not shown: the detached menu's items, the context menus' items, timers
  // and hot keys.
  QAction* tabulaire = nullptr;
  QAction* expand = nullptr;
  QAction* collerimg = nullptr;
  QAction* mnRedo = nullptr;
  QAction* carSP = nullptr;
  QAction* cmdInfoBulles = nullptr;
  QAction* AutoMenuObjet = nullptr;
  QAction* cmdBack = nullptr;       // "Rubrique précédente"
  QAction* cmdRecupere = nullptr;   // undo
  QAction* mnProtege = nullptr;     // checked while the topic on show is protected
  QAction* sbtMotCle = nullptr;     // the topic's keywords
  QAction* ExcludeTopic = nullptr;  // exclude the topic from outputs
  QAction* multiprop = nullptr;     // properties of several topics
  QAction* popRecupere = nullptr;   // undo, in the editor's context menu
  QAction* popredo = nullptr;
  QTimer* Timer1 = nullptr;
  QTimer* ApercuTimer = nullptr;
  QShortcut* fisHotKey1 = nullptr;
  QShortcut* HotF1 = nullptr;

  // ================================================================ fields
  // The project object, made right after the work folder is known.
  std::unique_ptr<TkaskVrProject> Project;
  std::unique_ptr<TImageTopic> OwnTopic;  // what MainTopic points to
  // A first start installed the program's data and made the work folder's
  // data folders; the program starts again once this run has ended: this
  // window is not shown.
  bool RestartRequested() const { return restartRequested_; }
  std::unique_ptr<TVrn_Macro> Commands;
  std::unique_ptr<TRibbon> Ribbon;
  // What the ribbon's pages reach of this window (made before their first page).
  std::unique_ptr<TRibbonCommands> RibbonCommands;
  std::unique_ptr<TUniversalBrowser> HelpBrowser;
  std::unique_ptr<TUniversalBrowser> PreviewBrowser;
  bool PreviewBrowserFailed = false;
  // The program's own help (a folder of pages) and the viewer that shows it.
  std::string HelpFileName;
  std::unique_ptr<THelpWindow> HelpHook;
  std::unique_ptr<TkaskF1> HelpStack;
  std::unique_ptr<TlastComposant> LastComponents;
  // Alignment, preformatting, spacing, indent, keep-together and frame codes
  // last chosen in the paragraph dialog (each at most 70 characters).
  std::array<std::string, 6> ParagraphCodes{"<<ALIGNE:Gauche>>", "", "", "", "<<INTACT>>", ""};
  int CurrentObjectCode = 0;
  bool FirstActivation = true;
  // True once the first activation has done its work (the project it opens is shown).
  bool FirstActivationDone = false;
  bool PreviewBusy = false;
  // The open project's settings store (".rvr"); none while no project is open.
  std::unique_ptr<TFileProject> SettingsStore;
  // The output-folder list of the web output, kept as "dir.html" in the store.
  std::unique_ptr<TDirhtml> OutputFolders;
  std::uint32_t LastIdleTick = 0;
  int MaxModified = 10;
  TColor StartEditorColor = clWindow;
  TStringList TitleMap;       // title = name of the project's topics
  TStringList VisitedTopics;  // behind the back button
  TStringList SortedTitles;   // sorted, without duplicates
  TStringList WorkLists[3];
  // The settings read at start, kept up to date by the window.
  TMainSettings Settings;

  // ---- the topic on show and the navigation history
  // The tree line of the topic shown last; 0 before the first.
  int LastShownLine = 0;
  // Set while the history's own step back selects a line.
  bool GoingBack = false;
  // Set while a click in the tree is handled.
  bool SelectionInProgress = false;
  // On while a selection waits for a link target.
  bool LinkDrawingMode = false;
  // Stops the list of last modified topics from being rebuilt.
  bool SuspendModifiedList = false;
  // The autocompletion of the source editor.
  std::unique_ptr<TSuggestion> Suggestions;
  // The colouring of the source editor.
  TMarkupLexer* PageLexer = nullptr;

  // ---- what the window asks the user and the world; tests answer in their place
  // A message box: the modal result of the button that closed it.
  std::function<TModalResult(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)> AskUser;
  // True when the maker offers a newer version of the program.
  std::function<bool()> NewVersionOffered;
  // Opens an address with the desktop's opener.
  std::function<void(const std::string& url)> OpenAddress;
  // Tick count at which the current period of timed restore points began.
  std::uint64_t RestorePeriodStart = 0;

  // ================================================================ handlers
  // Installed as the application's idle handler: folds a hovering ribbon at
  // every call, and at most every 500 ms repairs the tree, hides an old
  // notification, writes pending changes and lets the project flush its data;
  // once per run it checks for a newer version.
  void MainIdle();
  void CollapseRibbonOnLeave();
  // The first activation opens the last project, or the project file given
  // on the command line, or the new-project command when no project is known.
  void FormActivate();
  void FormDeactivate();
  // Closing: the query (false keeps the window open), the close itself
  // (settings written back, the project closed) and the last freeing.
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  // Asks whether to make a restore point before the project closes.
  void AskCloseRestorePoint();
  // ================================================================ project commands
  // The new-project command: a blank project, a model, a WinHelp import or an
  // archive, as the author chooses.
  void cmdNouveauClick();
  // "Ouvrir un projet...": the open-project dialog.
  void sbtOuvrirClick();
  // Opens the project file, or (when it does not exist) lets the author choose
  // in the open-project dialog; true when a project was chosen.
  bool OpenProject(const std::string& file);
  // Whether the project file can be opened, judged before the shown project
  // is closed or anything is made or registered for the new one. When it
  // cannot, the author is told which file and why (`shownName` names it in
  // the message of a missing file); a damaged project is reported as a
  // corrupt one and its recovery copies offered. Nothing else changes.
  bool ProjectFileOpenable(const std::string& file, const std::string& shownName);
  TProjectFileVerdict ReportProjectFile(const std::string& file, const std::string& shownName);
  // "Corruption - Projet non utilisable", then the offer to put the recovery
  // copies of `base` (folder and upper-case name) back.
  void ReportCorruptProject(const std::string& base);
  // Closes the shown project: definitions saved, the project object's closing
  // (which asks for the closing restore point), the view emptied.
  void CloseShownProject();
  void cmdFermeClick();
  // Deleting projects: the dialog, then each selected one (its folder's own
  // files to the trash, its register entries removed); true when deleted.
  void cmdKillProjetClick();
  bool DeleteProject(const std::string& name, TStringList& remaining);
  // Registers a project file chosen on disk and opens it.
  void recupProjClick();
  void cmdRestaureBackupClick();
  // Restore points: a protected one with the author's title, the restore
  // manager, the restore of the open project or of a project file, the timer.
  void saverestauClick();
  void Restaurerleprojet1Click();
  void RestoreOpenProjectFromPoint(const std::string& point);
  void RestoreProjectFromPoint(const std::string& projectFile);
  void Timer1Timer();
  void Timer1Timer(std::uint64_t now);
  void RestoreFromRestorePoint(const std::string& name) override;
  // Importing topics from a CSV file or another project.
  void imp_topicClick();
  // The ribbon's buttons of these commands.
  void BuildRibbonPages();
  void AddRibbonProjectPages() override;
  // Publishes the whole project in the output kind of the menu item clicked
  // (0 to 4, with the stored settings), or -1: the output-type dialog asks.
  void cmCompileClick(int outputKind);
  void RemoveRibbonProjectPages() override;
  // The shown ribbon page brought up to date; the project's languages given to it.
  void RefreshRibbon() override;
  void RefreshRibbonLanguages(const std::string& languages) override;
  // The version dialog (tests answer in its place; empty: the dialog).
  bool AskVersion(std::string& major, std::string& minor, std::string& build) override;
  std::function<bool(std::string& major, std::string& minor, std::string& build)> RunVersionDialog;
  // What the author is asked where a file dialog or the input dialog would
  // open; tests answer in their place (empty: the dialogs).
  std::function<std::string(const std::string& caption, const std::string& filter)> ChooseOpenFile;
  std::function<bool(std::string& title)> AskRestorePointTitle;
  // Lets events through until at least that many milliseconds have passed.
  void Wait(int milliseconds);
  // The pause of the first activation between opening the last project and
  // showing its topic (milliseconds).
  int FirstActivationWait = 500;
  // The screen's active form changed.
  void ActiveFormChanged();
  // The help pane's link handler: hands an intercepted link to the program's
  // help-link routine.
  void HelpLinkClicked(TUniversalBrowser* sender);
  // F1: the current page of the help-topic stack.
  void ShowHelp();
  void SetupPreviewBrowser();
  void ApplyColorScheme();
  void ApplyThemeColors(TColor selectionColor, TColor borderColor);
  // The project object's callback after it changed the shown topic.
  void TopicChanged();
  // Places the tree's overlay buttons on the selected row.
  void PlaceTreeOverlayButtons();

  // ================================================================ showing a project
  // The open core, called when the project object opens a project: the topic
  // store opened, the tree filled, the project's ".vri" opened; false (the
  // window left empty) when the store cannot be opened.
  bool ShowProjectInMainWindow(const std::string& projectFile);
  // Empties the window when a project closes.
  void ResetViewAfterProjectClose();
  // After the tree's selection changed: the topic shown and its panels filled.
  void RefreshCurrentTopic();
  void UpdateTopicCommands();
  void UpdateFindCommands();
  void UpdateTreeCommands();
  // Rebuilds the list of the last modified topics, newest first.
  void FillModifiedList();
  // Handlers: a click in the tree, adding topics, deleting the selected
  // topic, every change of the source editor, the project options.
  void sbtSelectionRubriqueClick();
  void sbtPageClick();
  void cmdSPageClick();
  void PageChange();
  void ExecuteProjectOptions(int page);
  void RefreshAfterOptions();
  void cmdConfigPrjClick() { ExecuteProjectOptions(0); }
  // The autocompletion lists of an editor once a project is open.
  void SetupEditorSuggestions(QsciScintilla* editor);
  // Writes the project's ".vri" file when it holds changes.
  void FlushProjectCompileIni();
  // Attaches and detaches PageChange as the source editor's change event.
  void ConnectPageChange() { pageChangeAttached_ = true; }
  void DisconnectPageChange() { pageChangeAttached_ = false; }
  bool PageChangeAttached() const { return pageChangeAttached_; }

  // ================================================================ topic selection and history
  // Shows the topic of the tree's selected line and records the one shown before.
  void ShowSelectedTopic();
  // Back to the topic shown before the current one.
  void GoBackInHistory();
  // Applies the contents and compile flags (0 clear, 1 set, 2 leave) to every
  // descendant of the topic of that title.
  void ApplyFlagsToSubtree(int contents, int compile, const std::string& title);

  // ================================================================ the topic tree
  // The topic store's outline that the tree draws.
  TOutline& Outline() const;
  // The selected entry of the tree (its outline line; 0 when none).
  int SelectedEntry() const;
  // Selects the entry in the outline and the tree without running the click handler.
  void SelectEntry(int line);
  // Draws the outline again into the tree widget, keeping the selected entry.
  void RebuildTree();
  QTreeWidgetItem* TreeItemAt(int line) const;
  int TreeLineOf(const QTreeWidgetItem* item) const;
  // The number of outline lines the tree widget draws.
  int TreeDrawnCount() const { return static_cast<int>(treeItems_.size()) - 1; }
  // The look of a tree line (drawing hooks): a struck-out, bold or smaller
  // font and a status colour; and the picture of the line.
  void DrawTreeNode(int line, QFont& font, QColor& color) const;
  int PickTreeNodeImage(int line, int image) const;

  // ================================================================ link mode, protection, footnotes, view tabs
  // Leaves the link-drawing mode unless its state already equals `on`.
  void SetLinkMode(bool on);
  // Applies the topic's protection to the editor and the commands.
  void SetTopicProtected(bool isProtected);
  // The notice given when a protected topic is to be changed.
  void ShowProtectedTopicNotice();
  // The footnotes of the topic on show.
  void SaveFootnotes();
  void LoadFootnotes();
  // The handler of a change of the topic views' tab: the view shown so far
  // is left, the chosen one entered.
  void FlatpageChange();
  // Leaving the view shown so far for tab `next`: what was typed is kept.
  void MultiVueChanging(int next);
  // The topic view's tab now and before the last change (0 "Édition", 1 "A",
  // 2 "Html", 3 "PDF"); set while a change is handled.
  int CurrentView = 0;
  int PreviousView = 0;
  bool ViewSwitching = false;
  // The two flags of the preview look of MainTopic: components drawn as
  // they come out, no design marks and no grid (the "A" tab).
  void SetPreviewLook(bool on);
  // The "A" tab shows MainTopic again: the topic on show loaded from the
  // store, or the source editor's text.
  void LoadPreviewTopic(const std::string& title);
  void LoadPreviewFromEditor();
  // Hides the title strip over the topic views (publications, previews).
  void HideTopicTitleStrip();
  // The status panel takes the status bar's height.
  void FitTopicPanel();
  // The browser of the "Html" tab set up again with the chosen engine; the
  // engine box shows the engine the browser uses.
  void ShowPreviewEngine();
  // The engine box changed: the browser switches engines, and the engine
  // it now uses is the one kept in the settings.
  void moteurChange();
  // The global view's tab changed.
  void ClasseurChange();
  // Hides the global view on the left, keeping its width in the button's
  // Tag, or shows it again at that width.
  void sepaVueClick();
  // Both views get the same width.
  void sepa_MiddleClick();
  // The drag of the splitter between the views ended: the library grid,
  // when shown, is laid out to its new width.
  void SplitVerticalMouseUp();
  void LayoutLibraryGrid();
  // The window's size changed: the ribbon's height, the splitter's reach.
  void FormResize();
  // The "Html" view: the rendered page or its source; the browser's history;
  // a page chosen in the list; a page the browser finished.
  void VoirSourceHtmlClick();
  void BackHtmlVueClick();
  void NextHtmlVueClick();
  void ListUrlChange();
  void WebComplete();
  // The page of the "Html" view named `page`, in the folder of the working
  // language and publishing profile.
  std::string HtmlOutputPage(const std::string& page);
  // What lies under a screen point, for the mouse wheel: 4 the source editor
  // (on "Édition"), 3 the topic tree (on "Navigateur"), 2 the library grid
  // (on "Bibliothèques"), 5 anything else.
  int AreaAtPoint(const QPoint& global);
  // Opens the last published output of the kind in `sbtViewHelp`'s Tag: 0
  // WinHelp (no viewer exists here: a notice), 1 the web site, 2 HTML Help,
  // 3 PDF, 4 Word RTF.
  void sbtViewHelpClick();
  // The "PDF" tab: the current topic published alone as PDF, or a notice.
  void ShowPdfPreview();
  // The "Html" tab: the current topic published alone as a web page, shown
  // in the preview browser with its source and Tidy's verdict when `show`.
  // True when the page file exists; a topic not published as HTML is
  // announced and the editor comes back.
  bool ShowHtmlPreview(bool show);
  // The page file the "Html" tab shows for the topic (it may end with an
  // anchor), in the active language's and profile's folder.
  std::string HtmlPreviewPage(const std::string& title);
  // The "Html" view's source pane: the page file, checked by HTML Tidy, with
  // the verdict and Tidy's messages (nothing when the file does not exist).
  void ShowPageSource(const std::string& file);
  // Tidy's report handler: a line of `tidymemo`; an error also goes to the
  // project's error log. Levels Tidy does not have are ignored.
  void TidyReport(int level, int line, int column, const std::string& message);
  void AddTidyLine(const std::string& text);
  void CreatePdfViewer();
  void FreePdfViewer();
  // The handler of a change between the visual and the source view: the
  // source goes into the visual editor, or the editor's text comes back.
  void TabEditionTabChanged();
  // The source text last kept as a version of the topic's history.
  std::string HistorySnapshot;

  // The ribbon's full height for this window's dots per inch.
  int RibbonFullHeight() const;
  // Hands the main window's state to the parts that reach it through hooks,
  // and takes it back.
  void ConnectServices();
  void DisconnectServices();

  // ================================================================ the project object's window
  // A short notice in the fading notification box (and kept as LastInfo).
  void ShowInfo(const std::string& text) override;
  void HideMainWindow() override;
  void RestartProgram(const std::string& programFile) override;
  void ShowModelHelp(const std::string& page) override;
  void ResetModelHelp() override;
  void BlankPreview() override;
  bool OpenProjectStore(const std::string& projectFile) override;
  void CloseProjectStore() override;
  // Writes the output-folder list into the settings store as "dir.html",
  // commits the store and lets it go; raises when the store cannot be written.
  void FreeSettingsStore() override;
  // Opens the store of that name when the window holds none.
  void EnsureSettingsStore(const std::string& fileName) override;
  // Puts the store away (as FreeSettingsStore), opens the one of that name
  // and loads its "dir.html" into the output-folder list, which is emptied
  // when the store holds none or cannot be opened.
  void OpenSettingsStore(const std::string& fileName);
  // FreeSettingsStore before the project closes, so that the project's
  // closing restore point holds the store as written; a failure is shown.
  void PutAwaySettingsStore();
  void SelectTreeLine(int line) override;
  std::string FavouritesText() override;
  void ResetPanelsForClose() override;
  void RefreshTopicButtons() override { TopicChanged(); }
  void RefreshCaption() override;
  void RefreshKeywordViews() override;
  // Selects the topic, opens the HTML source view and, 250 ms later, places
  // its caret at the line and column.
  void ShowHtmlSourceAt(const std::string& topic, int line, int column) override;
  static constexpr int kHtmlSourceCaretDelayMs = 250;
  void RecolourTitle() override;
  void SetBusy(bool busy) override;
  void SetIdleWork(bool attached) override;
  void PublicationStarting(int topicIndex) override;
  void PublicationEnded() override;
  std::string Caption() override;
  void SetCaption(const std::string& text) override;
  // The visual editor's page is shown: "Visuelle" under the editing tab.
  bool IsEditorPageActive() override;
  int EditTabIndex() override;

  // ================================================================ topic tree and topic commands
  // The topic properties dialog and the alphabetical chooser; tests answer in
  // their place (empty: the window's own).
  std::function<bool(const TTopicDialogInput& in, TTopicDialogResult& out)> RunTopicDialog;
  std::function<std::string(const std::vector<std::string>& titles)> ChooseTopicTitle;
  // Adding topics: first level ("++") and beside the selected one ("+").
  void cmdAjouterChapitreClick();
  void AddChapters();
  void AddTopicsAtCurrentLevel();
  // Renames the selected topic (title field, in-place editor); false when
  // nothing changed.
  bool RenameSelectedTopic(const std::string& title);
  void StartInPlaceRename();
  void EndInPlaceRename(bool keep, bool focusTree = true);
  // Moving: the dragged topic onto the drop target, as its last sibling, its
  // last child or at its place; the project is saved after each.
  int DragSource = 0;
  int DragTarget = 0;
  bool Dragging = false;
  int MoveDraggedTopic(TOutline::TMovePlace place);
  void AjouterClick() { MoveDraggedTopic(TOutline::TMovePlace::LastSibling); }
  void insereClick() { MoveDraggedTopic(TOutline::TMovePlace::Before); }
  void AjouterenfantClick() { MoveDraggedTopic(TOutline::TMovePlace::LastChild); }
  // A drop of line `source` on line `target`: the move menu at `at` (or, with
  // `place` given, that move at once, as tests do).
  void DropTopic(int source, int target, const QPoint& at);
  void IndexRubriqueKeyUp(int key, Qt::KeyboardModifiers modifiers);
  void cmdfindClick();
  // The four marks remember topics by record.
  TTopicMarks Marks;
  void btM1DragDrop(int mark, int line);
  void btM1Click(int mark);
  void RefreshMarks();
  // After a mouse release in the source editor (`controlHeld`: with Ctrl,
  // which looks at no code): the code under the caret is selected whole; a
  // selection of plain text (no code in it), of a font run or of a picture in
  // an editable topic waits for a link target (a mark, the tree); anything
  // else leaves the link-drawing mode.
  void UpdateLinkDrawingMode(bool controlHeld = false);
  // The kind of the code under the source editor's caret (`CurrentObjectCode`
  // keeps it), the code or its block selected; 2 with no project or no text.
  int CodeKindAtCaret();

  // ---- the source editor's commands and markup conversions
  // The mouse release in `Page`: the right button pops up the editor menu;
  // otherwise, on an editable topic, the code under the caret is selected
  // and its object menu, the note menu or the floating toolbar follows (or
  // the pending palette object is inserted); on a protected one the notice.
  void PageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint& at);
  // A raw HTML tag under the caret selected and shown in the tag inspector.
  // Stand-in: there is no tag inspector yet; answers false.
  bool SelectHtmlTagAtCaret() { return false; }
  // The floating toolbar's action on the selection of `Page`.
  void ApplyFormatTool(const TFormatToolState& tool);
  // The selection with `ParagraphCodes` in front of it.
  void ApplyParagraphFormat();
  // The macro dialog over `text`: each line in macro links, the links
  // registered; the text unchanged when the dialog is cancelled.
  std::string WrapLinesInMacro(const std::string& text);
  // Out of any code at the caret, then the selection of the markup editor
  // replaced by `markup`.
  void ReplaceSelection(const std::string& markup);
  void cmdCouperClick();
  void cmdCopierClick();
  void cmdCollerClick();
  void cmdSupprimerClick();
  void cmdToutSelectClick();
  void sbtParagrapheClick();
  void sbtMotCleClick();
  void cmdMotCleClick();
  // `webLink`: the web-link dialog, else the chooser of another project's topic.
  void lienprojetClick(bool webLink);
  void popAccentClick();
  void WrapInHtmlTagByNumber(int n);
  // The object selected in `Page` edited through the object dispatcher.
  void OuvrirMrkClick();
  // The selection of `Page` in font runs; wrapped in one run of `spec`.
  void popCaracteresClick();
  void WrapSelectionInFont(const std::string& spec);

  // ---- insertion and typing aids
  bool IsSourceEditorActive();
  void PlaceCaretOutsideCode();
  void InsertMarkupAtCaret(const std::string& markup);
  void EraseMarkAtCaret(int kind);
  void AlignParagraph(const std::string& word);
  void InsertTitleComponent(int level);
  // Run on each change of `editor`'s text: the word just ended corrected.
  void CorrectTypedWord(QsciScintilla* editor);
  // The lists the typing aids use and the default heading fonts, at start.
  void LoadMainWindowLists();
  // The intra-topic targets that titles add themselves to.
  TStringList IntraTopicTargets;
  // The component that command 21 with kind 152 inserts.
  std::string ComponentReference;
  // The object kind the palette waits to insert at the next click (0: none).
  int PendingObjectKind = 0;
  // The floating toolbar's CSS classes, most recent first.
  TStringList ClassHistory;
  // The typing corrections' word start.
  bool WordStartRecorded = false;
  long RecordedPosition = 0;
  // The topic's properties (tree popup, Space in the tree, the title bar's
  // picture, the ribbon): refused on a protected topic; true when the dialog
  // changed something.
  void sbtModifClick();
  bool ModifyTopicProperties();
  // "Création Liens-Rubriques": each selected line of the editor (at most 100)
  // becomes a sub-topic of the topic on show and a link to it in place of the
  // line; the number of topics made.
  void cmdMultiClick();
  int TopicsFromSelectedLines(const std::string& suffix = std::string());

  // ---- the current topic's bar: properties picture, status, dates, history,
  // exclusion from outputs, table of contents
  void BuildTopicBar();
  // The title bar's children: the buttons from the left, then the title's
  // frame up to 4 pixels from the bar's right edge, the field inside it.
  void pnTitreResize();
  // The title's frame shows whether the field has the focus.
  void etitreEnter();
  void PopStatutPopup();
  // A status item: the topic gets that status, or none when it has it already.
  void stat_4Click(int status);
  void Changerlescouleurs1Click();
  void UpdateTitleColor();
  void versionClick();
  void eDatesClick();
  void Historiquedelarubrique1Click();
  // The exclusion dialog: the topic's "_NOCOMP_" list in, the new list out
  // ("_CHILD_" added for the sub-topics, "!" when cancelled). Tests answer in
  // its place; without it the author is told the dialog is not available yet.
  std::function<std::string(const std::string& current)> RunExcludeDialog;
  void ExcludeTopicClick();
  void TOCClick();
  // The tree bar's "M": the topic on show saved, then its text as a template
  // of popups or of standard topics, as the topic is.
  void sbtModeleClick();

  // ---- the window's own state, read under these names by its panels and commands
  // The project on show: its file (empty when none), its folder (ending with
  // '/'), its file name without extension in upper case (also the name of its
  // section in the application INI).
  std::string ProjectFile;
  std::string ProjectFolder;
  std::string ProjectName;
  bool ProjectIsOpen = false;
  // The title of the topic shown in the editor.
  std::string CurrentTopicTitle;
  // Protection state of the current topic; 1 means protected.
  std::int16_t TopicProtected = 0;
  // The current tree entry's record could not be loaded: the store's own
  // answer, so that no copy of it goes stale.
  bool CurrentTopicUnreadable() const;
  // False while a topic is being loaded into the editor, True otherwise.
  bool TopicLoadReady = true;
  // The window's own in-memory topic (preview page and editing grid).
  TImageTopic* MainTopic = nullptr;
  // The project's ".vri" file while a project is shown.
  TIniFile32* ProjectCompileIni = nullptr;
  // The markup editor that insertions and numbered commands work on: the
  // source editor unless another markup editor made itself the target.
  QsciScintilla* CurrentMarkupEditor = nullptr;
  // Key names and values of the current topic's footnote section.
  TStringList NotesKeys;
  TStringList NotesValues;

 private:
  // What code outside the main window may ask of it, installed for the
  // window's life.
  std::unique_ptr<TMainFormCommands> door_;
  // What the editing dialogs and the floating toolbar ask of this window.
  std::unique_ptr<TMainFormDialogHost> dialogHost_;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // The first showing leads to the first activation even where the window
  // manager never activates the window (a virtual display).
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildLayout();
  void FormCreate();
  // Takes back what the window installed for the rest of the program (its
  // store view, project window, controls, markup editor, idle and activation
  // handlers, the door into the window, instance) and frees the fonts and INI
  // files it made for it.
  void WithdrawHooks();
  // Takes back the editing dialogs' host and frees the floating toolbar.
  void WithdrawDialogHost();
  void CreateDataFolders();
  void ApplySettings();
  void DetachMenuBar();
  void BuildTreeBar();
  void ConnectTopicTree();
  bool eventFilter(QObject* watched, QEvent* event) override;
  QPoint dragStart_;
  std::uint64_t lastTreeClick_ = 0;
  int lastClickedLine_ = 0;
  void ConnectShowingProject();
  void ApplyDefaultStoreView();
  // The first activation's opening of a project.
  void OpenProjectAtFirstActivation();
  bool OpenProjectFile(const std::string& file);
  void RunNewProjectCommand();

  TMainFormStart start_;
  // The client panel; on top the ribbon's host, below it the editing area.
  QFrame* SuperPArent = nullptr;
  QFrame* pn_Edition = nullptr;
  // The detached menu and the context menus.
  QMenuBar* MainMenu = nullptr;
  QMenu* menucomposant = nullptr;
  QMenu* PopupEditeur = nullptr;
  QMenu* PopupEdit = nullptr;
  QMenu* editnote = nullptr;
  TRibbonHostPanel ribbonHost_;
  TEditorViewsPanel editorViews_;
  TEditorStripsPanel editorStrips_;
  THtmlViewPanel htmlView_;
  TPdfViewPanel pdfView_;
  TStatusPanel statusPanel_;
  TGlobalViewPanel globalView_;
  TTopicTreePanel tree_;
  TTopicBarPanel topicBar_;
  QFont* dialogFont_ = nullptr;
  TIniFile32* libraryIni_ = nullptr;
  TIniFile32* modulesIni_ = nullptr;
  bool closed_ = false;
  bool restartRequested_ = false;
  bool destroyed_ = false;
  bool versionChecked_ = false;
  bool showingTopic_ = false;
  bool treeClickAttached_ = true;
  bool pageChangeAttached_ = false;
  bool optionsRunning_ = false;
  std::unique_ptr<TMainStoreView> storeView_;
  // The form's idle and activation routines, as the application calls them.
  class TAppEvents final : public TIdleHandler, public TActivationHandler {
   public:
    explicit TAppEvents(TMainForm& form) : form_(form) {}
    void OnIdle() override { form_.MainIdle(); }
    void OnActivate() override { form_.FormActivate(); }
    void OnDeactivate() override { form_.FormDeactivate(); }

   private:
    TMainForm& form_;
  } appEvents_{*this};
  std::vector<QTreeWidgetItem*> treeItems_;  // by outline line; [0] unused
  std::uint64_t drawnOutlineChanges_ = ~0ull;
  // The wait for the preview's blank page, ended by its document complete.
  QEventLoop* blankWait_ = nullptr;
  // The greyed overlay's setting before a publication changed it for its length.
  bool overlayBeforePublication_ = false;
  // Blanks the preview browser before another page, waiting for the blank
  // page with a bound.
  void WaitForBlankPage();
};

// The main window of the program; nullptr while there is none.
TMainForm* MainForm();
