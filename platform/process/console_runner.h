#pragma once
// A console program run for its output: the program is started without a
// shell (program and argument list), its standard output and error are read
// together on a worker thread, cut into lines, and the lines reach the thread
// that made the runner in the order the program wrote them, in batches, through
// its event queue: one notice waits there at a time and takes every line read
// by then, so a program that writes fast never floods the queue. The end of
// the program is reported after its last line.
//
// The program runs in a process group of its own, so that Kill() also ends
// what it started. A time limit ends the program the same way.
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>

class QObject;
class QThread;
class QTimer;

// How the program ended.
struct TConsoleEnd {
  bool Started = false;     // the program could be started at all
  bool NormalExit = false;  // it ended by itself (not killed, not crashed)
  int ExitCode = -1;        // its exit code after a normal exit
  bool TimedOut = false;    // the time limit ended it
  bool Killed = false;      // Kill() ended it
  QString StartError;       // why it could not be started
};

// Raised by Start() for a program that cannot be run at all.
class EConsoleError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

class TConsoleRunner {
 public:
  TConsoleRunner();
  // A program still running is ended first; the worker thread is joined.
  ~TConsoleRunner();
  TConsoleRunner(const TConsoleRunner&) = delete;
  TConsoleRunner& operator=(const TConsoleRunner&) = delete;

  void SetCommand(const QString& program, const QStringList& arguments, const QString& workingFolder = QString());
  const QString& Program() const { return program_; }
  const QStringList& Arguments() const { return arguments_; }
  // Milliseconds from the start after which the program is ended; 0: none.
  void SetTimeLimit(int ms) { timeLimitMs_ = ms; }

  // Called on the runner's thread: each batch of lines (UTF-8 decoded, line
  // ends removed), then once the end.
  std::function<void(const QStringList& lines)> OnLines;
  std::function<void(const TConsoleEnd& end)> OnTerminated;

  // Starts the program. An empty program, or a second start, raises
  // EConsoleError ("No Commandline to execute" for the first). A program
  // that cannot be started is reported through OnTerminated (Started false),
  // from the event queue like every other end.
  void Start();
  // True from Start() until the end has been delivered.
  bool IsRunning() const { return running_; }
  // Ends the program and its group (SIGKILL); its end is then reported with
  // Killed set. Nothing when it does not run.
  void Kill();

 private:
  struct TShared;
  // Hands at most a batch of the lines read to OnLines; true when more wait.
  bool Deliver();
  void PostDelivery();
  void Finish(TConsoleEnd end);

  QString program_;
  QStringList arguments_;
  QString folder_;
  int timeLimitMs_ = 0;
  bool started_ = false;
  bool running_ = false;
  bool killed_ = false;
  bool timedOut_ = false;
  std::shared_ptr<TShared> shared_;
  std::unique_ptr<QObject> context_;  // receives the worker's posts on this thread
  std::unique_ptr<QThread> thread_;
  std::unique_ptr<QObject> worker_;   // lives in the worker thread
  std::unique_ptr<QTimer> limit_;
};
