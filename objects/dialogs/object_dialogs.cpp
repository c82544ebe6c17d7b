#include "objects/dialogs/object_dialogs.h"

#include "mainwindow/message_box_form.h"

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
int TObjectDialogs::RunButton(TButtonFields&) {
  ShowCommandUnavailable();
  return kCancelled;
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
