// Start-up time of the program to its first painted main window, with a large
// application INI (2 MB) and with a small one.
//
//   build/bench/startup [runs]      runs the measurement (default 15 runs each)
//   build/bench/startup --once      one start, as the measurement runs it
//
// Each run is a process of its own, timed from just before it is started (so
// the loading and linking of its shared libraries count) by the measuring
// process's clock. Two kinds of run alternate:
// - this benchmark started with --once: it starts as the program does (the
//   single-instance lock, the application, the language file, the main window,
//   linked against the same libraries) and prints the time of the main
//   window's first paint, measured from the process's start and from main();
// - the program itself with VARNEL_QUIT_WHEN_SHOWN=1: it closes its main
//   window as soon as it is shown and has opened its project, and the whole
//   run to its exit is timed.
// Headless (offscreen) unless a display is given. Pin with `taskset -c N` for
// one-core figures (children inherit the mask).
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/main_form.h"
#include "mainwindow/program_entry.h"
#include "platform/vcl/memory_policy.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/translation.h"
#include "services/toolbox/program_version.h"

namespace {

using Clock = std::chrono::system_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double EpochMilliseconds() { return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count(); }

int RunOnce(int argc, char** argv) {
  const auto mainStart = Clock::now();
  KeepFreedMemoryForReuse();
  TSingleInstance guard(RuntimeFolder(), SingleInstanceName(RunningProgramFile()));
  if (!guard.Acquired()) return 2;
  PrepareApplication();
  QApplication app(argc, argv);
  InitTranslation();
  TRunHooks hooks;
  hooks.ProgramFile = VARNEL_PROGRAM;
  hooks.FirstPaint = [mainStart](TMainForm* form) {
    const double fromMain = MillisecondsSince(mainStart);
    std::printf("painted %.3f %.1f\n", EpochMilliseconds(), fromMain);
    std::fflush(stdout);
    form->close();
  };
  const int result = RunMainWindow(app, hooks);
  DoneTranslation();
  return result;
}

// An application INI of about `bytes` bytes, as a long-used installation has:
// the settings, many known projects with their sections, styles and lists.
std::string LargeAppIni(std::size_t bytes) {
  std::string text = "[CONFIG]\r\nLTAB=4\r\nmaxmodif=10\r\nFont navig name=Tahoma\r\nFont navig size=12\r\n";
  text += "[STYLES]\r\nNormal=Arial,10,0,-\r\nTitre 1=Arial,18,0,G\r\n";
  std::string projects;
  std::string sections;
  int n = 0;
  while (text.size() + projects.size() + sections.size() < bytes) {
    const std::string name = "PROJET" + std::to_string(n);
    projects += "P" + std::to_string(n) + "=/home/auteur/Documents/Aides/" + name + "/" + name + ".TBX\r\n";
    sections += "[" + name + "]\r\nDate de creation=12/03/2019\r\nRépertoire du projet=/home/auteur/Documents/Aides/" +
                name + "/\r\nProtection=0\r\nBmp Format=2\r\nGif Max=15\r\nSEPARATEUR_URL=-\r\nTITRE=Aide de " +
                name + "\r\nCOPYRIGHT=(c) Auteur\r\nRubrique Ouverte=Introduction\r\nLANG_PRJ=fr\r\n";
    ++n;
  }
  text += "[Projets]\r\nNombre de Projets=" + std::to_string(n) + "\r\n" + projects + sections;
  return text;
}

struct Figures {
  std::vector<double> fromExec;
  std::vector<double> fromMain;
  std::vector<double> wholeRun;
};

// Starts `program` and waits for its end; false when it did not end in time.
bool RunChild(QProcess& child, const QProcessEnvironment& env, const std::string& program, const QStringList& args) {
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::SeparateChannels);
  child.start(QString::fromStdString(program), args);
  if (child.waitForFinished(60000)) return true;
  std::fprintf(stderr, "a start did not end\n");
  child.kill();
  child.waitForFinished();
  return false;
}

Figures Measure(const std::string& self, const std::string& session, int runs) {
  Figures f;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_DATA_HOME", QString::fromStdString(session + "data"));
  env.insert("XDG_RUNTIME_DIR", QString::fromStdString(session + "run"));
  if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY")) env.insert("QT_QPA_PLATFORM", "offscreen");
  if (!env.contains("QTWEBENGINE_CHROMIUM_FLAGS")) env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QProcessEnvironment quitting = env;
  quitting.insert(kQuitWhenShownVariable, "1");
  for (int i = 0; i < runs; ++i) {
    // Which kind goes first alternates, so neither always finds warm caches.
    for (int k = 0; k < 2; ++k) {
      if ((i + k) % 2 == 0) {
        QProcess child;
        const double started = EpochMilliseconds();
        if (!RunChild(child, env, self, {"--once"})) continue;
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QStringList parts = out.section('\n', 0, 0).split(' ');
        if (parts.size() != 3 || parts[0] != "painted") {
          std::fprintf(stderr, "unexpected output: %s\n", out.toLocal8Bit().constData());
          continue;
        }
        f.fromExec.push_back(parts[1].toDouble() - started);
        f.fromMain.push_back(parts[2].toDouble());
      } else {
        QProcess child;
        const double started = EpochMilliseconds();
        if (!RunChild(child, quitting, VARNEL_PROGRAM, {})) continue;
        const double ended = EpochMilliseconds();
        if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
          std::fprintf(stderr, "the program ended with %d: %s\n", child.exitCode(),
                       child.readAllStandardError().constData());
          continue;
        }
        f.wholeRun.push_back(ended - started);
      }
    }
  }
  return f;
}

void Report(const char* label, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("  %-28s min %7.1f  median %7.1f  mean %7.1f  max %7.1f ms\n", label, v.front(), v[v.size() / 2],
              sum / static_cast<double>(v.size()), v.back());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--once") return RunOnce(argc, argv);
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  QCoreApplication app(argc, argv);
  const std::string self = RunningProgramFile();
  const std::string root = QDir::tempPath().toStdString() + "/varnel-startup-bench/";
  for (const auto& [label, bytes] : {std::pair<const char*, std::size_t>{"2 MB application INI", 2u << 20},
                                     std::pair<const char*, std::size_t>{"small application INI", 2048}}) {
    const std::string session = root + std::to_string(bytes) + "/";
    ForceFolder(session + "data/Varnel");
    ForceFolder(session + "run");
    QFile::setPermissions(QString::fromStdString(session + "run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFileAtomic(session + "data/Varnel/varnel.ini", LargeAppIni(bytes));
    // An installed work folder: no first-start installation in the runs.
    WriteFileAtomic(session + "data/Varnel/version.txt", ProgramFileVersion());
    ForceFolder(session + "data/Varnel/SYSTEM.VRN/SCRIPT");
    WriteFileAtomic(session + "data/Varnel/SYSTEM.VRN/SCRIPT/autotitre.spr", "");
    Measure(self, session, 1);  // the first start makes the work folder's folders
    const Figures f = Measure(self, session, runs);
    std::printf("%s (%lld bytes), %zu runs, start to first painted main window:\n", label,
                static_cast<long long>(FileSizeOf(session + "data/Varnel/varnel.ini")), f.fromExec.size());
    std::fflush(stdout);
    Report("from process start", f.fromExec);
    Report("from main()", f.fromMain);
    Report("whole run, quit when shown", f.wholeRun);
  }
  return 0;
}
