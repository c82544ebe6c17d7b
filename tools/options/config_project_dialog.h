#pragma once
// TConfigPrjDlg: the project options dialog, as the main window drives it:
// it chooses the notebook page shown first, runs the dialog and reads back the
// values the author confirmed.
// Stand-in: it keeps the values it is given and ends as cancelled.
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/graphics.h"

class QWidget;

class TConfigPrjDlg {
 public:
  explicit TConfigPrjDlg(QWidget* owner) : owner_(owner) {}
  virtual ~TConfigPrjDlg() = default;

  // The notebook page shown (0 general, 3 style sheets, ...).
  int Page = 0;
  // The dialog's own reaction to a change of page.
  virtual void PageChanged() {}
  // Opens the style-sheet editor on entry `index` of StyleSheets.
  virtual void EditStyleSheet(int index);
  // Runs the dialog modally; mrOk when confirmed.
  // Stand-in: tells the author the dialog is not available and answers mrCancel.
  virtual TModalResult ShowModal();

  // Values read back when the dialog is confirmed.
  std::string UrlSeparator;                     // urlsepa
  TColor PopupColor = 0xFFFFE1;                 // popupfond
  std::string NoteBefore, TitreNote, IdNotes, NoteAfter;  // notebefore, TitreNote, idNotes, noteafter
  bool Romain = false, AutoNote = true, BulleNote = true;
  std::string Invitation;                       // einvite: the protection invitation text
  int ProtectionType = -1;                      // typep: 0 "vr.js", 1 "vr1.js", else none
  std::string ProtectionPassword;
  std::string HtmlHelpCompiler;                 // CompilateurHtmlHelp
  bool Workshop = false;
  std::string WinHelpCompiler;
  TStringList StyleSheets;                      // css

 protected:
  QWidget* owner_;
};
