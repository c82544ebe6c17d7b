// Running external programs: waiting without freezing the window, the quit
// that arrives meanwhile, ending only our own processes, the image editors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <csignal>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "common/test_support.h"
#include "platform/process/process_runner.h"
#include "services/files/external_programs.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {

// A process is running (not gone, not a zombie).
bool Running(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

bool WaitUntilGone(pid_t pid) {
  for (int i = 0; i < 100 && Running(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return !Running(pid);
}

TEST(RunAndWait, AnswersAndTheProgramsOwnExitStatus) {
  struct Case {
    const char* command;
    int result;
    int status;
  };
  const std::vector<Case> cases = {
      {"true", 0, 0},
      {"false", 0, 1},  // a program that fails still ran to its end
      {"sh -c \"exit 7\"", 0, 7},
      {"/nonexistent/program.exe", 2, -1},
      {"programme-qui-n-existe-pas", 2, -1},
      {"", 2, -1},
      {"/etc/hostname", 5, -1},  // there, but not a program
  };
  for (const Case& c : cases) {
    int status = 12345;
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(RunAndWait(c.command, 1, &status), c.result) << c.command;
    EXPECT_EQ(status, c.status) << c.command;
    EXPECT_LT(timer.elapsed(), 5000) << c.command << ": a start failure answers at once";
  }
  // Without the out value the answer is the same.
  EXPECT_EQ(RunAndWait("false", 1), 0);
}

TEST(RunAndWait, EventsAreHandledWhileItWaits) {
  int ticks = 0;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(20);
  EXPECT_EQ(RunAndWait("sleep 0.5", 1), 0);
  EXPECT_GE(ticks, 5) << "timers kept running during the wait";
}

TEST(RunAndWait, AProgramCutShortByTheTimeIsEndedWithWhatItStarted) {
  TempDir dir;
  const std::string pidFile = dir / "enfant.pid";
  int status = 0;
  QElapsedTimer timer;
  timer.start();
  // The shell starts a grandchild and waits for it: both must end.
  const int rc = WaitForProgram("sh", {"-c", QString::fromStdString("sleep 30 & echo $! > " + pidFile + "; wait")},
                                500, &status);
  EXPECT_EQ(rc, kRunTimedOut);
  EXPECT_EQ(status, -1);
  EXPECT_LT(timer.elapsed(), 10000);
  const pid_t grandchild = std::stoi(ReadBytes(pidFile));
  EXPECT_TRUE(WaitUntilGone(grandchild)) << "the program's own children end with it";
}

// The main window of the program, as far as shutting down goes: closing it
// saves, and the end of the main loop runs the rest of the shut-down.
class TMainWindowStandIn : public QWindow {
 public:
  bool closedAndSaved = false;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::Close) closedAndSaved = true;
    return QWindow::event(e);
  }
};

TEST(RunAndWait, AQuitDuringTheWaitStopsItAndTheProgramShutsDownNormally) {
  // Two ways a quit comes: the main window closed by the user, and the
  // program's own quit command.
  for (const bool byClosingTheWindow : {true, false}) {
    TMainWindowStandIn window;
    window.resize(200, 100);
    window.show();
    bool shutDown = false;
    const QMetaObject::Connection c =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { shutDown = true; });
    int rc = -1;
    int status = 0;
    qint64 waited = -1;
    bool loopStillRunning = false;
    QTimer::singleShot(0, [&] {
      QTimer::singleShot(300, [&] {
        if (byClosingTheWindow) window.close();
        else QCoreApplication::quit();
      });
      QElapsedTimer timer;
      timer.start();
      rc = RunAndWait("sleep 30", 1, &status);
      waited = timer.elapsed();
      // Back in the main loop's hands: it has not ended yet, and it will.
      loopStillRunning = !shutDown;
    });
    QTimer::singleShot(15000, [] { QCoreApplication::exit(99); });  // a hang fails instead of blocking
    const int appResult = QGuiApplication::exec();
    QObject::disconnect(c);
    EXPECT_EQ(rc, kRunInterrupted) << byClosingTheWindow;
    EXPECT_EQ(status, -1);
    EXPECT_GE(waited, 250);
    EXPECT_LT(waited, 5000) << "the wait stopped with the quit, not with the program";
    EXPECT_TRUE(loopStillRunning) << "the wait returned before the program ended";
    EXPECT_EQ(appResult, 0) << "the quit went on to the main loop";
    EXPECT_TRUE(shutDown);
    if (byClosingTheWindow) {
      EXPECT_TRUE(window.closedAndSaved);
    }
  }
}

TEST(KillProcessByName, EndsOnlyTheProcessesThisProgramStarted) {
  // Someone else's "sleep": a process this program did not start through its
  // launchers (forked here only to have one at hand).
  const pid_t others = fork();
  if (others == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(others, 0);
  const std::int64_t ours = ShellOpenProcess("sleep", "30");
  ASSERT_GT(ours, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ASSERT_TRUE(Running(static_cast<pid_t>(ours)));

  EXPECT_EQ(KillProcessByName("nothing-like-it"), 0) << "no match: nothing attempted";
  // Letter case does not matter.
  EXPECT_NE(KillProcessByName("SLEEP"), 0);
  EXPECT_TRUE(WaitUntilGone(static_cast<pid_t>(ours)));
  EXPECT_TRUE(Running(others)) << "a process this program did not start is left alone";
  // Once ended, there is nothing of ours left to end.
  EXPECT_EQ(KillProcessByName("sleep"), 0);

  ::kill(others, SIGKILL);
  ::waitpid(others, nullptr, 0);
}

TEST(KillProcessByName, AProcessThatHasEndedIsNotAttempted) {
  // A process recorded as ours that has ended since: its id may belong to
  // someone else by now, so nothing is sent to it.
  const pid_t child = fork();
  if (child == 0) {
    execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  RememberStartedProcess(child, "sleep");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(KillProcessByName("sleep"), 0);
}

struct TLaunch {
  std::string file, parameters;
};

class ExternalEditor : public ::testing::Test {
 protected:
  void SetUp() override {
    ini_ = std::make_unique<TIniFile32>(dir_ / "varnel.ini");
    previousIni_ = GetAppIni();
    SetAppIni(ini_.get());
    SetShellLauncher(&recorder_);
  }
  void TearDown() override {
    SetShellLauncher(nullptr);
    SetAppIni(previousIni_);
  }
  TempDir dir_;
  std::unique_ptr<TIniFile32> ini_;
  TIniFile32* previousIni_ = nullptr;
  std::vector<TLaunch> launched;
  struct TRecordingLauncher : TShellLauncher {
    std::vector<TLaunch>& launched;
    explicit TRecordingLauncher(std::vector<TLaunch>& l) : launched(l) {}
    std::int64_t Launch(const std::string& file, const std::string& parameters, const std::string&) override {
      launched.push_back({file, parameters});
      return std::int64_t{4242};
    }
  } recorder_{launched};
};

TEST_F(ExternalEditor, TheConfiguredEditorOrTheDesktopsOpener) {
  struct Case {
    const char* bmp;  // nullptr: not set
    const char* shg;
    const char* image;
    const char* file;  // what is started
    const char* parameters;
  };
  const std::vector<Case> cases = {
      {nullptr, nullptr, "/img/a.png", "/img/a.png", ""},  // nothing set: the desktop's opener
      {"PBRUSH.EXE", nullptr, "/img/a.png", "/img/a.png", ""},
      {"C:\\WINDOWS\\pbrush.exe", nullptr, "/img/a.png", "/img/a.png", ""},
      {"gimp", nullptr, "/img/a b.png", "gimp", "\"/img/a b.png\""},
      {"gimp", "shed", "/img/CARTE.SHG", "shed", "\"/img/CARTE.SHG\""},  // upper-case extension
      {"gimp", "ZIDE.EXE", "/img/carte.shg", "/img/carte.shg", ""},
      {"gimp", nullptr, "/img/carte.shg", "/img/carte.shg", ""},
      {"   ", nullptr, "/img/a.png", "/img/a.png", ""},
  };
  for (const Case& c : cases) {
    ini_->EraseSection("CONFIG");
    if (c.bmp != nullptr) ini_->WriteString("CONFIG", "BMP", c.bmp);
    if (c.shg != nullptr) ini_->WriteString("CONFIG", "SHG", c.shg);
    launched.clear();
    EditImageExternally(c.image);
    ASSERT_EQ(launched.size(), 1u) << c.image;
    EXPECT_EQ(launched[0].file, c.file) << c.image;
    EXPECT_EQ(launched[0].parameters, c.parameters) << c.image;
  }
  // An editor path longer than 256 characters is cut there.
  ini_->WriteString("CONFIG", "BMP", std::string(300, 'e'));
  launched.clear();
  EditImageExternally("/img/a.png");
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_EQ(launched[0].file, std::string(256, 'e'));
}

TEST_F(ExternalEditor, TheFileOfAMarkupImage) {
  ini_->WriteString("CONFIG", "BMP", "gimp");
  const std::string picture = dir_ / "logo.png";
  WriteBytes(picture, "x");
  struct Case {
    std::string element;
    std::string parameters;  // empty: nothing started
  };
  const std::vector<Case> cases = {
      {"<<BMP(C," + picture + ")>>", "\"" + picture + "\""},
      {"texte <<256(G," + picture + ",centre,Logo,0)>> suite", "\"" + picture + "\""},
      {"<<BMP(C,)>>", ""},
      {"pas d'image", ""},
      {"<<BMP>>", ""},
  };
  for (const Case& c : cases) {
    launched.clear();
    EditMarkupImage(c.element);
    if (c.parameters.empty()) {
      EXPECT_TRUE(launched.empty()) << c.element;
    } else {
      ASSERT_EQ(launched.size(), 1u) << c.element;
      EXPECT_EQ(launched[0].parameters, c.parameters) << c.element;
    }
  }
}

}  // namespace
