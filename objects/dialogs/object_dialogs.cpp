#include "objects/dialogs/object_dialogs.h"

#include "mainwindow/message_box_form.h"
#include "objects/dialogs/alias_dialog.h"
#include "objects/dialogs/animation_dialog.h"
#include "objects/dialogs/banner_dialog.h"
#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/font_dialog.h"
#include "objects/dialogs/image_button_dialog.h"
#include "objects/dialogs/small_object_dialogs.h"
#include "objects/dialogs/small_object_values.h"
#include "objects/dialogs/scroll_text_dialog.h"
#include "objects/dialogs/table_dialog.h"
#include "platform/vcl/sysutils.h"
#include "project/store/topic_store.h"
#include "services/text/string_routines.h"
#include "topic/display/object_markup.h"

namespace {
TObjectDialogs gDefault;
TObjectDialogs* gInstalled = nullptr;
constexpr int kCancelled = 2;
}  // namespace

TObjectDialogs& ObjectDialogs() { return gInstalled != nullptr ? *gInstalled : gDefault; }
void SetObjectDialogs(TObjectDialogs* dialogs) { gInstalled = dialogs; }

namespace {
// The forms speak in codes: the builders' fields go in as the code the
// builders write ("<<XXX(" params ")>>"), and come back read from the code the
// form gives. A form opened on nothing is a new object.
std::string ParamsOf(const std::string& code) {
  const std::size_t open = code.find('(');
  const std::size_t close = code.rfind(")>>");
  if (open == std::string::npos || close == std::string::npos || close < open) return {};
  return code.substr(open + 1, close - open - 1);
}
}  // namespace

int TObjectDialogs::RunFigure(TFigureFields& fields) {
  const std::string params = ParamsOf(FigureMarkup(fields));
  const bool fresh = FigureMarkup(fields) == FigureMarkup(TFigureFields{});
  const std::string result = RunFigureDialog(nullptr, fresh ? nullptr : &params);
  if (result.empty()) return kCancelled;
  fields = FigureFieldsFromArgs(ParamsOf(result));
  return 1;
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
int TObjectDialogs::RunWingdings(TWingdingsFields& fields) {
  const std::string params = ParamsOf(WingdingsMarkup(fields));
  const bool fresh = WingdingsMarkup(fields) == WingdingsMarkup(TWingdingsFields{});
  const std::string result = RunSymbolDialog(nullptr, fresh ? nullptr : &params);
  if (result.empty()) return kCancelled;
  fields = WingdingsFieldsFromArgs(ParamsOf(result));
  return 1;
}
// The form keeps the lists of names it offers in the history file itself.
int TObjectDialogs::RunDll(TDllDialogFields& fields) {
  const std::string params = ParamsOf(DllMarkup(fields.DllName, fields.DllWin, fields.Dllcmd));
  const bool fresh = fields.DllName.empty() && fields.DllWin.empty() && fields.Dllcmd.empty();
  const std::string result = RunDllDialog(nullptr, fresh ? nullptr : &params, DllHistoryFileName());
  if (result.empty()) return kCancelled;
  DllFieldsFromArgs(ParamsOf(result), fields.DllName, fields.DllWin, fields.Dllcmd);
  return 1;
}
// The form reads and keeps the zone's default text in the project's INI.
int TObjectDialogs::RunInput(TInputDialogFields& fields) {
  const std::string params = ParamsOf(InputFieldMarkup(fields.Entre, fields.Lar));
  const bool fresh = fields.Entre.empty();
  TIniFile32* ini = ProjectIni();
  const std::string result = RunInputDialog(nullptr, fresh ? nullptr : &params, ini);
  if (result.empty()) return kCancelled;
  const std::string args = ParamsOf(result);
  std::string width;
  if (!SplitOnChar(args, ',', fields.Entre, width)) fields.Entre = args;
  fields.Entre = Trim(fields.Entre);
  fields.Lar = StrToIntZero(Trim(width));
  return 1;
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
int TObjectDialogs::RunAlias(std::string& name) {
  std::string result = RunAliasDialog(nullptr, name);
  if (result.size() < 4 || !result.starts_with("<<") || !result.ends_with(">>")) return kCancelled;
  name = result.substr(2, result.size() - 4);
  return 1;
}
std::string TObjectDialogs::EditMarkup(int kind, const std::string& arguments) {
  const std::string* params = arguments.empty() ? nullptr : &arguments;
  std::string result;
  switch (kind) {
    case 102: return EditSpecialText(nullptr, arguments);
    case 118: NewTableObject(nullptr, result); return result;
    case 122: EditTableObject(nullptr, arguments, result); return result;
    case 121: return EditImageButtonObject(nullptr, arguments);
    case 140: return EditAnimationObject(nullptr, params);
    case 149: return EditBannerObject(nullptr, params);
    case 150: return EditDivObject(nullptr, arguments);
    default:
      // The forms of the other objects (bookmark, video, conditional block)
      // are not built: the author is told, and nothing is inserted.
      ShowCommandUnavailable();
      return {};
  }
}
std::string TObjectDialogs::ChooseObjectTemplate() {
  ShowCommandUnavailable();
  return {};
}
void TObjectDialogs::OpenTemplateManager(const std::string&) { ShowCommandUnavailable(); }
