/*
 * Runs one console program inside a modal, frameless dialog and streams its output lines into a
 * read-only memo. SetCommand builds the TConsoleRun and hooks its line and end callbacks, then
 * Execute shows the dialog; the first showEvent starts the run and holds off the project window's
 * idle work. Line notifications are merged into one zero-delay timer and appended in time slices,
 * and once the run has ended and the memo has caught up, Conclude either closes with mrOk or
 * leaves the lines and failure text on view. Every closing path goes through Finish, which gives
 * the idle work back before done(), and RunConsoleCommand wraps the whole sequence for a caller.
 */
#include "publish/dialogs/command_line_form.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "project/object/project_window.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/sysutils.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"

TFCommandLine::TFCommandLine(QWidget* parent) : QDialog(parent) {
  setObjectName("FCommandLine");
  // With no title bar, the only ways out are the button, Escape through reject and closeEvent, and
  // all three are guarded while the program runs.
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  setStyleSheet("QDialog#FCommandLine { background: white; border: 1px solid rgb(0,45,93); }");
  resize(640, 400);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->setSpacing(0);

  Image1 = new QLabel(this);
  Image1->setObjectName("Image1");
  Image1->setFixedHeight(56);
  Image1->setStyleSheet("background: rgb(0,45,93);");
  auto* bannerLayout = new QHBoxLayout(Image1);
  bannerLayout->setContentsMargins(14, 0, 14, 0);
  Label1 = new QLabel(QStringLiteral("HTML Help Workshop"), Image1);
  Label1->setObjectName("Label1");
  QFont titleFont = Label1->font();
  titleFont.setPixelSize(20);
  titleFont.setBold(true);
  Label1->setFont(titleFont);
  Label1->setStyleSheet("color: white; background: transparent;");
  bannerLayout->addWidget(Label1);
  layout->addWidget(Image1);

  Bevel1 = new QFrame(this);
  Bevel1->setObjectName("Bevel1");
  Bevel1->setFixedHeight(4);
  Bevel1->setStyleSheet("background: rgb(255,153,0);");
  layout->addWidget(Bevel1);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setReadOnly(true);
  Memo1->setFrameShape(QFrame::NoFrame);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  // A fixed-pitch font with no wrapping keeps console columns aligned, and long lines scroll
  // sideways instead.
  Memo1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  Memo1->setStyleSheet("QPlainTextEdit { background: white; }");
  // Stretch factor 1 gives the memo all the height that the banner, strip and bottom panel leave
  // over.
  layout->addWidget(Memo1, 1);

  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(8, 6, 8, 6);
  bottom->addStretch(1);
  BtnAnnuler = new QPushButton(AnsiToQString(MsgCancel()), Panel1);
  BtnAnnuler->setObjectName("BtnAnnuler");
  // Not auto-default, so Enter in the dialog does not press the cancel button.
  BtnAnnuler->setAutoDefault(false);
  bottom->addWidget(BtnAnnuler);
  layout->addWidget(Panel1);
  connect(BtnAnnuler, &QPushButton::clicked, this, &TFCommandLine::BtnAnnulerClick);

  // Centred using the 640 x 400 size set above; Execute keeps this x when it moves an unseen
  // window off screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

TFCommandLine::~TFCommandLine() {
  // A program still running goes with its window.
  run_.reset();
  // idleHeld_ is still true only when the dialog is destroyed before Finish or Conclude gave the
  // idle work back.
  if (idleHeld_) ProjectWindow().SetIdleWork(true);
}

void TFCommandLine::SetCommand(const TProgramCall& call, TConsoleJudge judge, int timeLimitMs) {
  run_ = std::make_unique<TConsoleRun>(call, timeLimitMs);
  // An empty judge falls back to DefaultConsoleJudge, so ProgramEnded can always call judge_.
  judge_ = judge ? std::move(judge) : TConsoleJudge(DefaultConsoleJudge);
  // The count passed is ignored: this only schedules a display pass, which later reads the lines
  // from the outcome.
  run_->OnLines = [this](std::size_t) { ShowLater(); };
  run_->OnEnd = [this] { ProgramEnded(); };
  // Kept so that Execute can refuse a call whose program is blank after trimming.
  program_ = call.Program;
}

void TFCommandLine::SetTitle(const std::string& title) {
  setWindowTitle(AnsiToQString(title));
  Label1->setText(AnsiToQString(title));
}

void TFCommandLine::SetUnseen(bool unseen) { unseen_ = unseen; }

int TFCommandLine::Execute() {
  // Precondition: SetCommand with a non-blank program, otherwise this throws before any window
  // appears.
  if (!run_ || Trim(program_).empty()) throw EConsoleError("No Commandline to execute");
  // The whole window goes above the screen top: with the default height of 400, y becomes -5400.
  if (unseen_) move(x(), -5000 - height());
  return exec();
}

const TConsoleOutcome& TFCommandLine::Outcome() const { return run_ ? run_->Outcome() : empty_; }

bool TFCommandLine::IsRunning() const { return run_ && run_->IsRunning(); }

void TFCommandLine::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // tag_ makes the start happen once, so a later show does not launch the program again.
  if (tag_ != 0 || !run_) return;
  tag_ = 1;
  // The main window's idle work waits for the program.
  ProjectWindow().SetIdleWork(false);
  idleHeld_ = true;
  // A start failure does not escape the show event: its message becomes the outcome's Failure and
  // appears in the memo.
  try {
    run_->Start();
  } catch (const std::exception& e) {
    run_->Outcome().Failure = e.what();
    Memo1->appendPlainText(QString::fromUtf8(e.what()));
  }
}

void TFCommandLine::ShowLater() {
  // Many OnLines calls between two event-loop turns collapse into one queued pass.
  if (showScheduled_) return;
  showScheduled_ = true;
  // With this as context, the queued call is dropped if the dialog is destroyed first.
  QTimer::singleShot(0, this, [this] {
    showScheduled_ = false;
    ShowPendingLines();
  });
}

void TFCommandLine::ShowPendingLines() {
  // Appending costs some microseconds a line: a slice of about 20 ms, then
  // the events of the window and the program (painting, "Annuler", the time
  // limit) go first, and the rest follows.
  constexpr qint64 kSliceMs = 20;
  constexpr std::size_t kChunk = 256;
  const std::vector<std::string>& lines = run_->Outcome().Lines;
  QElapsedTimer slice;
  slice.start();
  // The clock is checked only between chunks, so a started chunk always completes. Example: 1000
  // waiting lines from shown_ 0 end chunks at 256, 512, 768 and 1000, unless 20 ms pass first.
  while (shown_ < lines.size() && slice.elapsed() < kSliceMs) {
    const std::size_t end = std::min(lines.size(), shown_ + kChunk);
    QString text;
    for (std::size_t i = shown_; i < end; ++i) {
      if (i > shown_) text += QLatin1Char('\n');
      text += AnsiToQString(lines[i]);
    }
    Memo1->appendPlainText(text);  // one paragraph per line
    shown_ = end;
  }
  // The verdict waits until every line is in the memo, so the last lines are seen before the
  // window closes or the failure text follows them.
  if (shown_ < lines.size()) ShowLater();
  else if (ended_) Conclude();
}

void TFCommandLine::ProgramEnded() {
  // After a cancel request the end closes with mrCancel without judging the run or showing the
  // remaining lines.
  if (cancelAsked_) {
    Finish(mrCancel);
    return;
  }
  good_ = judge_(run_->Outcome());
  // Set before the flush below, so that ShowPendingLines can reach Conclude when it catches up.
  ended_ = true;
  // Unseen, nobody reads the lines: the answer comes at once.
  if (unseen_) {
    Finish(good_ ? mrOk : mrCancel);
    return;
  }
  // If every line is already shown, this goes straight to Conclude.
  ShowPendingLines();
}

void TFCommandLine::Conclude() {
  // Guard: several display passes can reach here after the end.
  if (concluded_) return;
  concluded_ = true;
  if (good_) {
    Finish(mrOk);
    return;
  }
  // The author reads what went wrong before closing the window.
  const TConsoleOutcome& outcome = run_->Outcome();
  if (!outcome.Failure.empty()) Memo1->appendPlainText(AnsiToQString(outcome.Failure));
  BtnAnnuler->setText(AnsiToQString(MsgClose()));
  // The window may now stay open a long time, so idle work returns here; clearing the flag keeps
  // Finish from doing it a second time.
  if (idleHeld_) {
    ProjectWindow().SetIdleWork(true);
    idleHeld_ = false;
  }
}

void TFCommandLine::BtnAnnulerClick() {
  // While running, the click only asks for a cancel, and ProgramEnded closes the window through
  // cancelAsked_; after a bad run the relabelled button closes it at once.
  if (IsRunning()) {
    cancelAsked_ = true;
    run_->Cancel();
    return;
  }
  Finish(mrCancel);
}

void TFCommandLine::closeEvent(QCloseEvent* event) {
  if (IsRunning()) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

void TFCommandLine::reject() {
  // Escape does nothing while the program runs; afterwards it closes through Finish, so the idle
  // work is restored.
  if (IsRunning()) return;
  Finish(mrCancel);
}

// The single exit point: idle work is given back before done() ends exec.
void TFCommandLine::Finish(int result) {
  if (idleHeld_) {
    ProjectWindow().SetIdleWork(true);
    idleHeld_ = false;
  }
  done(result);
}

bool RunConsoleCommand(const std::string& title, const TProgramCall& call, bool visible, const TConsoleJudge& judge,
                       TConsoleOutcome* outcome, int timeLimitMs) {
  // A parentless stack dialog, destroyed on return together with its run.
  TFCommandLine window;
  window.SetTitle(title);
  window.SetCommand(call, judge, timeLimitMs);
  window.SetUnseen(!visible);
  const bool ok = window.Execute() == mrOk;
  // Copied before the window goes, because Outcome() refers to the dialog's own run.
  if (outcome != nullptr) *outcome = window.Outcome();
  return ok;
}
