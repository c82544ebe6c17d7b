// The main window's activation (the first one opens a project), its idle
// work and its shut-down.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QTreeWidget>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

#include "editor/net/universal_browser.h"
#include "mainwindow/application_events.h"
#include "mainwindow/commands/suggestion.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/help_window.h"
#include "mainwindow/main_form.h"
#include "tools/archives/archive_dialogs.h"
#include "mainwindow/topic_preview_pane.h"
#include "services/ini/app_ini.h"
#include "mainwindow/main_state.h"
#include "mainwindow/main_store_view.h"
#include "project/store/store_view.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/output_folders.h"
#include "project/containers/file_project.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/splitter.h"
#include "platform/scintilla/qscintilla.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/colour_routines.h"
#include "services/toolbox/dates.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"
#include "services/projects/project_routines.h"
#include "services/windows/project_views.h"
#include "services/toolbox/version_check.h"
#include "topic/markup/image_topic.h"

namespace {

// A stored path whose separators were doubled after its first character
// reads with every run of separators made one.
std::string CollapseRepeatedSeparators(const std::string& path) {
  // An empty or one-character path, or one with no doubled "\\" or "//" from index 1 on, is
  // returned untouched. Otherwise, for example, "C:/a//b" becomes "C:/a/b".
  if (path.size() < 2 || (path.find("\\\\", 1) == std::string::npos && path.find("//", 1) == std::string::npos))
    return path;
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    const bool separator = c == '\\' || c == '/';
    // A separator is dropped when the kept text already ends in one. Backslash and slash both
    // count, so a mixed pair also becomes a single separator.
    if (separator && !out.empty() && (out.back() == '\\' || out.back() == '/')) continue;
    out += c;
  }
  return out;
}

// The maker's download page: the folder of the published version file.
std::string DownloadPage() {
  TIniFile32* ini = GetAppIni();
  const std::string url = ini != nullptr ? Trim(ini->ReadString("CONFIG", "VERSION-URL", "")) : std::string();
  // Keeps everything up to and including the last slash, so "a/b/v.txt" gives "a/b/". A value
  // without a slash, or an empty or missing setting, is returned as it is.
  const std::size_t slash = url.rfind('/');
  return slash == std::string::npos ? url : url.substr(0, slash + 1);
}

}  // namespace

// ==================================================================== activation

void TMainForm::FormActivate() {
  // Tag 777 is set while closing runs, and FormClose leaves it set, so a window being closed or
  // already closed does nothing more on activation.
  if (closed_ || destroyed_ || restartRequested_ || TagOf(this) == 777) return;
  SetIdleHandler(&appEvents_);
  fisHotKey1->setEnabled(false);
  HotF1->setEnabled(true);
  update();
  globalView_.Defs->update();
  QWidget* active = QApplication::activeWindow();
  // When another window is active after the first activation, that window is brought forward and
  // this one's own work is skipped.
  if (active != nullptr && active != this && !FirstActivation) {
    active->show();
    active->setFocus();
    return;
  }
  if (FirstActivation) {
    // The flag is cleared before the project opens, so the activation queued by showEvent cannot
    // open it a second time.
    FirstActivation = false;
    OpenProjectAtFirstActivation();
    FirstActivationDone = true;
  }
  // No visual editor is made, so none is activated with its page and the
  // "Édition" tab.
}

bool TMainForm::OpenProjectFile(const std::string& file) {
  // The result is false when there is no project object or the open fails or throws; a thrown
  // error is first shown to the user.
  if (!Project) return false;
  try {
    if (!Project->OpenProject(file)) return false;
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
    return false;
  }
  // The project's settings store, and its output-folder list in place of the
  // last project's.
  try {
    // The settings store is named after the project file with a ".rvr" extension. If it fails, the
    // error is reported, but the project stays open and true is returned.
    OpenSettingsStore(ChangeFileExt(Project->ProjectFile, ".rvr"));
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  return true;
}

void TMainForm::OpenProjectAtFirstActivation() {
  Outline().SetSelectedItem(0);
  // The first topic shown is not one to go back to.
  GoingBack = true;
  // The first argument that names something: "-p" only chooses the work folder.
  std::string argument;
  // Takes the first command-line argument that is not "-p"; any later arguments are not read.
  for (const QString& a : start_.Arguments) {
    if (a == QStringLiteral("-p")) continue;
    argument = QStringToAnsi(a);
    break;
  }
  TIniFile32* ini = GetAppIni();

  // A project file named on the command line that is missing or is no
  // project at all is reported, and the start goes on as without it.
  std::string refused;
  // Checked only when no project is named yet and the argument holds ".TBX" or ".HDT". These tests
  // are case-sensitive, and an ".HDT" name is turned into its ".TBX" file.
  if (!argument.empty() && ProjectName.empty() &&
      (argument.find(".TBX") != std::string::npos || argument.find(".HDT") != std::string::npos)) {
    const std::string file = CollapseRepeatedSeparators(ChangeFileExt(argument, ".TBX"));
    const TProjectFileVerdict verdict = ReportProjectFile(file, file);
    if (verdict == TProjectFileVerdict::Missing || verdict == TProjectFileVerdict::NotAProject) {
      // The refused file is remembered so that it is not reopened below as the last project.
      // Clearing the argument sends the start into the branch for the remembered project.
      refused = file;
      argument.clear();
    } else if (verdict == TProjectFileVerdict::Damaged) {
      // Reported with its recovery copies offered: nothing opens.
      editorViews_.Flatpage->setCurrentIndex(0);
      RebuildTree();
      return;
    }
  }

  // Reached when there is no usable argument or a project is already named. The remembered project
  // is read from "Projet ouvert" in the CONFIG section.
  if (argument.empty() || !ProjectName.empty()) {
    const std::string last = ini != nullptr ? CollapseRepeatedSeparators(ini->ReadString("CONFIG", "Projet ouvert", ""))
                                            : std::string();
    if (!last.empty() && FileExists(last) && ProjectName.empty() && (refused.empty() || !SameFile(last, refused))) {
      // The tree is disabled while the project opens and enabled again only when the open
      // succeeds.
      tree_.IndexRubrique->setEnabled(false);
      if (ProjectFileOpenable(last, last) && OpenProjectFile(last)) {
        tree_.IndexRubrique->setEnabled(true);
        if (FirstActivationWait > 0) Wait(FirstActivationWait);
        ShowSelectedTopic();
        // When the second view is showing, moving to tab 0 and back makes the page control report
        // a change to tab 1 again, now for the topic just shown.
        if (editorViews_.Flatpage->currentIndex() == 1) {
          editorViews_.Flatpage->setCurrentIndex(0);
          editorViews_.Flatpage->setCurrentIndex(1);
        }
      } else {
        editorViews_.Flatpage->setCurrentIndex(0);
      }
    } else {
      editorViews_.Flatpage->setCurrentIndex(0);
      // With no known project at all, the new-project command runs. Ribbon refreshes are held off
      // while it runs and allowed again after it.
      if (KnownProjectCount == 0) {
        if (Ribbon) Ribbon->RefreshEnabled = false;
        cmdNouveauClick();
        if (Ribbon) Ribbon->RefreshEnabled = true;
      }
    }
    // After opening the remembered project (or not): the window's state.
    FitTopicPanel();
    UpdateTopicCommands();
    UpdateTreeCommands();
    UpdateFindCommands();
    UpdateMainCaption();
    // The tree stays enabled when the outline has more than one item, or when no project is open.
    tree_.IndexRubrique->setEnabled(Outline().ItemCount() > 1 || !ProjectIsOpen);
    const QColor selection = tree_.IndexRubrique->palette().color(QPalette::Highlight);
    // The overlay buttons are coloured from the tree's highlight colour: that colour as
    // background, 116% darker for the border and 132% darker on hover. btExclude uses the plain
    // colour for its border.
    const QString overlay = QStringLiteral("QToolButton { background: %1; border: 1px solid %2; }"
                                           " QToolButton:hover { background: %3; }");
    tree_.btlinktopic->setStyleSheet(
        overlay.arg(selection.name(), selection.darker(116).name(), selection.darker(132).name()));
    tree_.btCadena->setStyleSheet(tree_.btlinktopic->styleSheet());
    tree_.btExclude->setStyleSheet(overlay.arg(selection.name(), selection.name(), selection.darker(132).name()));
    PlaceTreeOverlayButtons();
  } else if (argument.find(".TBX") != std::string::npos || argument.find(".HDT") != std::string::npos) {
    // The settings section is the file name without its extension, cut to 12 characters, so
    // "MonProjetLong.HDT" gives "MonProjetLon". The project opens only if that section has a
    // creation date.
    const std::string name = ChangeFileExt(ExtractFileName(argument), "").substr(0, 12);
    if (ini != nullptr && !ini->ReadString(name, "Date de creation", "").empty()) {
      Outline().SetSelectedItem(0);
      const std::string file = CollapseRepeatedSeparators(ChangeFileExt(argument, ".TBX"));
      OpenProjectFile(file);
      // The definitions are loaded only after the project file has been opened.
      LoadDefinitions();
    } else {
      editorViews_.Flatpage->setCurrentIndex(0);
    }
  } else {
    // An argument that names no project file leaves the window on tab 0 with nothing opened.
    editorViews_.Flatpage->setCurrentIndex(0);
  }
}

void TMainForm::FormDeactivate() {
  if (Ribbon) Ribbon->ShowKeyTips(false);
}

// ==================================================================== idle work

void TMainForm::CollapseRibbonOnLeave() {
  // Nothing collapses without a ribbon form, or while the ribbon host is at least the ribbon's
  // full height.
  if (!Ribbon || Ribbon->Form() == nullptr || ribbonHost_.pnribbon->height() >= Ribbon->FullHeight) return;
  if (Ribbon->Height() <= Ribbon->TabRowHeight()) return;
  const QPoint at = Ribbon->Form()->mapFromGlobal(QCursor::pos());
  // The cursor counts as inside when it lies within the ribbon's width and current height, edges
  // included. Holding Alt also keeps the ribbon open.
  const bool inside = at.x() >= 0 && at.y() >= 0 && at.x() <= Ribbon->Form()->width() && at.y() <= Ribbon->Height();
  if (!inside && !(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) {
    Ribbon->SetHeight(Ribbon->TabRowHeight());
  }
}

void TMainForm::MainIdle() {
  if (closed_ || destroyed_) return;
  CollapseRibbonOnLeave();
  const std::uint32_t now = static_cast<std::uint32_t>(GetTickCount());
  // Idle work runs at most every 500 ms. The unsigned subtraction stays right when the tick count
  // wraps: a last tick of 1000 and a now of 1300 give 300, so the call returns.
  if (now - LastIdleTick < 500) return;

  // Tree repair: a tree that no longer draws its outline (topics added,
  // moved or deleted behind it) is drawn again, its selection kept.
  if (Outline().ItemCount() > 1 && Outline().ChangeCount() != drawnOutlineChanges_) {
    const bool attached = treeClickAttached_;
    // The flag is turned off while the tree is rebuilt and reselected. It is then put back to
    // whatever it was, even if it was already off.
    treeClickAttached_ = false;
    const int selected = SelectedEntry();
    RebuildTree();
    SelectEntry(selected);
    treeClickAttached_ = attached;
  }
  LastIdleTick = now;
  // The topic title strip is hidden whenever the first or second view tab is showing.
  if (editorViews_.Flatpage->currentIndex() == 0 || editorViews_.Flatpage->currentIndex() == 1) HideTopicTitleStrip();
  if (Ribbon) {
    if (!(QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier)) Ribbon->ShowKeyTips(false);
    if (Ribbon->Tabs() != nullptr) Ribbon->Tabs()->update();
  }
  TVrMessageBox& box = VrMessageBox();
  // A message box that has been showing for more than 3000 ms is hidden.
  if (box.isVisible() && GetTickCount() - box.TimeStart > 3000) box.HideBox();
  if (Project) {
    try {
      Project->FlushArchiveIfDue();
    } catch (const std::exception&) {
      // The next flush tries again.
    }
  }
  FlushProjectCompileIni();

  // The version check runs at most once per program run. With no stored date, the default of
  // yesterday makes the first run check.
  if (!versionChecked_) {
    versionChecked_ = true;
    if (TIniFile32* ini = GetAppIni()) {
      const TDateTime next = ParseDate(ini->ReadString("CONFIG", "CheckVersion", DateToStr(Date() - 1)));
      if (Date() > next) {
        if (NewVersionOffered() && AskUser(MsgNewVersionAvailable(), mtConfirmation, mbYes | mbNo) == mrYes)
          OpenAddress(DownloadPage());
        // The next check is due seven days from today, whatever the user answered.
        ini->WriteString("CONFIG", "CheckVersion", DateToStr(Date() + 7));
      }
    }
  }
}

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!FirstActivation) return;
  // Activation is queued until the event loop runs. The flag is tested again because an activation
  // may already have happened in between.
  QTimer::singleShot(0, this, [this] {
    if (FirstActivation) FormActivate();
  });
}

// ==================================================================== closing

void TMainForm::closeEvent(QCloseEvent* event) {
  // A window that FormClose has already handled closes without asking again.
  if (closed_) {
    event->accept();
    return;
  }
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  FormClose();
  event->accept();
}

bool TMainForm::FormCloseQuery() {
  // Tag 777 blocks a second query while one is running. TReset puts the tag back to 0 on every
  // return, so the query itself never leaves the window marked as closing.
  if (TagOf(this) == 777) return false;
  SetTag(this, 777);
  struct TReset {
    TMainForm* form;
    ~TReset() { SetTag(form, 0); }
  } reset{this};
  try {
    ::SaveCurrentTopic();
  } catch (const std::exception& e) {
    // A topic that cannot be written keeps the window open: closing would lose it.
    AskUser(e.what(), mtError, mbOK);
    return false;
  }
  // From here on, closing goes ahead: editing is turned off, idle work stops, and every page
  // control goes back to its first tab.
  if (Project) Project->EditorAllowed = false;
  RemoveIdleHandler();
  globalView_.FlatNav->setCurrentIndex(0);
  editorViews_.Flatpage->setCurrentIndex(0);
  editorViews_.bookpage->setCurrentIndex(0);
  // Called directly so that the work tied to the page change runs for the reset tabs.
  FlatpageChange();
  if (HelpHook && HelpHook->Window() != nullptr) HelpHook->Window()->hide();
  globalView_.classeur->setCurrentIndex(0);
  return true;
}

void TMainForm::FormClose() {
  // Runs only once. Tag 777 stays set after this, so FormActivate and FormCloseQuery refuse from
  // then on.
  if (closed_ || TagOf(this) == 777) return;
  SetTag(this, 777);
  RemoveIdleHandler();
  // The view state is copied into Settings and written before the project is closed. A failed
  // write keeps the settings last saved.
  Settings.SpecialView = editorViews_.Flatpage->currentIndex();
  Settings.GlobalViewWidth = globalView_.pn_Vue_Globale->width();
  Settings.GlobalViewTag = TagOf(globalView_.sepaVue);
  Settings.NotesHeight = editorStrips_.pNotes->height();
  TIniFile32* ini = GetAppIni();
  try {
    WriteMainSettings(ini, Settings);
  } catch (const std::exception&) {
    // The settings keep their last saved state.
  }
  DisconnectPageChange();
  globalView_.classeur->setEnabled(false);
  try {
    if (ProjectIsOpen) {
      if (ini != nullptr) {
        ini->WriteString("CONFIG", "Projet ouvert", ProjectFile);
        // The open topic is remembered under a key made of the project name, "@" and "Rubrique
        // Ouverte".
        ini->WriteString("CONFIG", ProjectName + "@" + "Rubrique Ouverte", CurrentTopicTitle);
      }
      SaveDefinitions();
      PutAwaySettingsStore();
      if (Project) Project->CloseProject();
      ResetViewAfterProjectClose();
    } else if (ini != nullptr) {
      ini->WriteString("CONFIG", "Projet ouvert", "");
      ini->WriteString("CONFIG", "Rubrique Ouverte", "");
    }
    // The settings file is written out once, after both branches. Any error is shown, and the
    // window still counts as closed.
    if (ini != nullptr) ini->UpdateFile();
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  closed_ = true;
}

void TMainForm::FormDestroy() {
  // Runs only once. Each resource is checked before it is used, so the teardown also works when
  // FormClose never ran.
  if (destroyed_) return;
  destroyed_ = true;
  RemoveIdleHandler();
  SetActivationHandler(nullptr);
  // A window freed without being closed still closes its project, so that
  // nothing typed is lost.
  PutAwaySettingsStore();
  // A project is closed here only if it still has a project file, which means FormClose did not
  // close it already.
  if (Project && !Project->ProjectFile.empty()) {
    try {
      Project->CloseProject();
    } catch (const std::exception& e) {
      AskUser(e.what(), mtError, mbOK);
    }
  }
  DisconnectServices();
  Ribbon.reset();
  HelpBrowser.reset();
  NotesKeys.Clear();
  NotesValues.Clear();
  Suggestions.reset();
  Project.reset();
  // The program-wide project window is cleared only if it is this form.
  if (&ProjectWindow() == this) SetProjectWindow(nullptr);
  HelpStack.reset();
  HelpHook.reset();
  LastComponents.reset();
  OutputFolders.reset();
  PreviewBrowser.reset();
  delete dialogFont_;
  dialogFont_ = nullptr;
  if (DialogFont != nullptr && DialogFont != dialogFont_) DialogFont = nullptr;
  // Pointers to objects this form owns are cleared before those objects are freed. The preview
  // drops its topic before OwnTopic is reset.
  if (MainTopic == OwnTopic.get()) MainTopic = nullptr;
  editorViews_.apercu->SetTopic(nullptr);
  OwnTopic.reset();
  Commands.reset();
  delete ProjectCompileIni;
  ProjectCompileIni = nullptr;
  // The three project settings files are freed and their pointers set to null.
  for (TIniFile32** ini : {&LibraryIni, &ComponentsIni, &ModulesIni}) {
    delete *ini;
    *ini = nullptr;
  }
  if (CurrentMarkupEditor == editorViews_.Page) CurrentMarkupEditor = nullptr;
  CloseTopicStore();
  // The shared store view is cleared only if it is the one this form made.
  if (storeView_ && &StoreView() == storeView_.get()) SetTopicStoreView(nullptr);
  ProjectIsOpen = false;
  ProjectFile.clear();
  ProjectFolder.clear();
  ProjectName.clear();
  CurrentTopicTitle.clear();
}

void TMainForm::AskCloseRestorePoint() {
  TIniFile32* ini = GetAppIni();
  // Nothing is asked when there is no settings file or the user has turned off "OnCloseBackup";
  // that setting is on by default.
  if (ini == nullptr || !ini->ReadBool("CONFIG", "OnCloseBackup", true)) return;
  if (AskUser(MsgCreateRestorePointQuery(), mtConfirmation, mbYes | mbNo) != mrYes) return;
  // The path is built from the project name when there is one. An empty result falls back to
  // ProjectFile.
  const std::string file = ProjectName.empty() ? ProjectFile : GetProjectFilePath(ProjectName);
  MakeRestorePoint(file.empty() ? ProjectFile : file, MsgClosingProject());
}

// ==================================================================== link mode, protection, footnotes, view tabs

void TMainForm::SetLinkMode(bool on) {
  // A call with the mode already in place leaves the cursors and the link editor as they are.
  if (on == LinkDrawingMode) return;
  // Switching the mode off: the cursors back to normal, the in-place link editor hidden.
  LinkDrawingMode = false;
  tree_.IndexRubrique->unsetCursor();
  tree_.sbtChapitre->unsetCursor();
  tree_.sbtpage->unsetCursor();
  tree_.InPlaceLink->hide();
}

void TMainForm::ShowProtectedTopicNotice() {
  // The notice is given only while the first navigation tab is showing.
  if (globalView_.FlatNav->currentIndex() != 0) return;
  // The sound plays while the window goes on: nothing waits for it.
  static QSoundEffect* sound = nullptr;
  // The sound object is made once, owned by the application, and reused by later calls.
  if (sound == nullptr) {
    sound = new QSoundEffect(QApplication::instance());
    sound->setSource(QUrl(QStringLiteral("qrc:/varnel/sounds/protect.wav")));
  }
  sound->play();
  // A readable protected topic gets a hint. An unreadable one reports a corrupt index and offers
  // the repair, using the selected tree item's text or, if none, the current title.
  if (!CurrentTopicUnreadable()) {
    statusPanel_.RActuel->setText(AnsiToDisplayQString(MsgTopicProtectedHint()));
    VrMessageBox().ShowInfo(MsgTopicProtectedHint());
  } else {
    statusPanel_.RActuel->setText(AnsiToDisplayQString(" " + MsgTopicIndexCorrupt()));
    QTreeWidgetItem* item = tree_.IndexRubrique->currentItem();
    const std::string title = item != nullptr ? QStringToAnsi(item->text(0)) : CurrentTopicTitle;
    if (ExecuteBadIndex(title)) {
      // After a repair, LastShownLine is reset to -1 so that selecting the line shows its topic
      // again. Only lines above 0 are selected.
      LastShownLine = -1;
      if (const int line = SelectedEntry(); line > 0) SelectTreeLine(line);
    }
  }
}

// Stand-in: nothing; there is no footnote grid, so the topic's footnotes stay
// as they are stored.
void TMainForm::SaveFootnotes() {}
void TMainForm::LoadFootnotes() {}

bool TMainForm::IsEditorPageActive() {
  // True only when both the first edit tab and the first topic view are showing.
  return editorViews_.TabEdition->currentIndex() == 0 && editorViews_.Flatpage->currentIndex() == 0;
}

int TMainForm::EditTabIndex() { return editorViews_.TabEdition->currentIndex(); }

void TMainForm::TabEditionTabChanged() {
  if (!Project) return;
  Project->UpdateBookmarkPanel();
  Project->SetEditorActive(IsEditorPageActive());
  // Tab 0 receives the source text in its editor. Leaving it first stores the editor's text as a
  // history version, but only for a titled topic whose text changed since the last snapshot, and
  // then pulls that text back into the source.
  if (editorViews_.TabEdition->currentIndex() == 0) {
    Project->PushSourceToEditor();
  } else {
    // The text before the editor's comes back is kept as a version.
    const std::string text = StoreView().EditorText();
    if (!CurrentTopicTitle.empty() && text != HistorySnapshot) {
      Project->SaveTopicHistory(CurrentTopicTitle, text);
      HistorySnapshot = text;
    }
    Project->PullEditorToSource();
  }
  editorViews_.pn_inspecteur->hide();
}

void TMainForm::Wait(int milliseconds) {
  const std::uint64_t start = GetTickCount();
  // Returns once at least the given number of milliseconds has passed. Events keep being handled
  // meanwhile, each pass given at most 20 ms.
  while (GetTickCount() - start < static_cast<std::uint64_t>(milliseconds)) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}
