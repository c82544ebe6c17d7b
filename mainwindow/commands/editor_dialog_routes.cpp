/*
 * Implements the editor dialogs' host interface over the main form. The toolbar's state is copied
 * into a TFormatToolState for the form to apply. Font runs and object tags go to the free builder
 * functions of the same names. Project options go to the main window's command service, and edit
 * commands go to the form's command object when it has one.
 */
#include "mainwindow/commands/editor_dialog_routes.h"

#include <QComboBox>

#include "editor/dialogs/format_toolbar.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_form.h"
#include "mainwindow/panels/font_runs.h"
#include "mainwindow/panels/object_builders.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"

TFormatToolState FormatToolState(const TFtool& toolbar) {
  TFormatToolState state;
  state.Type = toolbar.ActionCode;
  state.Css = QStringToAnsi(toolbar.css->currentText());
  state.CssTag = toolbar.CssTag;
  state.Bookmark = QStringToAnsi(toolbar.signets->currentText());
  state.ComponentText = toolbar.ComponentText;
  state.FontName = toolbar.FontName;
  state.FontSize = toolbar.FontSize;
  state.Bold = toolbar.FontStyles[0];
  state.Italic = toolbar.FontStyles[1];
  state.Underline = toolbar.FontStyles[2];
  state.Strike = toolbar.FontStyles[3];
  state.HasColor = toolbar.TextColorSet;
  state.HasBackColor = toolbar.BackColorSet;
  state.Color = static_cast<unsigned>(toolbar.TextColor);
  state.BackColor = static_cast<unsigned>(toolbar.BackColor);
  return state;
}

void TMainFormDialogHost::ExecuteProjectOptions(int page) { MainWindowCommands().ShowProjectOptions(page); }

void TMainFormDialogHost::ApplyFormatTool(TFtool& toolbar) {
  // -1: the font dialog is open or was cancelled; nothing is to change.
  if (toolbar.ActionCode < 0) return;
  // The toolbar's class history is rebuilt from the form's after applying, so the toolbar shows
  // the order the form's apply left.
  form_.ApplyFormatTool(FormatToolState(toolbar));
  // The class just applied heads the toolbar's class box next time.
  toolbar.ClassHistory.clear();
  for (int i = 0; i < form_.ClassHistory.Count(); ++i) toolbar.ClassHistory.push_back(form_.ClassHistory[i]);
  // CssTag remembers the action just applied.
  toolbar.CssTag = toolbar.ActionCode;
}

// The leading :: calls the free BuildFontRuns and not this member, which would call itself.
std::string TMainFormDialogHost::BuildFontRuns(const std::string& runs) { return ::BuildFontRuns(runs); }

std::string TMainFormDialogHost::EditObjectTag(int kind, const std::string& tag) { return ::EditObjectTag(kind, tag); }

void TMainFormDialogHost::RunEditCommand(int command, const std::string& argument) {
  // Without a command object the request is dropped.
  if (form_.Commands) form_.Commands->Execute(command, argument);
}
