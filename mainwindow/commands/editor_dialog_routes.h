#pragma once
// What the editing dialogs and the floating toolbar ask of the main window,
// routed to the source editor's commands: the toolbar's actions format the
// selection of the markup editor, the link dialog's "Fonte" and picture
// buttons run the font-run and object builders, and the project options open
// on the page asked for.
#include <string>

#include "editor/dialogs/editing_dialogs.h"
#include "editor/dialogs/editor_dialog_host.h"

class TMainForm;

// The toolbar's fields as the main form's ApplyFormatTool takes them.
TFormatToolState FormatToolState(const TFtool& toolbar);

class TMainFormDialogHost : public TEditorDialogHost {
 public:
  explicit TMainFormDialogHost(TMainForm& form) : form_(form) {}
  void ExecuteProjectOptions(int page) override;
  void ApplyFormatTool(TFtool& toolbar) override;
  std::string BuildFontRuns(const std::string& runs) override;
  std::string EditObjectTag(int kind, const std::string& tag) override;
  void RunEditCommand(int command, const std::string& argument) override;

 private:
  TMainForm& form_;
};
