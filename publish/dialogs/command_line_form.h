#pragma once
// The console window: the small borderless window in which the publication
// runs a console program (the HTML Help compiler, pdftk) and shows its output
// lines as they come. The program starts when the window is first shown; the
// window closes with OK when the run is judged good, and otherwise stays on
// the program's lines until the author closes it. Lines go into the window a
// slice at a time, so that a program writing many lines never freezes it.
// "Annuler" ends a running program and closes the window with Cancel; a time
// limit ends a program that never stops. While the program runs the window
// cannot be closed otherwise, and the main window's idle work is held off.
#include <QDialog>
#include <memory>
#include <string>

#include "publish/help/console_run.h"

class QCloseEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

class TFCommandLine : public QDialog {
 public:
  explicit TFCommandLine(QWidget* parent = nullptr);
  ~TFCommandLine() override;

  // The program to run, the verdict on its run and its time limit; set
  // before the window is shown.
  void SetCommand(const TProgramCall& call, TConsoleJudge judge = DefaultConsoleJudge,
                  int timeLimitMs = kConsoleTimeLimitMs);
  // Sets the window text and the title label.
  void SetTitle(const std::string& title);
  // Off screen (5000 pixels above the top): the run is not seen, and the
  // window closes at the end whatever the verdict.
  void SetUnseen(bool unseen);
  // Shows the window modally; mrOk (1) for a good run, mrCancel (2) otherwise.
  int Execute();

  const TConsoleOutcome& Outcome() const;
  bool IsRunning() const;

  QLabel* Image1 = nullptr;       // the banner
  QLabel* Label1 = nullptr;       // the title
  QFrame* Bevel1 = nullptr;       // the coloured strip
  QPlainTextEdit* Memo1 = nullptr;
  QFrame* Panel1 = nullptr;       // the bottom panel
  QPushButton* BtnAnnuler = nullptr;

  // "Annuler": a running program is ended, and the window closes with Cancel
  // once its end has come.
  void BtnAnnulerClick();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void ShowLater();
  void ShowPendingLines();
  void ProgramEnded();
  void Conclude();
  void Finish(int result);

  std::unique_ptr<TConsoleRun> run_;
  TConsoleJudge judge_ = DefaultConsoleJudge;
  TConsoleOutcome empty_;
  int tag_ = 0;  // 1 once the program was started
  bool unseen_ = false;
  bool cancelAsked_ = false;
  bool idleHeld_ = false;
  std::size_t shown_ = 0;       // lines already in the memo
  bool showScheduled_ = false;
  bool ended_ = false;          // the program has ended; the verdict waits for the memo
  bool good_ = false;
  bool concluded_ = false;
  std::string program_;
};

// Runs the program in a console window titled `title` and answers whether
// the run was good. With `visible` false the window runs off screen; the
// time limit ends the program all the same. `outcome`, when given, receives
// the lines and the end.
bool RunConsoleCommand(const std::string& title, const TProgramCall& call, bool visible,
                       const TConsoleJudge& judge = DefaultConsoleJudge, TConsoleOutcome* outcome = nullptr,
                       int timeLimitMs = kConsoleTimeLimitMs);
