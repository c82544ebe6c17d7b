#pragma once
// The program's start: the single-instance guard and the run of the main
// window. The main block (app/main.cpp) takes the guard before anything else,
// makes the application, then runs the main window until its loop ends.
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QLockFile;
class TMainForm;

// The running program's file, read from the system (no application object needed).
std::string RunningProgramFile();

// The name of the single-instance lock: the program file's name without its
// folder, in upper case, followed by ".exo7" ("VARNEL.exo7").
std::string SingleInstanceName(const std::string& programFile);

// The folder of per-session files such as the lock: $XDG_RUNTIME_DIR when it
// names a folder, else a private folder under the system's temporary folder.
std::string RuntimeFolder();

// One running instance of the program per user session: a lock file in the
// runtime folder, held for the whole run. A lock left by a program that
// ended without releasing it (a crash) is taken over; a lock held by a
// running instance never is, however old it is.
class TSingleInstance {
 public:
  TSingleInstance(const std::string& folder, const std::string& name);
  ~TSingleInstance();
  TSingleInstance(const TSingleInstance&) = delete;
  TSingleInstance& operator=(const TSingleInstance&) = delete;
  // False when another instance holds the lock: the program must end at once.
  bool Acquired() const { return acquired_; }
  // Lets the lock go (before the program starts itself again).
  void Release();
  std::string LockFile() const { return file_; }

 private:
  std::string file_;
  std::unique_ptr<QLockFile> lock_;
  bool acquired_ = false;
};

// The guard of this run, so that a restart can let it go first; nullptr in
// runs without one (tests).
TSingleInstance* RunningInstance();
void SetRunningInstance(TSingleInstance* instance);

// Hooks of a run, for measurements: called once the main window has painted
// itself for the first time.
struct TRunHooks {
  std::function<void(TMainForm*)> FirstPaint;
  // The program file the run stands for (its folder holds the program's
  // data and help); empty: the running program.
  std::string ProgramFile;
};

// The environment variable that makes a run end once its main window has
// been shown: with any value but "" or "0", the window is closed as the user
// closes it as soon as it has painted itself and its first activation (which
// opens the project) is over, and the program ends with 0; with 1 when the
// window would not close or an error message came up. Messages are written
// to the error output and answered No (else Cancel, else OK). Checks start
// the program as a user would with it.
inline constexpr const char* kQuitWhenShownVariable = "VARNEL_QUIT_WHEN_SHOWN";

// The environment variable of start-up measurements: given a file name, the
// program writes to that file the time of its main window's first paint after
// the first activation has shown the project, as milliseconds since the epoch
// ("1765650000123.456"), then goes on as usual.
inline constexpr const char* kShownMarkVariable = "VARNEL_SHOWN_MARK";

// Sets the application's title, lets pending events through twice, makes the
// main window (with the command-line arguments after the program's name),
// shows it maximised and runs the event loop; returns the loop's result, or
// 0 at once when the main window's first start has asked for a restart.
int RunMainWindow(QApplication& app, const TRunHooks& hooks = {});

// A first start has installed the program's data: the program is to start
// again once this run has ended and written what it holds.
void RequestRestart();
bool RestartPending();

// Replaces this process by a new run of the running program with the given
// arguments (the program's name first), once the caller has ended its run and
// let its guard go. The new run keeps the process, so whoever started the
// program (a terminal, a desktop, xvfb-run with its display) goes on waiting
// for it. Returns only when that fails, with the reason.
std::string RestartInPlace(const std::vector<std::string>& arguments);
