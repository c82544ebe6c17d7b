/*
 * Both methods call ShowCommandUnavailable; ShowModal then answers mrCancel.
 */
#include "tools/options/config_project_dialog.h"

#include "mainwindow/message_box_form.h"

TModalResult TConfigPrjDlg::ShowModal() {
  ShowCommandUnavailable();
  return mrCancel;
}

void TConfigPrjDlg::EditStyleSheet(int) { ShowCommandUnavailable(); }
