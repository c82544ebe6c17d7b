/*
 * Implements the topic store's view for the main window. Editor calls act on the source editor
 * Page through QScintilla messages, while prompts, progress and the cursor go to the main form,
 * its status bar and the application. Text crosses between the store's ANSI strings and the
 * editor's QString at every call. StoreChanged is where the store reports finished edits: it
 * updates the form's project state first, then reloads a stale topic and refills the list of
 * modified topics. Several overrides call the base class before their own work.
 */
#include "mainwindow/main_store_view.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "platform/scintilla/qscintilla.h"
#include "project/store/topic_store.h"
#include "services/text/qtext.h"

namespace {
// Bookmarks 0 to 9 of the source editor are its markers 0 to 9.
constexpr int kBookmarkCount = 10;
// Topics longer than this are not wrapped in the source editor.
constexpr std::size_t kLongestWrappedText = 64 * 1024;
}  // namespace

std::string TMainStoreView::EditorText() { return QStringToAnsi(form_->EditorViews().Page->text()); }

void TMainStoreView::SetEditorText(const std::string& text) {
  QsciScintilla* page = form_->EditorViews().Page;
  // Wrapping lays out the whole text before it can be shown: a second for
  // half a megabyte. Long topics are shown unwrapped, at once.
  page->setWrapMode(text.size() > kLongestWrappedText ? QsciScintilla::WrapNone : QsciScintilla::WrapWord);
  page->setText(AnsiToQString(text));
  // A new text is not one the author can undo back into another topic's.
  page->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

bool TMainStoreView::EditorModified() { return form_->EditorViews().Page->isModified(); }

void TMainStoreView::SetEditorModified(bool modified) {
  // Only clearing reaches the editor; a request to mark it modified is ignored.
  if (!modified) form_->EditorViews().Page->setModified(false);
}

void TMainStoreView::SetEditorChangeEvent(bool attached) {
  if (attached) form_->ConnectPageChange();
  else form_->DisconnectPageChange();
}

void TMainStoreView::BeginEditorUpdate() { form_->EditorViews().Page->setUpdatesEnabled(false); }

void TMainStoreView::EndEditorUpdate() { form_->EditorViews().Page->setUpdatesEnabled(true); }

bool TMainStoreView::GetBookmark(int i, int& x, int& y) {
  if (i < 0 || i >= kBookmarkCount) return false;
  const int line =
      static_cast<int>(form_->EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0, 1 << i));
  if (line < 0) return false;
  // Markers hold lines only, so the column always comes back as 1.
  x = 1;
  y = line + 1;
  return true;
}

void TMainStoreView::SetBookmark(int i, int x, int y) {
  if (i < 0 || i >= kBookmarkCount || y < 1) return;
  // Deleting marker i everywhere first keeps at most one line per bookmark; y is 1-based, so y = 5
  // marks line index 4.
  form_->EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, i);
  form_->EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_MARKERADD, y - 1, i);
  (void)x;
}

void TMainStoreView::ClearBookmarks() {
  for (int i = 0; i < kBookmarkCount; ++i)
    form_->EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, i);
}

int TMainStoreView::CaretPosition() {
  QsciScintilla* page = form_->EditorViews().Page;
  // Scintilla positions are bytes; counting characters from 0 to the caret gives the store a
  // character offset that multi-byte characters do not shift.
  const long bytes = page->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
  return static_cast<int>(page->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0, bytes));
}

void TMainStoreView::SetCaretPosition(int position) {
  QsciScintilla* page = form_->EditorViews().Page;
  // The reverse: moves the given number of characters from the start, with negative positions
  // clamped to 0.
  long bytes = page->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0, position < 0 ? 0 : position);
  // Past the end the relative position is 0: the caret goes to the end.
  if (bytes == 0 && position > 0) bytes = page->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  page->SendScintilla(QsciScintillaBase::SCI_GOTOPOS, bytes);
}

// Index 1 of the editing tabs is taken as the source page.
bool TMainStoreView::SourcePageActive() { return form_->EditorViews().TabEdition->currentIndex() == 1; }

std::string TMainStoreView::SelectedText() { return QStringToAnsi(form_->EditorViews().Page->selectedText()); }

void TMainStoreView::ReplaceSelection(const std::string& text) {
  form_->EditorViews().Page->replaceSelectedText(AnsiToQString(text));
}

void TMainStoreView::LeaveLinkMode() { form_->SetLinkMode(false); }

bool TMainStoreView::ShowsTopic() { return form_->ProjectIsOpen; }

// The window's own state of the project follows the topic store.
void TMainStoreView::ProjectOpened(bool open) {
  // Closing also forgets the project's file, folder and topic title, so none of them outlive the
  // project.
  form_->ProjectIsOpen = open;
  if (!open) {
    form_->ProjectFile.clear();
    form_->ProjectFolder.clear();
    form_->CurrentTopicTitle.clear();
  }
}

void TMainStoreView::StoreChanged(const TStoreChanges& changes) {
  // Closed is handled before opened, so a change that carries both ends with the project open and
  // its old names cleared.
  if (changes.Has(TStoreChange::ProjectClosed)) ProjectOpened(false);
  if (changes.Has(TStoreChange::ProjectOpened)) ProjectOpened(true);
  if (!changes.Has(TStoreChange::TopicText)) return;
  // A topic written by title while it is on show (a script, a replacement
  // through the project): the editor shows it again.
  if (TopicStore().CurrentTopicStale()) ::LoadCurrentTopic();
  // Runs for every topic text change, whether or not the shown topic was stale.
  form_->FillModifiedList();
}

void TMainStoreView::AskCloseRestorePoint() { form_->AskCloseRestorePoint(); }

void TMainStoreView::SaveFootnotes() { form_->SaveFootnotes(); }

void TMainStoreView::LoadFootnotes() { form_->LoadFootnotes(); }

void TMainStoreView::RefreshCurrentTopic() { form_->RefreshCurrentTopic(); }

void TMainStoreView::ShowFirstNavigationTab() {
  // Also returns the flat navigation view to its first page.
  TTopicStoreView::ShowFirstNavigationTab();
  form_->GlobalView().FlatNav->setCurrentIndex(0);
}

bool TMainStoreView::AskYesNo(const std::string& text) {
  return form_->AskUser(text, mtConfirmation, mbYes | mbNo) == mrYes;
}

void TMainStoreView::ReportError(const std::string& text) {
  // The base class is told first; the window then shows the text in an error box.
  TTopicStoreView::ReportError(text);
  form_->AskUser(text, mtError, mbOK);
}

namespace {
// Progress bars count in int: large totals are shown in kilobytes.
int BarUnits(std::int64_t bytes, std::int64_t total) {
  // Above 2^30 bytes, counts go in kilobytes so they fit an int: a 3 GiB total gives a range of
  // 3145728, and 1 GiB done gives a value of 1048576.
  return total > (std::int64_t{1} << 30) ? static_cast<int>(bytes / 1024) : static_cast<int>(bytes);
}
}  // namespace

void TMainStoreView::ShowProgress(const std::string& caption, std::int64_t total) {
  TTopicStoreView::ShowProgress(caption, total);
  QStatusBar* bar = form_->StatusPanel().BarreEtat;
  // The caption and bar are made on the first call and found again by object name afterwards, so
  // repeated progress reuses one pair of widgets.
  auto* label = bar->findChild<QLabel*>("ProgressCaption");
  auto* gauge = bar->findChild<QProgressBar*>("ProgressBar");
  if (label == nullptr) {
    label = new QLabel(bar);
    label->setObjectName("ProgressCaption");
    bar->addWidget(label);
  }
  if (gauge == nullptr) {
    gauge = new QProgressBar(bar);
    gauge->setObjectName("ProgressBar");
    gauge->setMaximumWidth(240);
    gauge->setTextVisible(false);
    bar->addWidget(gauge);
  }
  label->setText(AnsiToQString(caption));
  // A total of zero or less gives an empty range, which QProgressBar draws as a busy indicator.
  gauge->setRange(0, total > 0 ? BarUnits(total, total) : 0);
  gauge->setValue(0);
  label->show();
  gauge->show();
  // Lets the status bar paint before the caller's long work holds the event loop.
  QApplication::processEvents();
}

void TMainStoreView::StepProgress(std::int64_t position) {
  TTopicStoreView::StepProgress(position);
  // Skipped while the bar is a busy indicator (maximum 0); otherwise the position is converted
  // with BarUnits against ProgressTotal.
  if (auto* gauge = form_->StatusPanel().BarreEtat->findChild<QProgressBar*>("ProgressBar"))
    if (gauge->maximum() > 0) gauge->setValue(BarUnits(position, ProgressTotal));
}

void TMainStoreView::HideProgress() {
  TTopicStoreView::HideProgress();
  if (auto* label = form_->StatusPanel().BarreEtat->findChild<QLabel*>("ProgressCaption")) label->hide();
  if (auto* gauge = form_->StatusPanel().BarreEtat->findChild<QProgressBar*>("ProgressBar")) gauge->hide();
}

void TMainStoreView::SetWaitCursor(bool waiting) {
  TTopicStoreView::SetWaitCursor(waiting);
  // Override cursors stack, so each call with true needs one call with false to bring back the
  // previous cursor.
  if (waiting)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}
