// The main window's commands on a project as a whole: opening, creating,
// closing, deleting and recovering projects, restore points (made on demand
// and on a timer, and put back), the backups and the import of topics.
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "mainwindow/application_events.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/main_ribbon_commands.h"
#include "mainwindow/ribbon/product_page.h"
#include "mainwindow/ribbon/project_page.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/ribbon/topic_page.h"
#include "mainwindow/ribbon_page_hosts.h"
#include "platform/scintilla/qscintilla.h"
#include "publish/engine/publish_command.h"
#include "project/containers/restore_points.h"
#include "project/dialogs/import_dialogs.h"
#include "project/dialogs/open_project_dialog.h"
#include "project/dialogs/restore_dialog.h"
#include "project/dialogs/version_dialog.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_register.h"
#include "project/store/topic_store.h"
#include "services/dialogs/input_dialog.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/projects/project_routines.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/help_topics.h"
#include "services/toolbox/script_paths.h"
#include "tools/archives/archive_dialogs.h"
#include "tools/options/project_start.h"

namespace {

// The help page pushed onto the help stack while saverestauClick asks for a restore point's title,
// and given to the title dialog as well.
constexpr const char* kRestoreHelpPage = "html/creer_un_point_de_restauration.htm";
// How often the timer looks whether a timed restore point is due.
constexpr int kRestoreCheckMs = 30000;

// A project file name as the register compares it: upper case, separators
// doubled by a careless writer made one.
std::string ComparableFile(const std::string& file) {
  // Each '/' that directly follows another '/' in the normalized name is skipped, and the result
  // is upper-cased: "work//Doc/Manuel.tbx" becomes "WORK/DOC/MANUEL.TBX", which equals the same
  // file written "Work/Doc/MANUEL.TBX".
  std::string out;
  for (const char c : NormalizeSeparators(file)) {
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  return AnsiUpperCase(out);
}

// The project file of a registered project, also when it has gone (for a
// restore, which puts it back).
std::string ProjectFileOfTitle(const std::string& title) {
  // A title the register cannot resolve to a file is built from its registered folder instead: a
  // title "DOC" in folder F gives F + "DOC.TBX", whether or not that file is still there.
  const std::string found = GetProjectFilePath(title);
  if (!found.empty()) return found;
  TIniFile32* ini = GetAppIni();
  // Without the application's settings there is no register to read; the empty name makes
  // OpenProject treat the choice as cancelled.
  if (ini == nullptr) return std::string();
  return RegisteredProjectFolder(*ini, title, WorkFolder()) + title + ".TBX";
}

// Called after the register changes (a delete, a compaction, a recovery), so that later lookups do
// not use paths cached before the change.
void ForgetProjectPaths() {
  if (TkaskVrProject* project = VrProject())
    if (project->PathCache) project->PathCache->Clear();
}

}  // namespace

// ==================================================================== ribbon

void TMainForm::BuildRibbonPages() {
  // Without a ribbon the method returns before the restore-point timer at its end is started, so
  // no timed restore point is made in that case.
  if (!Ribbon) return;
  // The page factories below capture a reference to the object RibbonCommands holds, so that
  // object must stay in place for as long as the ribbon may build pages.
  RibbonCommands = MakeMainRibbonCommands(*this);
  TRibbonCommands& commands = *RibbonCommands;
  Ribbon->SetPageFactory(TRibbon::TabProduct, [&commands] { return new TerbVr(commands); });
  Ribbon->SetPageFactory(TRibbon::TabProject, [&commands] { return new TeProjet(commands); });
  Ribbon->SetPageFactory(TRibbon::TabTopic, [&commands] { return new TeRubrique(commands); });
  InstallInsertAndPublishPages(*this, *Ribbon);

  // The source editor's Ctrl shortcuts; the commands not built yet say so.
  const auto unavailable = [] { ShowCommandUnavailable(); };
  // Each shortcut made here runs command 21 with a fixed argument; the arguments passed are string
  // literals, which live for the whole run, so the closures may keep their pointers.
  const auto macro = [this](const char* argument) {
    return [this, argument] {
      if (Commands) Commands->Execute(21, argument);
    };
  };
  // The panel is captured when the shortcut is made; a null panel gives a shortcut that does
  // nothing.
  const auto toggle = [](QWidget* panel) {
    return [panel] {
      if (panel) panel->setVisible(!panel->isVisible());
    };
  };
  Ribbon->CtrlShortcuts = {
      {Qt::Key_B, unavailable},         {Qt::Key_I, macro("109")},          {Qt::Key_H, unavailable},
      {Qt::Key_P, [this] { if (tree_.btCadena) tree_.btCadena->click(); }},
      {Qt::Key_F5, toggle(editorStrips_.pcomposants)},
      {Qt::Key_F4, toggle(editorStrips_.pNotes)},      {Qt::Key_T, unavailable},          {Qt::Key_W, unavailable},
      {Qt::Key_F11, macro("137")},
  };
  Ribbon->SetSourceEditor(editorViews_.Page);
  // The ribbon asks for the panels' visibility each time instead of keeping a copy, so it follows
  // changes made by the F4 and F5 shortcuts.
  Ribbon->ComponentsPanelShown = [this] { return editorStrips_.pcomposants && editorStrips_.pcomposants->isVisible(); };
  Ribbon->NotesPanelShown = [this] { return editorStrips_.pNotes && editorStrips_.pNotes->isVisible(); };
  // The topic on show is saved before every tab change, but only while a project is open.
  Ribbon->BeforeTabChange = [this] {
    if (ProjectIsOpen) ::SaveCurrentTopic();
  };
  // The timer only looks every 30 seconds; whether a point is actually due is decided in
  // Timer1Timer from Settings.RestoreMinutes.
  Timer1->setInterval(kRestoreCheckMs);
  QObject::connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  Timer1->start();
}

bool TMainForm::AskVersion(std::string& major, std::string& minor, std::string& build) {
  // A RunVersionDialog hook, when one is set, answers in place of the version dialog; either way
  // the three strings are passed on by reference.
  if (RunVersionDialog) return RunVersionDialog(major, minor, build);
  return AskVersionNumbers(this, major, minor, build);
}

void TMainForm::RefreshRibbon() {
  if (Ribbon) Ribbon->RefreshPage();
}

void TMainForm::RefreshRibbonLanguages(const std::string& languages) {
  // Needs both the ribbon and a project, since the project's first language is sent along with the
  // list.
  if (Ribbon && Project) Ribbon->UpdateProjectLanguages(Project->GetFirstLanguage(), languages);
}

void TMainForm::AddRibbonProjectPages() {
  if (Ribbon) Ribbon->AddProjectTabs();
}

void TMainForm::RemoveRibbonProjectPages() {
  if (Ribbon) Ribbon->RemoveProjectTabs();
}

// ==================================================================== publishing

void TMainForm::cmCompileClick(int outputKind) {
  // Without a project file nothing is published; a publishing error is shown as a message, and the
  // topic on show is refreshed whether publishing succeeded or not.
  if (ProjectFile.empty()) return;
  try {
    PublishProject(1, outputKind, 0);
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  RefreshCurrentTopic();
}

// ==================================================================== opening and closing

void TMainForm::sbtOuvrirClick() { OpenProject(std::string()); }

void TMainForm::CloseShownProject() {
  // Returns early only when neither the form nor the project object names a file, so a project the
  // object still holds is closed even after the form's ProjectFile was cleared.
  if (ProjectFile.empty() && !(Project && !Project->ProjectFile.empty())) return;
  try {
    // Definitions are saved and the settings store is put away (which reports its own write
    // errors) before the project object closes; an exception from any of them is shown and the
    // reset still follows.
    SaveDefinitions();
    PutAwaySettingsStore();
    if (Project) Project->CloseProject();
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  ResetViewAfterProjectClose();
  // Cleared only after ResetViewAfterProjectClose, which saves the project while this flag is
  // still set.
  ProjectIsOpen = false;
}

void TMainForm::cmdFermeClick() {
  if (ProjectFile.empty()) return;
  // The first ribbon tab is selected before closing, as OpenProject also does before it opens.
  if (Ribbon) Ribbon->SelectTab(0);
  // The store asks for the closing restore point as it closes (once).
  CloseShownProject();
  setWindowTitle("VARNEL");
  UpdateTopicCommands();
}

bool TMainForm::OpenProject(const std::string& file) {
  SetLinkMode(false);
  if (Ribbon) Ribbon->SelectTab(0);
  std::string chosen;
  int result = 1;
  std::string title;
  // An existing file is opened directly, with the title made from its name ("/p/Manuel.tbx" gives
  // "MANUEL"); an empty or missing name brings up the project chooser instead, with result kept at
  // 1 for the direct case.
  if (!file.empty() && FileExists(file)) {
    chosen = file;
    title = AnsiUpperCase(ChangeFileExt(ExtractFileName(file), ""));
  } else {
    TDlgOuvre dialog(this);
    dialog.OnNewProject = [this] { cmdNouveauClick(); };
    dialog.OnConnectProject = [this] { recupProjClick(); };
    dialog.FillShownProjects(file);
    result = dialog.exec();
    title = dialog.CurrentTitle();
    // Only results 1 and 5 with a title pick a file; any other result leaves chosen empty and the
    // method returns false, the only case in which it does.
    if ((result == 1 || result == 5) && !title.empty()) chosen = ProjectFileOfTitle(title);
  }
  if (chosen.empty()) {
    UpdateTopicCommands();
    return false;
  }
  // A file that cannot be opened leaves the shown project open and nothing
  // written; a restore ("Restaurer ...") is what a damaged project needs.
  if (result != 5 && !ProjectFileOpenable(chosen, title)) {
    UpdateTopicCommands();
    return true;
  }
  // The tree is disabled from the close until the open or restore is over, so clicks in it are not
  // taken meanwhile.
  CloseShownProject();
  tree_.IndexRubrique->setEnabled(false);
  if (result == 5) {
    RestoreProjectFromPoint(chosen);
  } else if (FileExists(chosen) && OpenProjectFile(chosen)) {
    LoadDefinitions();
    ShowSelectedTopic();
  } else if (!ProjectIsOpen) {
    AskUser(Format(MsgDoesNotExistFmt(), title), mtError, mbOK);
  }
  tree_.IndexRubrique->setEnabled(true);
  UpdateTopicCommands();
  return true;
}

// ==================================================================== new project

void TMainForm::cmdNouveauClick() {
  // The project name before the choice tells afterwards whether a new project came in; the editor
  // is kept from being made until the choice is over.
  const std::string before = Project ? Project->GetProjectName() : std::string();
  if (Project) Project->EditorAllowed = false;
  int choice = 0;
  try {
    std::string model;
    choice = ChooseProjectStart(model);
    // Choice 1 closes the shown project and runs the new-project wizard, 2 extracts a model
    // archive and records its folder, 3 imports a WinHelp project and 4 runs command 9.
    switch (choice) {
      case 1:
        CloseShownProject();
        NewProjectWizard();
        break;
      case 2:
        if (FileExists(model) && ExtractModelArchive(model) && Project) {
          const std::string folder = ExtractFilePath(model);
          Project->SetProjectVariable("_MODELE_", folder);
          Project->ModelFolder = folder;
          const std::string page = folder + "info/index.htm";
          // The model's help page is shown only when its folder holds info/index.htm; otherwise
          // ShowModelHelp gets an empty name.
          ShowModelHelp(FileExists(page) ? page : std::string());
        }
        break;
      case 3: ImportWinHelpProject(); break;
      case 4:
        if (Commands) Commands->Execute(9, std::string());
        break;
      default: break;
    }
    const std::string after = Project ? Project->GetProjectName() : std::string();
    // Only a project whose name is not empty and differs from the one before counts as new; it
    // gets version 1.0.0 for itself and for every topic.
    if (Project && !after.empty() && after != before) {
      if (choice == 1) {
        // A new blank project starts with the work folder's default style sheet.
        const std::string sheet = ChangeFileExt(Project->ProjectFile, ".css");
        // The first of the two sources that exists and copies wins; the sheet is named after the
        // project file with a .css extension.
        for (const std::string& source : {WorkFolder() + "defaut.css", WorkFolder() + "SYSTEM.VRN/CSS/defaut.css"}) {
          if (FileExists(source) && CopyFileForced(source, sheet)) break;
        }
        // The sheet is recorded as c0, for screen media, only when the project configuration names
        // no c0 yet, so a sheet set by the wizard is kept.
        if (TIniFile32* cfg = ProjectCfgIni(); cfg != nullptr && cfg->ReadString("CSS", "c0", "").empty()) {
          cfg->WriteString("CSS", "c0", ExtractFileName(sheet));
          cfg->WriteString("CSS.media", ExtractFileName(sheet), "screen");
        }
      }
      Project->SetProjectVersion("1.0.0");
      TOutline& outline = Outline();
      for (int line = 2; line <= outline.ItemCount(); ++line) SetTopicVersion(outline.Items(line)->Text(), "1.0.0");
    }
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  // Whatever was chosen, the first page is shown and the editor is allowed again; it is made and
  // filled only when the project has a file.
  editorViews_.Flatpage->setCurrentIndex(0);
  if (Project) {
    Project->EditorAllowed = true;
    if (!Project->ProjectFile.empty()) {
      Project->CreateEditor();
      Project->PushSourceToEditor();
    }
  }
  UpdateTopicCommands();
}

// ==================================================================== deleting projects

void TMainForm::cmdKillProjetClick() {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  TStringList names;
  ReadRegisteredProjects(*ini, names);
  // With no registered project the dialog is not shown at all.
  if (names.Count() == 0) return;
  TDlgOuvre dialog(this);
  dialog.SetChooserLook();
  dialog.SetDeleteLook();
  dialog.FillList(names, names[0]);
  const int result = dialog.exec();
  // Result 1 deletes the selected names; result 4 compacts the register instead.
  if (result == 1) {
    TStringList remaining;
    // remaining starts as every name in the list; each DeleteProject call removes the name it
    // deleted from it.
    for (int i = 0; i < dialog.listesujet->count(); ++i) remaining.Add(QStringToAnsi(dialog.listesujet->item(i)->text()));
    std::vector<std::string> selected;
    for (int i = 0; i < dialog.listesujet->count(); ++i)
      if (dialog.listesujet->item(i)->isSelected()) selected.push_back(QStringToAnsi(dialog.listesujet->item(i)->text()));
    for (const std::string& name : selected) DeleteProject(name, remaining);
    UpdateTopicCommands();
  } else if (result == 4) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The compaction keeps a name only when a project file is found for it and that file exists;
    // the wait cursor covers the whole pass.
    CompactProjectRegister(*ini, names, [](const std::string& name) {
      const std::string file = GetProjectFilePath(name);
      return !file.empty() && FileExists(file);
    });
    QApplication::restoreOverrideCursor();
    // The project count is read back from the register after it changed.
    KnownProjectCount = ini->ReadInteger("Projets", "Nombre de Projets", 0);
    ForgetProjectPaths();
  }
}

// Returns false when there is no settings file, no name, the project is protected or the user
// declines the deletion; true once the project is unregistered, even if its files could not all be
// removed.
bool TMainForm::DeleteProject(const std::string& name, TStringList& remaining) {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr || name.empty()) return false;
  const std::string folder = RegisteredProjectFolder(*ini, name, WorkFolder());
  if (ReadProtectionFlag(name)) {
    AskUser(MsgProjectProtectedNoDelete(), mtInformation, mbOK);
    return false;
  }
  if (AskUser(Format(MsgConfirmProjectWipe(), folder + name), mtConfirmation, mbYes | mbNo) != mrYes) return false;
  const std::string file = folder + name + ".tbx";
  // Command 8 is run with the project file only when the user answers Yes and commands exist.
  if (AskUser(MsgArchiveBeforeDelete(), mtConfirmation, mbYes | mbNo) == mrYes && Commands) Commands->Execute(8, file);
  // Compared through ComparableFile, so that the ".tbx" built here matches a shown project whose
  // file is named ".TBX" or carries doubled separators.
  if (!ProjectFile.empty() && ComparableFile(ProjectFile) == ComparableFile(file)) {
    CloseShownProject();
    setWindowTitle("VARNEL");
    // The settings no longer name the deleted project as the open project or open topic.
    ini->WriteString("CONFIG", "Projet ouvert", "");
    ini->WriteString("CONFIG", "Rubrique Ouverte", "");
    ProjectFile.clear();
  }
  UnregisterProject(*ini, name);
  KnownProjectCount = ini->ReadInteger("Projets", "Nombre de Projets", 0);
  const int index = remaining.IndexOf(name);
  if (index >= 0) remaining.Delete(index);
  // The register may name any folder: only this project's own folder is emptied.
  if (ExcludeTrailingPathDelimiter(folder).size() > 3 && DeleteProjectFiles(folder, name) < 0 && DirectoryExists(folder))
    AskUser(MsgNotProjectFolder(), mtInformation, mbOK);
  ForgetProjectPaths();
  return true;
}

// ==================================================================== recovering a project

void TMainForm::recupProjClick() {
  // A ChooseOpenFile hook, when set, replaces the file dialog; an empty answer means cancelled.
  const std::string file =
      ChooseOpenFile ? ChooseOpenFile(MsgRecoverProject(), MsgProjectFilter())
                     : QStringToAnsi(QFileDialog::getOpenFileName(this, AnsiToQString(MsgRecoverProject()), QString(),
                                                                  AnsiToQString(MsgProjectFilter())));
  if (file.empty()) return;
  // Judged before the shown project is closed and the file registered: a
  // file that is no project stays out of the register.
  if (!ProjectFileOpenable(file, file)) return;
  // The shown project is closed before registering, so a failed registration leaves no project
  // open.
  CloseShownProject();
  const std::string name = AnsiUpperCase(ChangeFileExt(ExtractFileName(file), ""));
  // The registered name is the file name without folder or extension, upper-cased; registration
  // errors are shown through AskUser and stop the recovery.
  if (!RegisterProject(ExtractFilePath(file), name, [this](const std::string& text) { AskUser(text, mtError, mbOK); }))
    return;
  KnownProjectCount = GetAppIni() != nullptr ? GetAppIni()->ReadInteger("Projets", "Nombre de Projets", 0) : 0;
  ForgetProjectPaths();
  if (OpenProjectFile(file)) {
    LoadDefinitions();
    ShowSelectedTopic();
  }
  UpdateTopicCommands();
}

// ==================================================================== backups

void TMainForm::cmdRestaureBackupClick() {
  // The backup dialog lists, restores and deletes numbered backups; it is not built yet.
  ShowCommandUnavailable();
  // The command states are refreshed as after any project command.
  UpdateTopicCommands();
}

// ==================================================================== restore points

void TMainForm::saverestauClick() {
  // Without an open project no restore point is made.
  if (ProjectFile.empty()) return;
  TkaskF1* help = HelpTopics();
  if (help != nullptr) help->PushTopic(kRestoreHelpPage);
  struct TPop {
    TkaskF1* help;
    // Pops the help page pushed above on every way out of the method, the cancel and the error
    // paths included.
    ~TPop() {
      if (help != nullptr) help->PopTopic();
    }
  } pop{help};
  std::string title;
  const bool confirmed = AskRestorePointTitle ? AskRestorePointTitle(title)
                                              : InputTextDialog(this, MsgCreateRestorePoint(), MsgTitle(), kRestoreHelpPage, 200, title);
  if (!confirmed) return;
  std::string plain;
  // Every '!' typed is dropped and exactly one is added at the end: "V2!beta" becomes "V2beta!".
  for (const char c : title)
    if (c != '!') plain += c;
  std::string error;
  ::SaveCurrentTopic();
  // The topic on show is saved first so the point holds its latest text; an empty result means
  // failure, with error filled in.
  if (CreateRestorePoint(ProjectFile, plain + "!", true, &error).empty()) {
    AskUser(error, mtError, mbOK);
    return;
  }
  // A point made by hand restarts the period of timed points, so the next one counts from here.
  if (Settings.RestoreMinutes > 0) RestorePeriodStart = GetTickCount();
}

void TMainForm::Restaurerleprojet1Click() {
  if (ProjectFile.empty()) return;
  std::string point;
  // The restore point is chosen among those of the open project's folder.
  if (ChooseRestorePoint(this, ProjectFolder, point, AskUser)) RestoreOpenProjectFromPoint(point);
}

void TMainForm::RestoreOpenProjectFromPoint(const std::string& point) {
  if (ProjectFile.empty() || point.empty()) return;
  // Copied before closing: cmdFermeClick ends with the form's project file and folder cleared.
  const std::string file = ProjectFile;
  const std::string folder = ProjectFolder;
  TIniFile32* ini = GetAppIni();
  const std::string saved = ini != nullptr ? ini->ReadString("CONFIG", "OnCloseBackup", "1") : "1";
  // The close before a restore runs with OnCloseBackup at "0", and the saved value (by default
  // "1") is put back right after it.
  if (ini != nullptr) ini->WriteString("CONFIG", "OnCloseBackup", "0");
  cmdFermeClick();
  if (ini != nullptr) ini->WriteString("CONFIG", "OnCloseBackup", saved);
  try {
    // Restored whole or not at all: on failure the project is as it was.
    RestoreProject(file, folder + "RESTAURATION.VRN/" + point + ".rst");
    // Reached only when RestoreProject did not throw, so the .rix and .rub files are deleted only
    // after a restore that went through.
    DeleteFile(ChangeFileExt(file, ".rix"));
    DeleteFile(ChangeFileExt(file, ".rub"));
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  // The project is opened again whether the restore succeeded or not.
  OpenProject(file);
}

void TMainForm::RestoreFromRestorePoint(const std::string& name) { RestoreOpenProjectFromPoint(name); }

// Restores a project that is not open (the chooser's result 5), from a point found in its own
// folder.
void TMainForm::RestoreProjectFromPoint(const std::string& projectFile) {
  std::string point;
  if (!ChooseRestorePoint(this, ExtractFilePath(projectFile), point, AskUser)) return;
  try {
    RestoreProject(projectFile, ExtractFilePath(projectFile) + "RESTAURATION.VRN/" + point + ".rst");
    DeleteFile(ChangeFileExt(projectFile, ".rix"));
    DeleteFile(ChangeFileExt(projectFile, ".rub"));
  } catch (const std::exception& e) {
    AskUser(e.what(), mtError, mbOK);
  }
  // The project is opened only when its file exists after the restore.
  if (FileExists(projectFile)) OpenProject(projectFile);
}

// The overload below takes the clock value as an argument; this one feeds it GetTickCount.
void TMainForm::Timer1Timer() { Timer1Timer(GetTickCount()); }

void TMainForm::Timer1Timer(std::uint64_t now) {
  const int minutes = Settings.RestoreMinutes;
  if (minutes <= 0 || ProjectFolder.empty() || ProjectFile.empty()) return;
  // Due once more than RestoreMinutes minutes have passed since RestorePeriodStart: with 10
  // minutes, the first 30-second check after 600000 ms makes the point.
  if (now - RestorePeriodStart <= static_cast<std::uint64_t>(minutes) * 60000u) return;
  MakeRestorePoint(ProjectFile, MsgAutomaticPoint());
  // The period restarts at the time of this check, not at the due time.
  RestorePeriodStart = now;
}

// ==================================================================== importing topics

void TMainForm::imp_topicClick() {
  // Needs an open project; the topic on show is saved before either import dialog runs.
  if (ProjectFile.empty()) return;
  const TIdlePause idlePause;
  ::SaveCurrentTopic();
  // Yes imports from a CSV file; No opens the other topic import dialog.
  if (AskUser(MsgImportFromCsv(), mtConfirmation, mbYes | mbNo) == mrYes)
    ImportCsvDialog(nullptr);
  else
    ImportTopicsDialog(nullptr);
  // The tree is rebuilt only when the outline changed since it was last drawn; the selected entry
  // is then expanded.
  if (Outline().ChangeCount() != drawnOutlineChanges_) RebuildTree();
  if (QTreeWidgetItem* item = TreeItemAt(SelectedEntry())) item->setExpanded(true);
}
