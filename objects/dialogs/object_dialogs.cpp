#include "objects/dialogs/object_dialogs.h"

#include "mainwindow/message_box_form.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/font_dialog.h"

namespace {
TObjectDialogs gDefault;
TObjectDialogs* gInstalled = nullptr;
constexpr int kCancelled = 2;
}  // namespace

TObjectDialogs& ObjectDialogs() { return gInstalled != nullptr ? *gInstalled : gDefault; }
void SetObjectDialogs(TObjectDialogs* dialogs) { gInstalled = dialogs; }

// The forms of these objects are not built yet: the author is told rather
// than left with a click that does nothing, and nothing is inserted.
int TObjectDialogs::RunFigure(TFigureFields&) {
  ShowCommandUnavailable();
  return kCancelled;
}
// The button form works on codes: the fields go in as the code the builders
// write and come back read from the code the form gives.
int TObjectDialogs::RunButton(TButtonFields& fields) {
  const std::string code = ButtonMarkup(fields);
  const int kind = code.starts_with("<<CBT(") ? 107 : code.starts_with("<<BTN(") ? 105 : 0;
  std::string params;
  if (kind != 0) params = code.substr(6, code.size() - 9);
  const std::string result = RunButtonDialog(nullptr, kind, kind != 0 ? &params : nullptr);
  if (result.size() < 9) return kCancelled;
  const int resultKind = result.starts_with("<<CBT(") ? 107 : 105;
  fields = ButtonFieldsFromArgs(resultKind, std::string_view(result).substr(6, result.size() - 9));
  return 1;
}

// The text enrichment form: a default font, size or colour is its empty
// name, size 0 or colour -1 there.
int TObjectDialogs::RunFont(TFontDialogFields& fields) {
  const TFontSpecFields& f = fields.Font;
  TFontRunValues values;
  values.Text = fields.texte;
  values.CssClass = fields.css;
  values.FontName = f.DefaultFont ? std::string() : f.Font;
  values.Size = f.DefaultSize ? 0 : f.Size;
  values.Color = f.DefaultColor ? -1 : f.Color;
  values.Bold = f.Bold;
  values.Italic = f.Italic;
  values.Underline = f.Underline;
  values.StrikeOut = f.Strike;
  TDlgFonteHLP dialog(nullptr);
  dialog.Load(values, !fields.NoInput);
  if (dialog.exec() != QDialog::Accepted) return kCancelled;
  const TFontRunValues r = dialog.Values();
  TFontSpecFields& out = fields.Font;
  fields.texte = r.Text;
  fields.css = r.CssClass;
  out.DefaultFont = r.FontName.empty();
  if (!out.DefaultFont) out.Font = r.FontName;
  out.DefaultSize = r.Size <= 0;
  if (!out.DefaultSize) out.Size = r.Size;
  out.DefaultColor = r.Color == -1;
  if (!out.DefaultColor) out.Color = r.Color;
  out.Bold = r.Bold;
  out.Italic = r.Italic;
  out.Underline = r.Underline;
  out.Strike = r.StrikeOut;
  return 1;
}
int TObjectDialogs::RunWingdings(TWingdingsFields&) {
  ShowCommandUnavailable();
  return kCancelled;
}
int TObjectDialogs::RunDll(TDllDialogFields&) {
  ShowCommandUnavailable();
  return kCancelled;
}
int TObjectDialogs::RunInput(TInputDialogFields&) {
  ShowCommandUnavailable();
  return kCancelled;
}
// Stand-in: the image manager is not built; the author is told, cancelled.
int TObjectDialogs::RunPicture(TPictureFields&) {
  ShowCommandUnavailable();
  return kCancelled;
}
bool TObjectDialogs::AskImageCaption(std::string&, int&) {
  ShowCommandUnavailable();
  return false;
}
int TObjectDialogs::RunTabSet(std::string&) {
  ShowCommandUnavailable();
  return kCancelled;
}
int TObjectDialogs::RunAlias(std::string&) {
  ShowCommandUnavailable();
  return kCancelled;
}
std::string TObjectDialogs::EditMarkup(int, const std::string&) {
  ShowCommandUnavailable();
  return {};
}
std::string TObjectDialogs::ChooseObjectTemplate() {
  ShowCommandUnavailable();
  return {};
}
void TObjectDialogs::OpenTemplateManager(const std::string&) { ShowCommandUnavailable(); }
