#include "app/composition_root.h"

#include <QFileDialog>
#include <QTabWidget>

#include "editor/visual/editor_maker.h"
#include "mainwindow/main_form_services.h"
#include "editor/dialogs/editor_bridge_dialogs.h"
#include "mainwindow/message_box_form.h"
#include "services/messages/message_table.h"
#include "project/dialogs/project_dialogs.h"
#include "project/object/project_questions.h"
#include "publish/dialogs/compile_dialog.h"
#include "publish/dialogs/compile_pdf_dialog.h"
#include "publish/dialogs/help_build_dialogs.h"
#include "publish/dialogs/include_dialogs.h"
#include "publish/dialogs/output_type_dialog.h"
#include "script/dialogs/insert_script_form.h"
#include "publish/engine/conditions.h"
#include "services/text/qtext.h"
#include "services/windows/event_pump.h"
#include "services/toolbox/script_paths.h"

#include <QGuiApplication>
#include <QScreen>

#include "topic/markup/screen_metrics.h"
#include "publish/links/jumps.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/text_renderers.h"

namespace {
// The width of the screen the program shows on.
class TPrimaryScreenMetrics : public TScreenMetrics {
 public:
  int ScreenWidth() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry().width() : TScreenMetrics::ScreenWidth();
  }
};

// Conditions read outside a publication follow the topic view on show.
class TMainWindowConditionHost : public TConditionHost {
 public:
  int ActiveViewTab() override {
    const QTabWidget* views = MainFormControls().Flatpage;
    return views != nullptr ? views->currentIndex() : TConditionHost::ActiveViewTab();
  }
};

// The open dialog for the media files that web outputs carry.
class TOpenMediaFileDialog final : public TMediaFileDialog {
 public:
  std::string AskMediaFile(const std::string& folder, const std::string& name) override {
    const QString chosen = QFileDialog::getOpenFileName(
        MainFormControls().Form, QStringLiteral("Choisir un fichier"), AnsiToQString(folder + name),
        QStringLiteral("Flash (*.swf);;Avi (*.avi);;MP3 (*.mp3);;Tous (*.*)"));
    return chosen.isEmpty() ? std::string() : QStringToAnsi(chosen);
  }
};
}  // namespace

void WireLayers() {
  WireEngine();
  // The renderers of formatted text and pictures in the code interpreter
  // (tests of the interpreter install the renderers they need themselves).
  RegisterTextAndPictureRenderers();
  // Jumps and macro links.
  RegisterLinkRenderers();
  // Tab strips, extension-DLL windows, drawn objects, buttons, bookmarks,
  // videos and boxes.
  RegisterObjectRenderers();
  // The dialogs that answer the project object's questions to the author.
  static TProjectDialogs projectDialogs;
  SetProjectQuestions(&projectDialogs);
  static TProjectServiceDialogs serviceDialogs;
  SetServiceDialogs(&serviceDialogs);
  // The open dialog for the media files that web outputs carry.
  static TOpenMediaFileDialog mediaFileDialog;
  SetMediaFileDialog(&mediaFileDialog);
  // Long work of the base and the engine keeps the window alive between its steps.
  static TEventPumpProgress eventPump;
  SetWorkProgress(&eventPump);
  static TPrimaryScreenMetrics screen;
  SetScreenMetrics(&screen);
  // The progress window of the publication runs.
  static TDialogCompileView compileView;
  SetCompileView(&compileView);
  InstallPdfProgressWindow();
  // The visual editor, in the main form's "Visuel" panel. When its page does
  // not load, the author goes back to the source with a notice.
  static TVisualEditorMaker editorMaker;
  editorMaker.Panel = [] { return MainFormControls().Visuel; };
  editorMaker.OnUnresponsive = [] {
    if (QTabWidget* tabs = MainFormControls().TabEdition) tabs->setCurrentIndex(1);
    VrMessageBox().ShowPersistent(MsgVisualEditorNotResponding());
  };
  SetEditorMaker(&editorMaker);
  // The console window, messages and main-window views of the help compilers.
  static TDialogHelpBuildView helpBuildView;
  SetHelpBuildView(&helpBuildView);
  static TMainWindowConditionHost conditionHost;
  SetConditionHost(&conditionHost);
  // The output-type dialog and the other forms of the publish command.
  static TDialogPublishCommandView publishCommandView;
  SetPublishCommandView(&publishCommandView);
  // The colouring question and script errors of included files.
  static TIncludeMessageDialogs includeDialogs;
  SetIncludeDialogs(&includeDialogs);
  // The insert-a-component dialog of the script library.
  static TDialogInsertScript insertScriptDialogs;
  SetInsertScriptDialogs(&insertScriptDialogs);
  // The web-link dialog of the topic on show.
  static TEditorBridgeDialogs bridgeDialogs;
  SetBridgeDialogs(&bridgeDialogs);
}

void UnwireLayers() {
  SetProjectQuestions(nullptr);
  SetServiceDialogs(nullptr);
  SetMediaFileDialog(nullptr);
  SetWorkProgress(nullptr);
  SetScreenMetrics(nullptr);
  SetCompileView(nullptr);
  SetPdfProgressFactory(nullptr);
  SetEditorMaker(nullptr);
  SetHelpBuildView(nullptr);
  SetConditionHost(nullptr);
  SetPublishCommandView(nullptr);
  SetIncludeDialogs(nullptr);
  SetInsertScriptDialogs(nullptr);
  SetBridgeDialogs(nullptr);
  UnwireEngine();
}
