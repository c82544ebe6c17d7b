#pragma once
// What the editing dialogs of the topic editor ask of the main window beyond
// its door (services/windows/main_window_commands.h): the project options,
// the formatting of a selection by the floating toolbar, the component bar,
// the font-run and object builders and the numbered
// editing commands. The main window installs its own; the default answers as
// when there is no window: nothing opens and the builders answer "cancelled".
#include <string>

class TFtool;

class TEditorDialogHost {
 public:
  virtual ~TEditorDialogHost() = default;
  // The project options dialog on one of its pages (3: the style sheets).
  virtual void ExecuteProjectOptions(int page) { (void)page; }
  // Edits the selection of the markup editor as the toolbar's fields say.
  virtual void ApplyFormatTool(TFtool& toolbar) { (void)toolbar; }
  // Refills the toolbar's component bar for its selected tab.
  virtual void FillToolScriptBar(TFtool& toolbar) { (void)toolbar; }
  // The font runs built from "params:text"; empty when cancelled.
  virtual std::string BuildFontRuns(const std::string& runs) { (void)runs; return {}; }
  // The object dialog of a kind (109: a picture) on a tag; empty when cancelled.
  virtual std::string EditObjectTag(int kind, const std::string& tag) { (void)kind; (void)tag; return {}; }
  // A numbered editing command with its argument (31 "5": the questionnaire expert).
  virtual void RunEditCommand(int command, const std::string& argument) { (void)command; (void)argument; }
};
// The installed host, else the default.
TEditorDialogHost& EditorDialogHost();
// Installs a host (nullptr puts the default back); not owned.
void SetEditorDialogHost(TEditorDialogHost* host);
