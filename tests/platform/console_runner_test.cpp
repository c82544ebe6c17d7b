/*
 * Tests that run `/bin/sh` scripts through TConsoleRunner and check the lines and end report it
 * gives back. RunShell starts a runner and blocks in a local QEventLoop until OnTerminated quits
 * it, collecting every batch that OnLines delivers in between. It also records how many lines had
 * arrived at the end, to show that no line comes after it. ProcessGone polls /proc to confirm that
 * a pid started by a script has ended after a kill or after its runner was destroyed.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <csignal>
#include <string>

#include "common/test_support.h"
#include "platform/process/console_runner.h"

namespace {

struct TShellRun {
  QStringList lines;
  int batches = 0;
  // Stays -1 if OnTerminated never fired; otherwise it is the line count at the end, which tests
  // compare with the final count.
  int linesWhenEnded = -1;
  TConsoleEnd end;
  bool ended = false;
};

// Runs `sh -c script` and waits for its end; `during` acts on the running
// program once its first line has come.
TShellRun RunShell(const QString& script, int limitMs = 0, const std::function<void(TConsoleRunner&)>& during = {}) {
  TShellRun r;
  TConsoleRunner runner;
  runner.SetCommand("/bin/sh", {"-c", script});
  runner.SetTimeLimit(limitMs);
  QEventLoop loop;
  runner.OnLines = [&](const QStringList& lines) {
    // Only the first batch calls `during`, so an action such as Kill happens once and only after
    // the program has printed, that is, while it is surely running.
    const bool first = r.lines.isEmpty();
    r.lines += lines;
    ++r.batches;
    if (first && during) during(runner);
  };
  runner.OnTerminated = [&](const TConsoleEnd& end) {
    r.end = end;
    r.ended = true;
    r.linesWhenEnded = static_cast<int>(r.lines.size());
    // Ends the exec() below, so RunShell returns only after the end report has been stored.
    loop.quit();
  };
  runner.Start();
  EXPECT_TRUE(runner.IsRunning());
  loop.exec();
  EXPECT_FALSE(runner.IsRunning());
  return r;
}

bool ProcessGone(const std::string& pid) {
  // Gone, or ended and waiting to be collected.
  for (int i = 0; i < 200; ++i) {
    QFile stat(QString::fromStdString("/proc/" + pid + "/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    // A stat line reads "pid (name) state ...", and the name may hold spaces or parentheses, so
    // the state letter is taken two characters after the last ')'. Z and X mean ended.
    const int close = text.lastIndexOf(')');
    if (close > 0 && close + 2 < text.size() && (text[close + 2] == 'Z' || text[close + 2] == 'X')) return true;
    // Waits in an event loop rather than sleeping, so Qt events keep flowing; 200 rounds of 20 ms
    // give about four seconds before giving up.
    QEventLoop wait;
    QTimer::singleShot(20, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return false;
}

}  // namespace

TEST(ConsoleRunner, LinesComeInOrderWhateverTheirEnds) {
  // "\r\n", "\n" and a lone "\r" each end a line; an empty line stays; the
  // last line needs no end; the error output is read with the rest; a
  // character is decoded whole.
  const TShellRun r = RunShell("printf 'un\\r\\ndeux\\ntrois\\rquatre\\n\\nsix'; echo ' sept' >&2; printf 'caf\\303'; "
                         "sleep 0.05; printf '\\251\\n'; printf 'fin'");
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.lines, QStringList({"un", "deux", "trois", "quatre", "", "six sept", QString::fromUtf8("café"), "fin"}));
  EXPECT_TRUE(r.end.Started);
  EXPECT_TRUE(r.end.NormalExit);
  EXPECT_EQ(r.end.ExitCode, 0);
  EXPECT_EQ(r.linesWhenEnded, r.lines.size());
}

TEST(ConsoleRunner, ManyLinesArriveInBatchesInOrderBeforeTheEnd) {
  const TShellRun r = RunShell("i=0; while [ $i -lt 20000 ]; do echo \"ligne $i\"; i=$((i+1)); done; exit 3");
  ASSERT_EQ(r.lines.size(), 20000);
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(r.lines[i], QStringLiteral("ligne %1").arg(i));
  EXPECT_LT(r.batches, 20000);  // lines travel together, not one event each
  EXPECT_EQ(r.linesWhenEnded, 20000);
  EXPECT_TRUE(r.end.NormalExit);
  EXPECT_EQ(r.end.ExitCode, 3);
}

TEST(ConsoleRunner, KillEndsTheProgramAndWhatItStarted) {
  std::string child;
  // `$!` prints the background sleep's pid first; the test then checks that this child is gone
  // too, not only the shell that was killed.
  const TShellRun r = RunShell("sleep 60 & echo $!; wait", 0, [&](TConsoleRunner& runner) { runner.Kill(); });
  ASSERT_FALSE(r.lines.isEmpty());
  child = r.lines[0].toStdString();
  EXPECT_TRUE(r.end.Started);
  EXPECT_TRUE(r.end.Killed);
  EXPECT_FALSE(r.end.NormalExit);
  EXPECT_FALSE(r.end.TimedOut);
  EXPECT_TRUE(ProcessGone(child)) << child;
}

TEST(ConsoleRunner, TimeLimitEndsAProgramThatNeverStops) {
  // With a 300 ms limit the sleep is cut off; a timed-out run reports ExitCode -1 and is not
  // counted as Killed.
  const TShellRun r = RunShell("echo debut; sleep 60", 300);
  EXPECT_EQ(r.lines, QStringList({"debut"}));
  EXPECT_TRUE(r.end.TimedOut);
  EXPECT_FALSE(r.end.Killed);
  EXPECT_FALSE(r.end.NormalExit);
  EXPECT_EQ(r.end.ExitCode, -1);
}

TEST(ConsoleRunner, MissingProgramAndEmptyCommand) {
  TConsoleRunner missing;
  missing.SetCommand("/nonexistent/chmcmd", {"a.hhp"});
  TConsoleEnd end;
  bool ended = false;
  QEventLoop loop;
  missing.OnTerminated = [&](const TConsoleEnd& e) {
    end = e;
    ended = true;
    loop.quit();
  };
  missing.Start();
  // For a missing program OnTerminated may already have fired inside Start; calling exec then
  // would wait forever, so the loop runs only if the end has not come.
  if (!ended) loop.exec();
  EXPECT_FALSE(end.Started);
  EXPECT_FALSE(end.StartError.isEmpty());
  EXPECT_FALSE(missing.IsRunning());

  TConsoleRunner empty;
  // A command made only of spaces counts as empty, and Start throws instead of reporting through
  // OnTerminated.
  empty.SetCommand("  ", {});
  try {
    empty.Start();
    FAIL() << "an empty command must be refused";
  } catch (const EConsoleError& e) {
    EXPECT_STREQ(e.what(), "No Commandline to execute");
  }
  EXPECT_FALSE(empty.IsRunning());
}

TEST(ConsoleRunner, ARunnerLeftWhileItsProgramRunsEndsIt) {
  QString pidText;
  {
    TConsoleRunner runner;
    // `$$` is the shell's own pid; the runner is destroyed at the end of this block while `sleep
    // 60` still runs.
    runner.SetCommand("/bin/sh", {"-c", "echo $$; sleep 60"});
    QEventLoop loop;
    runner.OnLines = [&](const QStringList& lines) {
      pidText = lines.value(0);
      loop.quit();
    };
    runner.Start();
    loop.exec();
  }
  ASSERT_FALSE(pidText.isEmpty());
  EXPECT_TRUE(ProcessGone(pidText.toStdString()));
}
