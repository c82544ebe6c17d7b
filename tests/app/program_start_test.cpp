// The program as a user starts it: a process of its own, headless.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "common/test_support.h"
#include "mainwindow/program_entry.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/program_version.h"

namespace {

// One user session: its runtime folder (where the lock lives) and data folder.
class Session {
 public:
  Session() {
    run_ = dir / "run/";
    data_ = dir / "data/";
    ForceFolder(run_);
    chmod(run_.c_str(), 0700);
    ForceFolder(data_);
    // An installed work folder, so that the program does not install its data and start again.
    WriteBytes(DataWorkFolder() + "version.txt", ProgramFileVersion());
    WriteBytes(DataWorkFolder() + "SYSTEM.VRN/SCRIPT/autotitre.spr", "");
  }
  ~Session() {
    for (auto& p : processes_) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }

  // Starts the program file with the arguments; the process is stopped when the session ends.
  // With `quitWhenShown` the program ends once its main window has been shown.
  QProcess* Start(const std::string& program, const QStringList& arguments, bool quitWhenShown = false) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(run_));
    env.insert("XDG_DATA_HOME", QString::fromStdString(data_));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("HOME", QString::fromStdString(dir.Path()));
    env.remove(kQuitWhenShownVariable);
    if (quitWhenShown) env.insert(kQuitWhenShownVariable, "1");
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QString::fromStdString(program), arguments);
    process->waitForStarted(10000);
    processes_.push_back(std::move(process));
    return processes_.back().get();
  }

  // A copy of the program in a folder of its own (as on a removable drive).
  std::string CopyOfProgram(const std::string& folderName) {
    const std::string folder = dir / (folderName + "/");
    ForceFolder(folder);
    const std::string target = folder + "varnel";
    QFile::copy(VARNEL_PROGRAM, QString::fromStdString(target));
    QFile::setPermissions(QString::fromStdString(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return target;
  }

  std::string LockFile() const { return run_ + "VARNEL.exo7"; }
  std::string DataWorkFolder() const { return data_ + "Varnel/"; }

  // True once the program has made its data folders in the work folder.
  static bool WaitStarted(const std::string& workFolder) {
    return QTest::qWaitFor([&] { return DirectoryExists(workFolder + "NOTES.VRN"); }, 20000);
  }

  TempDir dir;

 private:
  std::string run_;
  std::string data_;
  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST(ProgramStartTest, LockIsNamedAfterTheProgramFile) {
  EXPECT_EQ(SingleInstanceName("/usr/bin/varnel"), "VARNEL.exo7");
  EXPECT_EQ(SingleInstanceName("/opt/x/Varnel-2"), "VARNEL-2.exo7");
  EXPECT_EQ(ExtractFileName(RunningProgramFile()), "test_app");
}

TEST(ProgramStartTest, SecondStartEndsAtOnceWhateverItsArguments) {
  Session session;
  QProcess* first = session.Start(VARNEL_PROGRAM, {});
  ASSERT_TRUE(Session::WaitStarted(session.DataWorkFolder()));
  EXPECT_TRUE(FileExists(session.LockFile()));

  const std::string copy = session.CopyOfProgram("prog");
  const QStringList argumentSets[] = {{}, {"-p"}, {"projet.TBX"}, {"-P", "x"}};
  for (const QStringList& arguments : argumentSets) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    QProcess* second = session.Start(copy, arguments);
    ASSERT_TRUE(second->waitForFinished(30000)) << "the second start does not end";
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
  }
  EXPECT_FALSE(DirectoryExists(ExtractFilePath(copy) + "SYSTEM.VRN")) << "no start-up work was done";
  EXPECT_EQ(first->state(), QProcess::Running);

  // However old the lock of a running program is, it holds.
  struct utimbuf old {};
  old.actime = old.modtime = std::time(nullptr) - 7200;
  utime(FsPath(session.LockFile()).c_str(), &old);
  QProcess* late = session.Start(VARNEL_PROGRAM, {});
  ASSERT_TRUE(late->waitForFinished(30000));
  EXPECT_EQ(late->exitCode(), 0);
  EXPECT_EQ(first->state(), QProcess::Running);

  // A program that died without letting its lock go does not lock the user out.
  first->kill();
  first->waitForFinished(5000);
  ASSERT_TRUE(FileExists(session.LockFile()));
  QProcess* next = session.Start(VARNEL_PROGRAM, {});
  EXPECT_FALSE(next->waitForFinished(1500)) << "the next start runs";
  EXPECT_EQ(next->state(), QProcess::Running);
}

TEST(ProgramStartTest, DashPMakesTheProgramFolderTheWorkFolder) {
  const struct {
    QStringList arguments;
    bool portable;
  } cases[] = {
      {{"-p"}, true},
      {{"projet.TBX", "-p"}, true},
      {{"-P"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    Session session;
    const std::string program = session.CopyOfProgram("usb");
    QProcess* process = session.Start(program, c.arguments);
    const std::string expected = c.portable ? ExtractFilePath(program) : session.DataWorkFolder();
    const std::string other = c.portable ? session.DataWorkFolder() : ExtractFilePath(program);
    ASSERT_TRUE(Session::WaitStarted(expected));
    EXPECT_FALSE(DirectoryExists(other + "NOTES.VRN"));
    EXPECT_EQ(process->state(), QProcess::Running);
  }
}

// Start-up measurements: the program writes where it is asked the time at
// which its main window painted itself once the start was over.
TEST(ProgramStartTest, ShownMarkGivesTheTimeTheWindowWasShown) {
  Session session;
  const std::string mark = session.DataWorkFolder() + "shown.txt";
  const auto now = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
  };
  const double before = now();
  qputenv(kShownMarkVariable, QByteArray::fromStdString(mark));
  QProcess* process = session.Start(VARNEL_PROGRAM, {}, true);
  qunsetenv(kShownMarkVariable);
  ASSERT_TRUE(process->waitForFinished(60000));
  EXPECT_EQ(process->exitCode(), 0);
  const double after = now();
  ASSERT_TRUE(FileExists(mark));
  const double shown = std::stod(ReadBytes(mark));
  EXPECT_GT(shown, before);
  EXPECT_LT(shown, after);
}

// The web engine, Qt Pdf, libvips, libcurl, libtidy and libemf2svg are loaded
// when first used: the loader binds none of their libraries when the program
// starts, and the browser and PDF modules lie beside the program.
TEST(ProgramStartTest, StartBindsNoLibraryLoadedOnFirstUse) {
  QProcess ldd;
  ldd.start("ldd", {VARNEL_PROGRAM});
  ASSERT_TRUE(ldd.waitForFinished(30000));
  const QString libraries = QString::fromLocal8Bit(ldd.readAllStandardOutput());
  ASSERT_TRUE(libraries.contains("libQt6Widgets.so")) << libraries.toStdString();
  for (const char* late : {"libQt6WebEngine", "libQt6WebChannel", "libQt6Qml", "libQt6Quick", "libQt6Pdf", "libvips",
                           "libcurl", "libtidy", "libemf2svg", "libuemf"})
    EXPECT_FALSE(libraries.contains(late)) << late;

  const struct {
    const char* module;
    const char* library;
  } modules[] = {{"libvarnel_browser.so", "libQt6WebEngineWidgets.so"}, {"libvarnel_pdf.so", "libQt6PdfWidgets.so"}};
  for (const auto& m : modules) {
    const std::string module = ExtractFilePath(VARNEL_PROGRAM) + m.module;
    ASSERT_TRUE(FileExists(module)) << m.module;
    ldd.start("ldd", {QString::fromStdString(module)});
    ASSERT_TRUE(ldd.waitForFinished(30000));
    EXPECT_TRUE(QString::fromLocal8Bit(ldd.readAllStandardOutput()).contains(m.library)) << m.module;
  }
}

}  // namespace

namespace {

TEST(ProgramStartTest, FirstStartInstallsTheDataAndRunsAgainInTheSameProcess) {
  // Ended by its first start, the process would leave whoever started it
  // (xvfb-run and its display, a terminal) before the restarted program shows
  // its window. The same process runs again: the one started ends only when
  // the restarted program does.
  for (const bool quitWhenShown : {false, true}) {
    SCOPED_TRACE(quitWhenShown ? "quit when shown" : "left running");
    Session session;
    DeleteFile(session.DataWorkFolder() + "version.txt");
    DeleteFile(session.DataWorkFolder() + "SYSTEM.VRN/SCRIPT/autotitre.spr");
    QProcess* first = session.Start(VARNEL_PROGRAM, {}, quitWhenShown);
    if (quitWhenShown) {
      ASSERT_TRUE(first->waitForFinished(60000)) << "the window is shown, then closed";
      EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(first->exitCode(), 0);
      // Closed as the user closes it: the restarted program's settings are written.
      EXPECT_NE(ReadBytes(session.DataWorkFolder() + "varnel.ini").find("Projet ouvert="), std::string::npos);
    } else {
      // The restarted program has come as far as its settings (the installing
      // run goes no further than the data), in the same process, which holds the lock.
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return ReadBytes(session.DataWorkFolder() + "varnel.ini").find("Chemin Tebrix=") != std::string::npos; },
          60000));
      EXPECT_EQ(first->state(), QProcess::Running);
      EXPECT_EQ(std::atoll(ReadBytes(session.LockFile()).c_str()), first->processId());
      // It does not install again; a further start ends at once.
      QProcess* again = session.Start(VARNEL_PROGRAM, {});
      ASSERT_TRUE(again->waitForFinished(30000));
      EXPECT_EQ(again->exitCode(), 0);
      EXPECT_FALSE(first->waitForFinished(1000)) << "the restarted program runs on";
    }
    EXPECT_TRUE(FileExists(session.DataWorkFolder() + "SYSTEM.VRN/SCRIPT/autotitre.spr"));
    EXPECT_EQ(Trim(ReadBytes(session.DataWorkFolder() + "version.txt")), ProgramFileVersion());
    for (const char* folder : {"ARCHIVES.VRN", "DATABASE.VRN", "NOTES.VRN", "IMAGES.VRN", "MODELES.VRN/PROJETS",
                               "SYSTEM.VRN/SCRIPT", "SYSTEM.VRN/CSS"}) {
      EXPECT_TRUE(DirectoryExists(session.DataWorkFolder() + folder)) << folder;
    }
  }
}

}  // namespace
