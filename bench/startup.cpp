// Start-up time of the program, from its process's start to its main window
// painted with the sample project shown, started as the README's run command
// starts it (scripts/run-built.sh): the sample written into the user's work
// folder by the sample tool and registered there, then the program with the
// sample's project file as its argument, on an X display.
//
//   build/bench/startup [runs]      (default 15 runs with each application INI)
//
// Two application INIs: a small one and one of 2 MB (a long-used
// installation). Each run is a process of its own, timed from just before it
// is started (so the loading and linking of its shared libraries count) by
// this process's clock, to the time the program writes when its main window
// has painted itself after its first activation opened the sample
// (VARNEL_SHOWN_MARK); the program closes itself then (VARNEL_QUIT_WHEN_SHOWN),
// and the whole run to its exit is given too.
//
// On the display given (DISPLAY), else on a virtual X display (Xvfb) that the
// benchmark starts once for all runs, as xvfb-run gives the run command one.
// One-core figures: `taskset -c N build/bench/startup` (children inherit it).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/program_entry.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/program_version.h"

namespace {

double EpochMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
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

// A virtual X display for the runs, when none is given; stopped at the end.
class TVirtualDisplay {
 public:
  bool Start() {
    for (int n = 59; n < 99; ++n) {
      if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))) continue;
      server_.start("Xvfb", {QStringLiteral(":%1").arg(n), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
      if (!server_.waitForStarted(5000)) return false;
      for (int i = 0; i < 100 && server_.state() == QProcess::Running; ++i) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) {
          name_ = QStringLiteral(":%1").arg(n);
          return true;
        }
        QThread::msleep(50);
      }
      server_.kill();
      server_.waitForFinished();
    }
    return false;
  }
  ~TVirtualDisplay() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) server_.kill();
  }
  const QString& Name() const { return name_; }

 private:
  QProcess server_;
  QString name_;
};

struct Figures {
  std::vector<double> toShown;
  std::vector<double> wholeRun;
};

bool RunAndWait(QProcess& child, const QProcessEnvironment& env, const QString& program, const QStringList& args) {
  child.setProcessEnvironment(env);
  child.start(program, args);
  if (child.waitForFinished(60000)) return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  std::fprintf(stderr, "a start did not end\n");
  child.kill();
  child.waitForFinished();
  return false;
}

Figures Measure(const QProcessEnvironment& env, const std::string& project, const std::string& mark, int runs) {
  Figures f;
  for (int i = 0; i < runs; ++i) {
    QFile::remove(QString::fromStdString(mark));
    QProcess child;
    const double started = EpochMilliseconds();
    const bool ok = RunAndWait(child, env, VARNEL_PROGRAM, {QString::fromStdString(project)});
    const double ended = EpochMilliseconds();
    if (!ok) {
      std::fprintf(stderr, "the program ended with %d: %s\n", child.exitCode(), child.readAllStandardError().constData());
      continue;
    }
    QFile file(QString::fromStdString(mark));
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "the program wrote no time of its window shown\n");
      continue;
    }
    f.toShown.push_back(file.readAll().trimmed().toDouble() - started);
    f.wholeRun.push_back(ended - started);
  }
  return f;
}

void Report(const char* label, std::vector<double> v) {
  if (v.empty()) return;
  std::sort(v.begin(), v.end());
  double sum = 0;
  for (double x : v) sum += x;
  std::printf("  %-34s min %7.1f  median %7.1f  mean %7.1f  max %7.1f ms\n", label, v.front(), v[v.size() / 2],
              sum / static_cast<double>(v.size()), v.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  QCoreApplication app(argc, argv);
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  TVirtualDisplay display;
  if (!env.contains("DISPLAY") && !env.contains("WAYLAND_DISPLAY")) {
    if (!display.Start()) {
      std::fprintf(stderr, "no display and no virtual display (Xvfb) could be started\n");
      return 1;
    }
    env.insert("DISPLAY", display.Name());
  }
  env.remove("QT_QPA_PLATFORM");
  // The run command's own setting for a run as root.
  if (!env.contains("QTWEBENGINE_CHROMIUM_FLAGS")) env.insert("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
  const std::string root = QDir::tempPath().toStdString() + "/varnel-startup-bench/";
  for (const auto& [label, bytes] : {std::pair<const char*, std::size_t>{"small application INI", 2048},
                                     std::pair<const char*, std::size_t>{"2 MB application INI", 2u << 20}}) {
    const std::string session = root + std::to_string(bytes) + "/";
    QDir(QString::fromStdString(session)).removeRecursively();
    const std::string work = session + "data/Varnel/";
    ForceFolder(work);
    ForceFolder(session + "run");
    QFile::setPermissions(QString::fromStdString(session + "run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteFileAtomic(work + "varnel.ini", LargeAppIni(bytes));
    // An installed work folder: no first-start installation in the runs.
    WriteFileAtomic(work + "version.txt", ProgramFileVersion());
    ForceFolder(work + "SYSTEM.VRN/SCRIPT");
    WriteFileAtomic(work + "SYSTEM.VRN/SCRIPT/autotitre.spr", "");
    QProcessEnvironment runEnv = env;
    runEnv.insert("XDG_DATA_HOME", QString::fromStdString(session + "data"));
    runEnv.insert("XDG_RUNTIME_DIR", QString::fromStdString(session + "run"));
    // The sample as the run command writes and registers it.
    QProcess tool;
    QProcessEnvironment toolEnv = runEnv;
    toolEnv.insert("QT_QPA_PLATFORM", "offscreen");
    if (!RunAndWait(tool, toolEnv, VARNEL_SAMPLE_TOOL,
                    {QString::fromStdString(work + "Exemple"), QString::fromStdString(work + "varnel.ini"),
                     VARNEL_START_INI})) {
      std::fprintf(stderr, "the sample could not be written: %s\n", tool.readAllStandardError().constData());
      return 1;
    }
    const std::string project = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed().toStdString();
    const std::string mark = session + "shown.txt";
    runEnv.insert(kQuitWhenShownVariable, "1");
    runEnv.insert(kShownMarkVariable, QString::fromStdString(mark));
    Measure(runEnv, project, mark, 2);  // the first starts make the project's folders and warm the caches
    const Figures f = Measure(runEnv, project, mark, runs);
    std::printf("%s (%lld bytes), %zu runs:\n", label, static_cast<long long>(FileSizeOf(work + "varnel.ini")),
                f.toShown.size());
    Report("start to window shown with sample", f.toShown);
    Report("whole run, quit when shown", f.wholeRun);
    std::fflush(stdout);
  }
  return 0;
}
