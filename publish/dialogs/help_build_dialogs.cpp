/*
 * Implements the help-build view with main-window services: console runs go to RunConsoleCommand,
 * messages to message boxes, status text to the main form's status panel, and progress to a
 * QProgressDialog the view owns. Navigation uses the main form's tab widget and the project tree,
 * and the HTML Modified flag lives in the project's compile INI. Most calls first check for a
 * missing main form, tab widget or compile INI and then do nothing.
 */
#include "publish/dialogs/help_build_dialogs.h"

#include <QProgressDialog>
#include <QStatusBar>
#include <QTabWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/main_form_services.h"
#include "mainwindow/main_state.h"
#include "project/object/project_window.h"
#include "publish/dialogs/command_line_form.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"

namespace {
// The main window's HTML view: tab and page 2 of its topic views.
constexpr int kHtmlView = 2;
}  // namespace

TDialogHelpBuildView::TDialogHelpBuildView() = default;
TDialogHelpBuildView::~TDialogHelpBuildView() = default;

bool TDialogHelpBuildView::RunConsole(const std::string& title, const TProgramCall& call, const TConsoleJudge& judge,
                                      bool visible, TConsoleOutcome& outcome) {
  // The outcome is always filled, and the default time limit applies.
  return RunConsoleCommand(title, call, visible, judge, &outcome);
}

void TDialogHelpBuildView::ShowMessage(const std::string& text) { ShowMessageDlg(text, mtInformation, mbOK); }

void TDialogHelpBuildView::ShowStopDialog(const std::string& title, const std::string& text) {
  // Title and text are separated by one blank line, made of CR LF pairs.
  ShowMessageDlg(title + "\r\n\r\n" + text, mtInformation, mbOK);
}

void TDialogHelpBuildView::SetStatusText(const std::string& text) {
  if (TMainForm* form = MainForm(); form != nullptr) form->StatusPanel().ShowStatusText(text);
}

void TDialogHelpBuildView::BeginProgress(const std::string& caption, int maximum) {
  // The empty cancel label leaves the dialog without a cancel button; negative maxima become 0.
  progress_ = std::make_unique<QProgressDialog>(AnsiToQString(caption), QString(), 0, std::max(maximum, 0),
                                                MainFormControls().Form);
  progress_->setWindowModality(Qt::ApplicationModal);
  // Zero makes the dialog appear at once instead of after QProgressDialog's default delay.
  progress_->setMinimumDuration(0);
  progress_->setValue(0);
}

void TDialogHelpBuildView::StepProgress() {
  // Clamped, so extra steps stay at the maximum.
  if (progress_) progress_->setValue(std::min(progress_->value() + 1, progress_->maximum()));
}

// Destroying the dialog closes it.
void TDialogHelpBuildView::EndProgress() { progress_.reset(); }

void TDialogHelpBuildView::ShowStoppedTopic(int outlineIndex) {
  if (QTabWidget* views = MainFormControls().Flatpage) views->setCurrentIndex(0);
  // The topic tab comes first, then the tree line; an index of 0 or below leaves the selection
  // alone.
  if (outlineIndex > 0) ProjectWindow().SelectTreeLine(outlineIndex);
}

// Stand-in: the main window has no "Mise à jour HelpContext" command yet; nothing happens.
void TDialogHelpBuildView::UpdateHelpContext() {}

// Unlike ShowStoppedTopic, any index is passed through unchecked.
void TDialogHelpBuildView::SelectOutlineEntry(int index) { ProjectWindow().SelectTreeLine(index); }

// Stand-in: the HTML view is brought forward; showing the current topic's
// published page in it waits for the main window's published-page display.
void TDialogHelpBuildView::ShowWebResult(bool showPage) {
  (void)showPage;
  // Switches only when the HTML tab exists.
  if (QTabWidget* views = MainFormControls().Flatpage; views != nullptr && views->count() > kHtmlView)
    views->setCurrentIndex(kHtmlView);
}

void TDialogHelpBuildView::EraseHtmlModified() {
  // Drops the whole section, whatever keys it holds.
  if (ProjectCompileIni != nullptr) ProjectCompileIni->EraseSection("HTML Modified");
}

void TDialogHelpBuildView::SetHtmlModified(bool modified) {
  // Stored under the key "yes" of that section.
  if (ProjectCompileIni != nullptr) ProjectCompileIni->WriteBool("HTML Modified", "yes", modified);
}

bool TDialogHelpBuildView::HtmlPageShown() {
  const QTabWidget* views = MainFormControls().Flatpage;
  // True only while the HTML tab is the current one.
  return views != nullptr && views->currentIndex() == kHtmlView;
}

// Stand-in: the message only; the web options dialog does not exist yet.
void TDialogHelpBuildView::ShowBrowserMissing() { ShowMessageDlg(MsgBrowserNotFound(), mtError, mbOK); }
