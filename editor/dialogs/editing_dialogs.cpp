#include "editor/dialogs/editing_dialogs.h"

#include "mainwindow/message_box_form.h"

namespace {
TEditingDialogs gDefault;
TEditingDialogs* gInstalled = nullptr;
}  // namespace

TEditingDialogs& EditingDialogs() { return gInstalled != nullptr ? *gInstalled : gDefault; }
void SetEditingDialogs(TEditingDialogs* dialogs) { gInstalled = dialogs; }

// Stand-in: tells the author the dialog is not available and gives the code
// back unchanged, so that a click never turns a link into its caption.
std::string TEditingDialogs::EditLinkProperties(const std::string& code) {
  ShowCommandUnavailable();
  return code;
}
// Stand-in: as EditLinkProperties.
std::string TEditingDialogs::EditMacroLinkProperties(const std::string& code) {
  ShowCommandUnavailable();
  return code;
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
bool TEditingDialogs::EditParagraphFormat(std::array<std::string, 6>&) {
  ShowCommandUnavailable();
  return false;
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
bool TEditingDialogs::EditMacro(const std::string&, TMacroAnswer&) {
  ShowCommandUnavailable();
  return false;
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
bool TEditingDialogs::EditWebLink(const std::string&, std::string&, std::string&) {
  ShowCommandUnavailable();
  return false;
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
std::string TEditingDialogs::BuildTopicLink(const std::string&) {
  ShowCommandUnavailable();
  return {};
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
std::string TEditingDialogs::ChooseOtherProjectTopic(std::string&) {
  ShowCommandUnavailable();
  return {};
}
// Stand-in: tells the author the dialog is not available; answers cancelled.
bool TEditingDialogs::ChoosePopupTopic(std::string&) {
  ShowCommandUnavailable();
  return false;
}
// Stand-in: no floating toolbar shows.
void TEditingDialogs::ShowEditorToolbar(bool) {}
