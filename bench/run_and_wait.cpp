// The processor time the program spends while it waits for an external
// program: RunAndWait (a nested event loop woken by the program's end) beside
// a polling loop that checks the program's state and handles events without
// sleeping between checks. Both wait for "sleep N" (N = 10 seconds unless
// given as the first argument); the CPU time is the program's own (user +
// system, getrusage RUSAGE_SELF, the child's excluded), the wall time is
// measured around the wait. A timer ticks every 50 ms during both waits, to
// show that events are handled in both.
//
//   ./build/bench/run_and_wait [seconds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include "services/files/external_programs.h"

namespace {

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TMeasure {
  double cpu, wall;
  int ticks;
};

template <typename Wait>
TMeasure Measure(Wait wait) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(50);
  QElapsedTimer clock;
  const double cpu0 = CpuSeconds();
  clock.start();
  wait();
  const double wall = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  return {CpuSeconds() - cpu0, wall, ticks};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string seconds = argc > 1 ? argv[1] : "10";
  const TMeasure engine = Measure([&] {
    int status = -1;
    if (RunAndWait("sleep " + seconds, 1, &status) != 0 || status != 0) std::fprintf(stderr, "RunAndWait failed\n");
  });
  const TMeasure polling = Measure([&] {
    QProcess process;
    process.start(QStringLiteral("sleep"), {QString::fromStdString(seconds)});
    process.waitForStarted();
    while (process.state() != QProcess::NotRunning) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      process.waitForFinished(0);  // reads the state, does not wait
    }
  });
  std::printf("%-28s %10s %10s %12s %8s\n", "wait", "wall (s)", "CPU (s)", "CPU / wall", "ticks");
  auto row = [](const char* name, const TMeasure& m) {
    std::printf("%-28s %10.2f %10.3f %11.1f%% %8d\n", name, m.wall, m.cpu, 100.0 * m.cpu / m.wall, m.ticks);
  };
  row("RunAndWait (event loop)", engine);
  row("polling loop", polling);
  return 0;
}
