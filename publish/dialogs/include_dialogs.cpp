/*
 * Shows the included files' questions and script errors as modal message boxes; only a Yes answer
 * counts as agreeing to source colouring.
 */
#include "publish/dialogs/include_dialogs.h"

#include "services/messages/message_table.h"
#include "services/windows/message_box.h"

bool TIncludeMessageDialogs::AskSourceColouring() {
  return ShowMessageDlg(MsgAskSourceColouring(), mtConfirmation, mbYesNo) == mrYes;
}

void TIncludeMessageDialogs::ShowScriptError(const std::string& message) { ShowMessageDlg(message, mtError, mbOK); }
