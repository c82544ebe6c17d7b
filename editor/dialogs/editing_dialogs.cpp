/*
 * Routes each editing-dialog request either to an installed TEditingDialogs or to a default
 * instance kept in this file. Every default method opens the matching free-function dialog over
 * the main window's dialog parent, which Owner() looks up at each call. EditMacro and
 * ChoosePopupTopic add small conversions: the macro memo is split into its non-blank lines, and an
 * empty popup choice becomes false with the title left as it was.
 */
#include "editor/dialogs/editing_dialogs.h"

#include <QString>
#include <QStringList>

#include "editor/dialogs/format_toolbar.h"
#include "editor/dialogs/link_properties.h"
#include "editor/dialogs/macro_editor.h"
#include "editor/dialogs/paragraph_dialog.h"
#include "editor/dialogs/topic_choosers.h"
#include "editor/dialogs/topic_target_dialog.h"
#include "editor/dialogs/web_link_dialog.h"
#include "project/store/topic_store.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"

namespace {
// The instance used when none is installed; it lives for the whole program, so EditingDialogs()
// always has an object to return.
TEditingDialogs gDefault;
// Not owned: whoever installs an object keeps it alive until it installs nullptr or another one.
TEditingDialogs* gInstalled = nullptr;

// Looked up on each call rather than cached, so each dialog opens over whatever parent the main
// window commands give at that moment.
QWidget* Owner() { return MainWindowCommands().DialogParent(); }
}  // namespace

TEditingDialogs& EditingDialogs() { return gInstalled != nullptr ? *gInstalled : gDefault; }
// Passing nullptr sends later calls back to gDefault.
void SetEditingDialogs(TEditingDialogs* dialogs) { gInstalled = dialogs; }

std::string TEditingDialogs::EditLinkProperties(const std::string& code) { return ::EditLinkProperties(Owner(), code); }

std::string TEditingDialogs::EditMacroLinkProperties(const std::string& code) {
  return ::EditMacroLinkProperties(Owner(), code);
}

bool TEditingDialogs::EditParagraphFormat(const std::string& selection, std::array<std::string, 6>& codes) {
  return ::EditParagraphFormat(Owner(), selection, codes);
}

bool TEditingDialogs::EditMacro(const std::string&, TMacroAnswer& answer) {
  std::string edited;
  std::vector<int> records;
  // The selected text becomes the links' caption, not a macro: the memo
  // starts empty (its room is what the selection leaves).
  if (!RunMacroEditor(Owner(), std::string(), edited, records)) return false;
  // Lines are cleared only after a confirmed run, so a cancel leaves the caller's previous answer
  // untouched.
  answer.Lines.clear();
  // The memo's lines; blank ones would make empty macros between the ";".
  const QStringList lines = AnsiToQString(edited).split(QChar('\n'));
  for (QString line : lines) {
    // Splitting on '\n' alone leaves a trailing '\r' from CRLF line ends, and it is dropped here.
    // For example, "a\r\n\r\nb" gives "a", then "" (skipped as blank), then "b". Kept lines keep
    // their own leading and trailing spaces.
    if (line.endsWith(QChar('\r'))) line.chop(1);
    if (!line.trimmed().isEmpty()) answer.Lines.push_back(QStringToAnsi(line));
  }
  answer.TargetRecords = std::move(records);
  return true;
}

bool TEditingDialogs::EditWebLink(const std::string& caption, std::string& macro, std::string& extras) {
  return ::EditWebLink(Owner(), caption, true, macro, extras);
}

std::string TEditingDialogs::BuildTopicLink(const std::string& caption) { return BuildTopicLinkMarkup(caption); }

std::string TEditingDialogs::ChooseOtherProjectTopic(std::string&) { return ChooseTopicInOtherProject(); }

bool TEditingDialogs::ChoosePopupTopic(std::string& title) {
  // Chooses among the topics of the store's IndexRubrique. An empty answer is read as a cancel,
  // and title then keeps its old value.
  const std::string chosen = ::ChoosePopupTopic(Owner(), TopicStore().IndexRubrique);
  if (chosen.empty()) return false;
  title = chosen;
  return true;
}

// Delegates to the free function of the format toolbar, which builds the single toolbar window or
// reuses it.
void TEditingDialogs::ShowEditorToolbar(bool hasCode) { ::ShowEditorToolbar(hasCode); }
