#include "platform/process/process_runner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <csignal>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// Watches the application object for a quit while a wait runs: the quit
// stops the wait instead of being handled underneath it.
class TQuitWatcher : public QObject {
 public:
  explicit TQuitWatcher(QEventLoop& loop) : loop_(loop) {}
  bool quitSeen = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
      quitSeen = true;
      loop_.exit(0);
      return true;  // handed back to the main loop once the wait is over
    }
    return false;
  }

 private:
  QEventLoop& loop_;
};

// The start time of a process in clock ticks since boot (field 22 of its
// stat file); 0 when the process is gone.
std::uint64_t StartTicks(std::int64_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return 0;
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // After the command come the state (field 3) ... the start time (field 22).
  // A process that has ended but not yet been collected by its parent (state
  // Z or X) counts as gone: there is nothing left to end.
  for (int i = 3; i <= 22; ++i) {
    if (!(fields >> field)) return 0;
    if (i == 3 && (field == "Z" || field == "X")) return 0;
  }
  try {
    return std::stoull(field);
  } catch (...) {
    return 0;
  }
}

// A running process's executable file name; empty when it cannot be read.
QString ExecutableName(std::int64_t pid) {
  const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
  return QFileInfo(exe).fileName();
}

struct TStarted {
  std::int64_t pid;
  std::uint64_t startTicks;
  QString program;
};

std::mutex& StartedLock() {
  static std::mutex lock;
  return lock;
}

std::vector<TStarted>& Started() {
  static std::vector<TStarted> started;
  return started;
}

// Why a program could not be started: missing, or there but not runnable.
int StartFailure(const QString& program) {
  if (program.contains(QLatin1Char('/'))) return QFileInfo::exists(program) ? kRunAccessDenied : kRunFileNotFound;
  return QStandardPaths::findExecutable(program).isEmpty() ? kRunFileNotFound : kRunAccessDenied;
}

}  // namespace

void RememberStartedProcess(std::int64_t pid, const QString& program) {
  if (pid <= 0) return;
  const std::uint64_t ticks = StartTicks(pid);
  std::lock_guard<std::mutex> guard(StartedLock());
  auto& started = Started();
  // Forget the ones that have ended, so the list stays as long as what runs.
  std::erase_if(started, [](const TStarted& s) { return StartTicks(s.pid) != s.startTicks; });
  started.push_back({pid, ticks, program});
}

bool KillStartedProcesses(const QString& name) {
  std::vector<TStarted> candidates;
  {
    std::lock_guard<std::mutex> guard(StartedLock());
    candidates = Started();
  }
  bool last = false;
  for (const TStarted& s : candidates) {
    // Gone, or the id now belongs to another process: not ours any more.
    if (s.startTicks == 0 || StartTicks(s.pid) != s.startTicks) continue;
    const bool match = ExecutableName(s.pid).compare(name, Qt::CaseInsensitive) == 0 ||
                       s.program.compare(name, Qt::CaseInsensitive) == 0 ||
                       QFileInfo(s.program).fileName().compare(name, Qt::CaseInsensitive) == 0;
    if (!match) continue;
    last = ::kill(static_cast<pid_t>(s.pid), SIGTERM) == 0;
  }
  return last;
}

int WaitForProgram(const QString& program, const QStringList& arguments, int timeoutMs, int* exitStatus,
                   const QString& workingFolder) {
  if (exitStatus != nullptr) *exitStatus = -1;
  if (program.isEmpty()) return kRunFileNotFound;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setStandardInputFile(QProcess::nullDevice());
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  // A group of its own, so that ending a program cut short also ends the
  // programs it started (a launcher script and the real program behind it).
  process.setChildProcessModifier([] { ::setpgid(0, 0); });
  process.start();
  if (!process.waitForStarted(-1)) return StartFailure(program);
  RememberStartedProcess(process.processId(), program);

  QEventLoop loop;
  bool ended = false;
  bool timedOut = false;
  QObject::connect(&process, &QProcess::finished, &loop, [&] {
    ended = true;
    loop.exit(0);
  });
  QTimer timer;
  if (timeoutMs > 0) {
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
      timedOut = true;
      loop.exit(0);
    });
    timer.start(timeoutMs);
  }
  TQuitWatcher watcher(loop);
  QCoreApplication* app = QCoreApplication::instance();
  if (app != nullptr) app->installEventFilter(&watcher);
  // A quit asked through QCoreApplication::exit() ends every running loop,
  // this one included, without a quit event: exec() then returns early.
  if (process.state() != QProcess::NotRunning) loop.exec();
  else ended = true;
  if (app != nullptr) app->removeEventFilter(&watcher);

  if (ended || process.state() == QProcess::NotRunning) {
    if (exitStatus != nullptr && process.exitStatus() == QProcess::NormalExit) *exitStatus = process.exitCode();
    return 0;
  }
  // The wait was cut short: the program is ended with it, and its group.
  const auto group = static_cast<pid_t>(process.processId());
  if (group > 0) ::kill(-group, SIGTERM);
  if (!process.waitForFinished(3000)) {
    if (group > 0) ::kill(-group, SIGKILL);
    process.waitForFinished(2000);
  }
  if (watcher.quitSeen && app != nullptr) QCoreApplication::postEvent(app, new QEvent(QEvent::Quit));
  return timedOut ? kRunTimedOut : kRunInterrupted;
}
