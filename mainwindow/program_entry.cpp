#include "mainwindow/program_entry.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTimer>
#include <unistd.h>

#include <cstdlib>

#include "mainwindow/main_form.h"
#include "platform/browser/web_host.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

TSingleInstance*& Running() {
  static TSingleInstance* instance = nullptr;
  return instance;
}

// Tells the run's hook when the main window has first been painted (the
// paint of any of its widgets: the window itself may have nothing to draw).
class TFirstPaintWatch : public QObject {
 public:
  TFirstPaintWatch(TMainForm* form, std::function<void(TMainForm*)> hook) : form_(form), hook_(std::move(hook)) {
    qApp->installEventFilter(this);
  }
  ~TFirstPaintWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && hook_ && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == form_) {
      auto hook = std::move(hook_);
      hook_ = nullptr;
      // After the paint has been delivered, so the frame is complete.
      QTimer::singleShot(0, form_, [hook, form = form_] { hook(form); });
    }
    return false;
  }

 private:
  TMainForm* form_;
  std::function<void(TMainForm*)> hook_;
};

}  // namespace

std::string RunningProgramFile() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return std::string();
  return Utf8ToAnsi(std::string(buffer, static_cast<std::size_t>(n)));
}

std::string SingleInstanceName(const std::string& programFile) {
  return UpperCase(ExtractFileName(programFile)) + ".exo7";
}

std::string RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && QFileInfo(QString::fromLocal8Bit(runtime)).isDir()) {
    return IncludeTrailingPathDelimiter(Utf8ToAnsi(runtime));
  }
  const QString folder = QDir::tempPath() + QStringLiteral("/varnel-%1").arg(getuid());
  QDir().mkpath(folder);
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return IncludeTrailingPathDelimiter(Utf8ToAnsi(folder.toStdString()));
}

TSingleInstance::TSingleInstance(const std::string& folder, const std::string& name)
    : file_(IncludeTrailingPathDelimiter(folder) + name) {
  lock_ = std::make_unique<QLockFile>(QString::fromStdString(FsPath(file_).string()));
  // Age alone never makes a lock stale: a long run keeps it. A lock whose
  // process is gone is stale and is taken over.
  lock_->setStaleLockTime(0);
  acquired_ = lock_->tryLock(0);
}

TSingleInstance::~TSingleInstance() { Release(); }

void TSingleInstance::Release() {
  if (acquired_) lock_->unlock();
  acquired_ = false;
}

TSingleInstance* RunningInstance() { return Running(); }

void SetRunningInstance(TSingleInstance* instance) { Running() = instance; }

void PrepareApplication() {
  RegisterBrowserSchemes();
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int RunMainWindow(QApplication& app, const TRunHooks& hooks) {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Varnel"));
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  TMainFormStart start;
  const QStringList arguments = QCoreApplication::arguments();
  start.Arguments = arguments.mid(1);
  start.ProgramFile = hooks.ProgramFile.empty() ? RunningProgramFile() : hooks.ProgramFile;
  start.ProgramFolder = ExtractFilePath(start.ProgramFile);
  int result = 0;
  {
    TMainForm form(start);
    // A first start installed the data and started the program again.
    if (form.RestartRequested()) return 0;
    std::unique_ptr<TFirstPaintWatch> watch;
    if (hooks.FirstPaint) watch = std::make_unique<TFirstPaintWatch>(&form, hooks.FirstPaint);
    form.showMaximized();
    result = app.exec();
  }
  return result;
}

void RestartProgram() {
  if (TSingleInstance* guard = RunningInstance()) guard->Release();
  const QStringList arguments = QCoreApplication::arguments();
  QProcess::startDetached(QString::fromStdString(FsPath(RunningProgramFile()).string()), arguments.mid(1));
  // Ends a running event loop; before the loop runs, the caller ends the run.
  QCoreApplication::exit(0);
}
