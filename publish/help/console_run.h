#pragma once
// A console program run for the publication (the HTML Help compiler, pdftk):
// its output lines kept as the author reads them (Windows-1252, trimmed of
// blanks and control characters at both ends) and the verdict on its run.
// The console window shows one of these; without a window it is waited for
// in a nested event loop.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/console_runner.h"

// A program and its arguments, never joined into one command line, so that
// blanks and quotes in paths or passwords reach the program unchanged.
struct TProgramCall {
  std::string Program;
  std::vector<std::string> Arguments;
  std::string Folder;  // the working folder; empty keeps the current one
};

// Ten minutes: the help compilers of large projects take minutes, not hours.
inline constexpr int kConsoleTimeLimitMs = 10 * 60 * 1000;

struct TConsoleOutcome {
  std::string Program;
  TConsoleEnd End;
  std::vector<std::string> Lines;
  // A line holds ": error:" (the compilers' own mark of a failed file).
  bool ErrorMark = false;
  // Why the run failed, for the author (empty when it succeeded).
  std::string Failure;
};

// The verdict on a finished run; it may also fill Failure.
using TConsoleJudge = std::function<bool(TConsoleOutcome& outcome)>;
// The verdict of the console window: the program ran to its end and printed
// no ": error:".
bool DefaultConsoleJudge(TConsoleOutcome& outcome);

class TConsoleRun {
 public:
  TConsoleRun(const TProgramCall& call, int timeLimitMs = kConsoleTimeLimitMs);
  // Called on the main thread: lines from `first` on were appended; then the end.
  std::function<void(std::size_t first)> OnLines;
  std::function<void()> OnEnd;
  // Starts the program; an empty program raises "No Commandline to execute".
  void Start();
  bool IsRunning() const { return runner_.IsRunning(); }
  bool Ended() const { return ended_; }
  // Ends the program (the author's "Annuler").
  void Cancel() { runner_.Kill(); }
  TConsoleOutcome& Outcome() { return outcome_; }

 private:
  void AddLines(const QStringList& lines);
  TConsoleRunner runner_;
  TConsoleOutcome outcome_;
  bool ended_ = false;
};

// Runs the program without a window and waits for its end; every window
// and timer stays live meanwhile. `judge` (default: the console window's)
// gives the answer.
bool RunConsoleProgram(const TProgramCall& call, TConsoleOutcome& outcome, int timeLimitMs = kConsoleTimeLimitMs,
                       const TConsoleJudge& judge = DefaultConsoleJudge);

// The French text of an ended run that did not succeed: the program missing,
// killed, out of time or ended with a code; empty when none of those.
std::string ConsoleEndText(const TConsoleOutcome& outcome);
