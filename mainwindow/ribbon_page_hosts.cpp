/*
 * Connects the insert and publish ribbon pages to the main window and the open project. Both host
 * classes implement their page's interface and privately inherit one command router, which maps
 * command strings to main-window actions and reports every other command as unavailable. Most host
 * methods look up the project with VrProject() on each call. When no project is open they return
 * an empty value or do nothing. A profile adapter wraps the project for the profile dialog,
 * converting between TStringList and vectors. InstallInsertAndPublishPages makes one host of each
 * kind, and every page built by a factory talks to that same host.
 */
#include "mainwindow/ribbon_page_hosts.h"

#include <QDesktopServices>
#include <QListWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include "platform/scintilla/qscintilla.h"
#include <map>
#include <memory>

#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/ribbon/insert_page.h"
#include "mainwindow/ribbon/profile_dialog.h"
#include "mainwindow/ribbon/publish_page.h"
#include "mainwindow/ribbon/ribbon.h"
#include "editor/dialogs/fast_table.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/table_dialog.h"
#include "platform/vcl/classes.h"
#include "project/object/vr_project.h"
#include "project/store/project_file.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "services/toolbox/script_paths.h"

namespace {

// Copies the list in order and drops empty entries, so "a", "", "b" becomes "a", "b".
std::vector<std::string> ToVector(const TStringList& list) {
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i)
    if (!list[i].empty()) out.push_back(list[i]);
  return out;
}

// The main window's commands the pages reach by name.
// Stand-in: only the project options dialog and the list command exist;
// every other command (FTP, ZIP, report, RTF explorer, browser test, palette
// manager, component and template editors, copy between projects, database,
// footnotes, fields, head/body and HTML zones, rollovers) tells
// the author it is not available yet.
class TMainPageCommands {
 public:
  // Only a reference is kept, so the form must outlive this object and every host built on it.
  explicit TMainPageCommands(TMainForm& form) : form_(form) {}
  // Matching is on the whole string, so "ExecuteProjectOptions(8)" or any other text reaches the
  // unavailable notice at the end.
  void Run(const std::string& command) {
    if (command == "ExecuteProjectOptions(7)") {
      form_.ExecuteProjectOptions(7);
      return;
    }
    if (command == "assListeClick") {
      MakeList();
      return;
    }
    if (command == "tfXPButton5Click") {
      QuickTable();
      return;
    }
    ShowCommandUnavailable();
  }
  // The quick table in the source view: "Avancée..." opens the table form,
  // whose table replaces the selection.
  // Stand-in: a size chosen in the grid itself makes no table yet; the author
  // is told.
  void QuickTable() {
    QsciScintilla* page = form_.EditorViews().Page;
    // The grid is offered only when the edition tabs exist, their second tab (index 1) is current,
    // and a source editor exists; otherwise the author gets the unavailable notice.
    const bool source = form_.EditorViews().TabEdition != nullptr &&
                        form_.EditorViews().TabEdition->currentIndex() == 1 && page != nullptr;
    if (!source) {
      ShowCommandUnavailable();
      return;
    }
    TFastTable quick(&form_);
    const int answer = quick.exec();
    // Result 4 builds a table through NewTableObject, and an empty markup leaves the selection
    // untouched; result 1 gets the unavailable notice, and any other result does nothing.
    if (answer == 4) {
      std::string markup;
      NewTableObject(&form_, markup);
      if (!markup.empty()) page->replaceSelectedText(AnsiToQString(markup));
    } else if (answer == 1) {
      ShowCommandUnavailable();
    }
  }
  // The lines selected in the source editor become a new list that replaces
  // them; without a selection the last list is edited (command 21, 9997).
  void MakeList() {
    // Without a source editor the selection counts as empty, so the branch below runs.
    const std::string lines =
        form_.EditorViews().Page != nullptr ? QStringToAnsi(form_.EditorViews().Page->selectedText()) : std::string();
    if (lines.empty()) {
      // When Commands is unset, an empty selection does nothing at all.
      if (form_.Commands) form_.Commands->Execute(21, "9997");
      return;
    }
    // The selected text goes to SaveLinesAsList with the "ul" kind, and the markup it returns is
    // written back over the same selection.
    form_.EditorViews().Page->replaceSelectedText(AnsiToQString(SaveLinesAsList("", "", "ul", lines)));
  }
  void ShowError(const std::string& text) {
    // When AskUser is unset, the error is dropped without being shown.
    if (form_.AskUser) form_.AskUser(text, mtError, mbOK);
  }

 protected:
  // Protected so the host classes can reach the form directly.
  TMainForm& form_;
};

// Adapts the project to the profile dialog's interface; it holds a reference, so it must not
// outlive the project.
class TProjectProfiles : public TProfileProject {
 public:
  explicit TProjectProfiles(TkaskVrProject& project) : project_(project) {}
  std::vector<std::string> ProfileNames() override {
    TStringList names;
    project_.GetProfileNames(&names);
    // Going through ToVector means empty profile names never reach the dialog.
    return ToVector(names);
  }
  void SetProfileNames(const std::vector<std::string>& names) override {
    TStringList list;
    for (const std::string& n : names) list.Add(n);
    project_.SetProfileNames(&list);
  }
  std::string LoadProfile(const std::string& name) override { return project_.LoadProfile(name); }
  void SaveProfile(const std::string& name, const std::string& text) override { project_.SaveProfile(name, text); }
  std::string ThemeNames() override { return project_.GetThemeNames(); }
  // Appends to the caller's vectors without clearing them first, so they should be empty on entry.
  void RestorePoints(std::vector<std::string>& comments, std::vector<std::string>& names) override {
    TStringList c, n;
    project_.ListRestorePoints(std::string(), &c, &n);
    for (int i = 0; i < c.Count(); ++i) comments.push_back(c[i]);
    for (int i = 0; i < n.Count(); ++i) names.push_back(n[i]);
  }
  std::string PublicationName() override { return project_.GetPublicationName(); }
  std::string ProjectVersion() override { return project_.GetProjectVersion(); }
  std::string Conditions() override { return ProjectData().Conditions; }
  std::string Title() override { return ProjectData().Title; }
  std::string ProjectSection() override { return project_.GetProjectName(); }
  TIniFile32& AppIni() override { return *GetAppIni(); }
  void EditPublishOptions() override { PublishProject(1, 777, 0); }

 private:
  TkaskVrProject& project_;
};

// Host of the publish page. Run and ShowError forward to the private router, so the page and the
// router share one implementation.
class TMainPublishHost : public TPublishPageHost, private TMainPageCommands {
 public:
  explicit TMainPublishHost(TMainForm& form) : TMainPageCommands(form) {}
  void Run(const std::string& command) override { TMainPageCommands::Run(command); }
  void ShowError(const std::string& text) override { TMainPageCommands::ShowError(text); }
  std::vector<std::string> ProfileNames() override {
    TkaskVrProject* project = VrProject();
    // A temporary adapter is made per call, so no project reference is kept between calls.
    return project != nullptr ? TProjectProfiles(*project).ProfileNames() : std::vector<std::string>();
  }
  void ActivateProfile(const std::string& name) override {
    if (TkaskVrProject* project = VrProject()) project->ActivateProfile(name);
  }
  // The global qualifier calls the free PublishProject rather than this override, which would
  // otherwise call itself.
  void PublishProject(int output) override { ::PublishProject(1, output, 0); }
  void BeforePublication() override {
    if (TkaskVrProject* project = VrProject()) project->SetPreviewProcess(-1);
  }
  // After publishing, the current topic is refreshed, the output state is set to RTF on and Word
  // off, and the title strip is hidden only when it exists.
  void AfterPublication() override {
    form_.RefreshCurrentTopic();
    PublishState().OutputRtf = true;
    PublishState().OutputWord = false;
    if (form_.TopicBar().RoundedTopic != nullptr) form_.HideTopicTitleStrip();
  }
  std::string ProjectFolder() override {
    TkaskVrProject* project = VrProject();
    return project != nullptr ? project->ProjectFolder : std::string();
  }
  std::string LanguageCode() override {
    TkaskVrProject* project = VrProject();
    return project != nullptr ? project->GetLanguageCode() : std::string();
  }
  // False only when HLP16 exists and HLP32 does not: with neither folder or with both the result
  // is true.
  bool WinHelp32() override { return !DirectoryExists(ProjectFolder() + "HLP16") || DirectoryExists(ProjectFolder() + "HLP32"); }
  void OpenFolder(const std::string& path) override {
    if (!DirectoryExists(path)) {
      // A missing folder is reported with its path on a second line and is not opened.
      ShowError(std::string(MsgOutputFolderMissing()) + "\n" + path);
      return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(AnsiToQString(path)));
  }
  // The kind is stored as the view button's tag, and the button's click handler then chooses by
  // that tag: 1 opens the web output, 3 the PDF, 0 only shows a message, and values outside 0 to 4
  // do nothing.
  void ViewOutput(int kind) override {
    SetTag(form_.RibbonHost().sbtViewHelp, kind);
    form_.sbtViewHelpClick();
  }
  bool DebugMode() override {
    TkaskVrProject* project = VrProject();
    return project != nullptr && project->DebugMode;
  }
  // Stand-in: there is no compile-log view to close when debugging ends.
  void SetDebugMode(bool on) override {
    if (TkaskVrProject* project = VrProject()) project->DebugMode = on;
  }
  void ManageProfiles() override {
    // The adapter lives on the stack only for the length of the dialog call.
    if (TkaskVrProject* project = VrProject()) {
      TProjectProfiles profiles(*project);
      ::ManageProfiles(profiles, &form_);
    }
  }
};

// Host of the insert page; like the publish host, it reads the project afresh on each call, so it
// works whether or not a project is open.
class TMainInsertHost : public TInsertPageHost, private TMainPageCommands {
 public:
  explicit TMainInsertHost(TMainForm& form) : TMainPageCommands(form) {}
  void Run(const std::string& command) override { TMainPageCommands::Run(command); }
  void ShowError(const std::string& text) override { TMainPageCommands::ShowError(text); }
  bool SourceMode() override {
    // Source mode means the edition tabs exist and their second tab is current.
    return form_.EditorViews().TabEdition != nullptr && form_.EditorViews().TabEdition->currentIndex() == 1;
  }
  void Execute21(const std::string& argument) override {
    // With Commands unset the command is dropped.
    if (form_.Commands) form_.Commands->Execute(21, argument);
  }
  // The component that command 21 with kind 152 inserts.
  void SetComponentReference(const std::string& reference) override { form_.ComponentReference = reference; }
  void InsertEditorObject(const std::string& kind, const std::string& parameters) override {
    // A kind the visual editor has no command for changes nothing.
    if (TkaskVrProject* project = VrProject()) project->InsertEditorObject(kind, parameters);
  }
  void InsertMarkupInEditor(const std::string& markup) override {
    if (TkaskVrProject* project = VrProject()) project->InsertMarkupInEditor(markup);
  }
  std::string SelectedText() override {
    // Without a source editor, the selection reads as empty and a replacement is silently dropped.
    return form_.EditorViews().Page != nullptr ? QStringToAnsi(form_.EditorViews().Page->selectedText())
                                               : std::string();
  }
  void ReplaceSelection(const std::string& text) override {
    if (form_.EditorViews().Page != nullptr) form_.EditorViews().Page->replaceSelectedText(AnsiToQString(text));
  }
  std::string ComponentLabel(const std::string& name) override {
    TkaskVrProject* project = VrProject();
    // Without a project, the name itself serves as its label.
    return project != nullptr ? project->GetComponentLabel(name) : name;
  }
  std::vector<std::string> SharedContents() override {
    std::vector<std::string> names;
    // Names come in list order from the global view's shared-content list; a missing widget or
    // empty list gives none.
    if (form_.GlobalView().partage != nullptr)
      for (int i = 0; i < form_.GlobalView().partage->count(); ++i)
        names.push_back(QStringToAnsi(form_.GlobalView().partage->item(i)->text()));
    return names;
  }
  std::string SystemFolder() override {
    TkaskVrProject* project = VrProject();
    // Empty when no project is open.
    return project != nullptr ? project->WorkFolder() + "SYSTEM.VRN/" : std::string();
  }
  std::string ProjectFolder() override {
    TkaskVrProject* project = VrProject();
    return project != nullptr ? project->ProjectFolder : std::string();
  }
  std::string ProjectName() override {
    TkaskVrProject* project = VrProject();
    return project != nullptr ? project->GetProjectName() : std::string();
  }
  std::vector<std::string> KnownProjects() override {
    std::vector<std::string> names;
    TIniFile32* ini = GetAppIni();
    if (ini == nullptr) return names;
    // The count under "Nombre de Projets" sets which keys are read: 3 reads P0, P1 and P2, and
    // empty entries are skipped.
    const int count = ini->ReadInteger("Projets", "Nombre de Projets", 0);
    for (int i = 0; i < count; ++i)
      if (std::string n = ini->ReadString("Projets", "P" + std::to_string(i), ""); !n.empty()) names.push_back(n);
    return names;
  }
  std::string ModelHelpFolder() override {
    TkaskVrProject* project = VrProject();
    if (project == nullptr) return std::string();
    // The folder counts only if it holds info/index.htm: "m" becomes "m/" when "m/info/index.htm"
    // exists, otherwise the result is empty.
    std::string model = project->GetProjectVariable("_MODELE_");
    if (model.empty()) return model;
    model = IncludeTrailingPathDelimiter(model);
    return FileExists(model + "info/index.htm") ? model : std::string();
  }
  std::string FindScript(const std::string& name) override {
    // The parameters found with the script are discarded; if no script is found, the path keeps
    // whatever FindScriptFile leaves in it, starting from empty.
    std::string path, parameters;
    FindScriptFile(name, path, parameters);
    return path;
  }
  void OpenDocument(const std::string& path) override {
    QDesktopServices::openUrl(QUrl::fromLocalFile(AnsiToQString(path)));
  }
  // Stand-in: the program's help pages are not shipped yet.
  void ShowHelpPage(const std::string&) override { ShowCommandUnavailable(); }
  // Stand-in: the component menu is not rebuilt from the catalogue yet.
  void ComponentsChanged() override {}
};

}  // namespace

// The hosts are made once and held by shared pointers captured in the factory lambdas, so they
// live as long as the ribbon keeps those lambdas.
void InstallInsertAndPublishPages(TMainForm& form, TRibbon& ribbon) {
  auto insertHost = std::make_shared<TMainInsertHost>(form);
  auto publishHost = std::make_shared<TMainPublishHost>(form);
  ribbon.SetPageFactory(TRibbon::TabInsert, [insertHost] { return new TeInserer(*insertHost); });
  ribbon.SetPageFactory(TRibbon::TabPublish, [publishHost] { return new TePublier(*publishHost); });
}
