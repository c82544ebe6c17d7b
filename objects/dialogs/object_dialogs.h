#pragma once
// The object dialogs as the main window's builders run them: a builder fills
// the values of the dialog's components, runs it and reads them back. Each
// answers its modal result (1 OK; the picture dialog also 4 thumbnail and 8
// picture with caption; anything else cancels). Tests install their own
// answers with SetObjectDialogs.
#include <string>
#include <vector>

#include "topic/display/object_markup.h"

// The DLL display dialog: its three combo boxes' items and texts.
struct TDllDialogFields {
  std::vector<std::string> DllItems, WinItems, CmdItems;
  std::string DllName, DllWin, Dllcmd;
};

// The input-zone dialog: the name, the width and the stored value it shows.
struct TInputDialogFields {
  std::string Entre;
  int Lar = 100;
  std::string Texte;
};

// The text enrichment dialog: the run's text (no text panel when empty, no
// text field at all when `NoInput`), the CSS class and the direct font it
// carries through unchanged unless the author changes it.
struct TFontDialogFields {
  std::string texte;
  bool NoInput = false;
  std::string css;
  TFontSpecFields Font;
};

class TObjectDialogs {
 public:
  TObjectDialogs() = default;
  virtual ~TObjectDialogs() = default;
  TObjectDialogs(const TObjectDialogs&) = delete;
  TObjectDialogs& operator=(const TObjectDialogs&) = delete;

  // Each default tells the author the dialog is not available yet and
  // answers cancelled (2, or '').
  // The text enrichment dialog (its form is shown by the default).
  virtual int RunFont(TFontDialogFields& fields);
  virtual int RunFigure(TFigureFields& fields);
  virtual int RunButton(TButtonFields& fields);
  virtual int RunWingdings(TWingdingsFields& fields);
  virtual int RunDll(TDllDialogFields& fields);
  virtual int RunInput(TInputDialogFields& fields);
  // Stand-in: the image manager is not built yet; the default tells the
  // author and answers cancelled.
  virtual int RunPicture(TPictureFields& fields);
  // The caption dialog of a picture with caption: true on OK, the zoom 100
  // for the real size.
  virtual bool AskImageCaption(std::string& caption, int& zoom);
  // The tab-set manager and the alias manager, the name preselected; the
  // name chosen on OK.
  virtual int RunTabSet(std::string& name);
  virtual int RunAlias(std::string& name);
  // The dialogs that take an object's arguments and give its whole markup
  // (special text 102, bookmark 147, animation 140, banner 149, division
  // 150, video 151), the table dialog (122, the table's markup; 118, a new
  // table) and the conditional block (137); '' when cancelled.
  virtual std::string EditMarkup(int kind, const std::string& arguments);
  // The template chooser on the section "Objet": the template's name.
  virtual std::string ChooseObjectTemplate();
  // The template manager with a template preselected.
  virtual void OpenTemplateManager(const std::string& preselect);
};

TObjectDialogs& ObjectDialogs();
void SetObjectDialogs(TObjectDialogs* dialogs);
