// The main window's commands as the ribbon's pages reach them, by the name of
// their handler. A command whose dialog is not built yet says so.
#include "mainwindow/main_ribbon_commands.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <map>

#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/ribbon/project_page.h"
#include "platform/scintilla/qscintilla.h"
#include "platform/vcl/dialogs.h"
#include "project/containers/project_archive.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_store.h"
#include "services/dialogs/input_dialog.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/context_numbers.h"
#include "tools/archives/archive_dialogs.h"

#include <QTabWidget>

namespace {

// A French spelling dictionary of the system's Hunspell folder.
bool FrenchDictionaryInstalled() {
  // Looks for "fr_FR.dic" and then "fr.dic" in the system Hunspell folder; either one is enough.
  for (const char* name : {"fr_FR", "fr"})
    if (FileExists(std::string("/usr/share/hunspell/") + name + ".dic")) return true;
  return false;
}

// Maps each ribbon command name to a handler that takes the page's text argument. Run looks
// commands up in this table, and Context gives the pages the window's current state.
class TMainRibbonCommands : public TRibbonCommands {
 public:
  explicit TMainRibbonCommands(TMainForm& form) : form_(form) {
    TMainForm* f = &form_;
    // Wraps a project action so that it runs only when a project object exists. The command's
    // argument is ignored.
    const auto project = [f](const std::function<void(TkaskVrProject&)>& run) {
      return [f, run](const std::string&) {
        if (f->Project) run(*f->Project);
      };
    };
    commands_ = {
        {"cmdNouveauClick", [f](const std::string&) { f->cmdNouveauClick(); }},
        {"sbtOuvrirClick", [f](const std::string&) { f->sbtOuvrirClick(); }},
        {"cmdKillProjetClick", [f](const std::string&) { f->cmdKillProjetClick(); }},
        {"MoveProject", project([](TkaskVrProject& p) { p.MoveProject(); })},
        {"ExecuteProjectOptions",
         [f](const std::string& page) { f->ExecuteProjectOptions(StrToIntDef(page, 0)); }},
        {"EditProjectVersion", project([](TkaskVrProject& p) { p.EditProjectVersion(); })},
        {"ArchiverClick",
         [f](const std::string&) {
           // The archiver opens only for a project that has a file.
           if (f->Project && !f->Project->ProjectFile.empty()) ExecuteArchiver(f, f->Project->ProjectFile);
         }},
        {"saverestauClick", [f](const std::string&) { f->saverestauClick(); }},
        {"Restaurerleprojet1Click", [f](const std::string&) { f->Restaurerleprojet1Click(); }},
        {"CancelInPlaceEdit",
         [f](const std::string&) {
           if (f->TreePanel().InPlaceEdit == nullptr) return;
           // The in-place editor is enabled again. A visible rename is ended with false.
           f->TreePanel().InPlaceEdit->setEnabled(true);
           if (f->TreePanel().InPlaceEdit->isVisible()) f->EndInPlaceRename(false);
         }},
        {"ReadTranslationAppId",
         [f](const std::string&) {
           // Without a settings file the translator key is left as it was.
           if (TIniFile32* ini = GetAppIni()) f->Settings.TranslatorKey = ini->ReadString("Web Options", "BING", "");
         }},
        {"ShowTocTranslationDialog", project([](TkaskVrProject& p) { p.ShowTocTranslationDialog(); })},
        {"RefreshLanguageCombo", project([](TkaskVrProject& p) { p.RefreshLanguageCombo(); })},
        {"SetCurrentLanguage", [f](const std::string& language) {
           if (f->Project) f->Project->SetCurrentLanguage(language);
         }},
        {"SaveCurrentTopic", [](const std::string&) { ::SaveCurrentTopic(); }},
        {"LoadCurrentTopic", [](const std::string&) { ::LoadCurrentTopic(); }},
        {"FillKeywordTree", [f](const std::string&) { f->RefreshKeywordViews(); }},
        {"cmdAjouterChapitreClick", [f](const std::string&) { f->cmdAjouterChapitreClick(); }},
        {"sbtPageClick", [f](const std::string&) { f->sbtPageClick(); }},
        {"cmdSPageClick", [f](const std::string&) { f->cmdSPageClick(); }},
        {"imp_topicClick", [f](const std::string&) { f->imp_topicClick(); }},
        {"sbtModifClick", [f](const std::string&) { f->sbtModifClick(); }},
        {"ExcludeTopicClick", [f](const std::string&) { f->ExcludeTopicClick(); }},
        {"ShowComponentsPanel",
         [f](const std::string& on) {
           // Only the argument "1" shows the strip; any other value hides it. The notes strip
           // below follows the same rule.
           f->EditorStrips().ShowComponentsStrip(on == "1");
         }},
        {"ShowNotesPanel",
         [f](const std::string& on) {
           f->EditorStrips().ShowNotesStrip(on == "1");
         }},
        {"RunEditorSpellCheck", project([](TkaskVrProject& p) { p.RunEditorSpellCheck(); })},
    };
  }

  TRibbonPageContext Context() override {
    // A fresh snapshot is built on each call. Every project-dependent flag is false when no
    // project file is open, and the topic flags also need a current topic.
    TRibbonPageContext c;
    TkaskVrProject* project = form_.Project.get();
    c.ProjectOpen = project != nullptr && !project->ProjectFile.empty();
    c.HasCurrentTopic = c.ProjectOpen && !project->CurrentTopic.empty();
    // A deleted chain head above 0 means there is a deleted topic to recover.
    c.CanRecoverTopic = c.ProjectOpen && GetDeletedChainHead() > 0;
    if (form_.EditorViews().Page != nullptr) {
      c.SourceReadOnly = form_.EditorViews().Page->isReadOnly();
      c.SourceHasSelection = form_.EditorViews().Page->hasSelectedText();
    }
    // The dictionary files are looked for on disk on each call.
    c.SpellCheckAvailable = FrenchDictionaryInstalled();
    c.EditorPageActive = c.ProjectOpen && form_.IsEditorPageActive();
    c.ComponentsShown = form_.EditorStrips().pcomposants != nullptr && form_.EditorStrips().pcomposants->isVisible();
    c.NotesShown = form_.EditorStrips().pNotes != nullptr && form_.EditorStrips().pNotes->isVisible();
    // Without a navigation control, the tab reported is 0.
    c.NavigationTab = form_.GlobalView().FlatNav != nullptr ? form_.GlobalView().FlatNav->currentIndex() : 0;
    if (c.ProjectOpen) {
      c.SelectedLine = form_.SelectedEntry();
      if (c.HasCurrentTopic) c.ContextNumber = ReadTopicMapId(project->CurrentTopic);
      c.CurrentLanguage = project->GetCurrentLanguage();
    }
    return c;
  }

  void Run(const std::string& command, const std::string& argument) override {
    if (const auto found = commands_.find(command); found != commands_.end()) {
      found->second(argument);
      return;
    }
    // A name not in the table shows the "command unavailable" notice instead.
    ShowCommandUnavailable();
  }

  void SetNavigationTab(int tab) override {
    if (form_.GlobalView().FlatNav != nullptr) form_.GlobalView().FlatNav->setCurrentIndex(tab);
  }
  bool IsContextNumberFree(int number) override {
    // With no project object, no number counts as free.
    return form_.Project != nullptr && IsMapIdFree(form_.Project->CurrentTopic, number);
  }
  void SetContextNumber(int number) override {
    if (form_.Project != nullptr) SetTopicMapId(form_.Project->CurrentTopic, number);
  }

  bool AskText(const std::string& caption, const std::string& prompt, int maxLength, std::string& text) override {
    // The dialog starts with empty text, and its result tells whether the user confirmed.
    return InputTextDialog(&form_, caption, prompt, std::string(), maxLength, text);
  }
  bool Confirm(const std::string& text) override {
    return AskAuthor(text, mtConfirmation, mbYesNo) == mrYes;
  }
  void ShowError(const std::string& text) override { AskAuthor(text, mtError, mbOK); }
  bool AskModelName(std::string& category, std::string& name) override {
    return ::AskModelName(WorkFolder(), category, name);
  }
  std::string WorkFolder() override { return ::WorkFolder(); }
  void ShowBusy(const std::string& text) override {
    // Each ShowBusy pushes a wait cursor onto Qt's cursor stack, so it must be paired with
    // HideBusy. Processing events lets the message box paint before the long work starts.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VrMessageBox().ShowPersistent(text);
    QApplication::processEvents();
  }
  void HideBusy() override {
    VrMessageBox().HideBox();
    QApplication::restoreOverrideCursor();
  }
  bool WriteModel(const std::string& archive) override {
    // Without a project object, nothing is written and false is returned.
    return form_.Project != nullptr && WriteModelArchive(form_.Project->ProjectFile, archive);
  }

 private:
  TMainForm& form_;
  std::map<std::string, std::function<void(const std::string&)>> commands_;
};

}  // namespace

// The ribbon receives its command object as the TRibbonCommands interface and uses it only while
// the form exists, since the object keeps a reference to the form.
std::unique_ptr<TRibbonCommands> MakeMainRibbonCommands(TMainForm& form) {
  return std::make_unique<TMainRibbonCommands>(form);
}
