#include "mainwindow/program_entry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLockFile>
#include <QTimer>
#include <chrono>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "mainwindow/main_form.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

TSingleInstance*& Running() {
  static TSingleInstance* instance = nullptr;
  return instance;
}

bool& Restart() {
  static bool pending = false;
  return pending;
}

bool QuitWhenShown() {
  const char* value = std::getenv(kQuitWhenShownVariable);
  return value != nullptr && value[0] != '\0' && std::string_view(value) != "0";
}

// Closes the main window once its start is over: the first activation may
// wait and let events through while it opens the project, and closing then
// would cut the opening short.
void CloseWhenStarted(TMainForm* form) {
  if (!form->FirstActivationDone) {
    // A dialog the start opened (the choice of a new project when no project
    // is known) is declined, as every offer is when no one is there.
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) dialog->reject();
    QTimer::singleShot(20, form, [form] { CloseWhenStarted(form); });
    return;
  }
  QCoreApplication::exit(form->close() ? 0 : 1);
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

// Writes the time of the main window's first paint once its first activation
// is over (the project shown) to the file of kShownMarkVariable.
class TShownMark : public QObject {
 public:
  TShownMark(TMainForm* form, std::string file) : form_(form), file_(std::move(file)) { qApp->installEventFilter(this); }
  ~TShownMark() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (done_ || !form_->FirstActivationDone) return false;
    // A start that changed nothing on show would paint no more: the window is
    // asked for one paint once the activation is over.
    if (!updateAsked_) {
      updateAsked_ = true;
      form_->update();
    }
    if (event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == form_) {
      done_ = true;
      // After the paint has been delivered, so the frame is complete.
      QTimer::singleShot(0, form_, [file = file_] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const double ms = std::chrono::duration<double, std::milli>(now).count();
        if (std::FILE* f = std::fopen(file.c_str(), "w")) {
          std::fprintf(f, "%.3f\n", ms);
          std::fclose(f);
        }
      });
    }
    return false;
  }

 private:
  TMainForm* form_;
  std::string file_;
  bool done_ = false;
  bool updateAsked_ = false;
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
  // Outlives the window, which may still ask while it is destroyed.
  bool errorShown = false;
  {
    TMainForm form(start);
    // A first start installed the data: the program starts again once this run has ended.
    if (form.RestartRequested()) return 0;
    std::function<void(TMainForm*)> firstPaint = hooks.FirstPaint;
    const bool quitWhenShown = !firstPaint && QuitWhenShown();
    if (quitWhenShown) {
      firstPaint = CloseWhenStarted;
      // No one is there to answer: each message goes to the error output and
      // is answered No (else Cancel, else OK), as a user who declines every
      // offer (a restore point on closing); an error message fails the run.
      form.AskUser = [&errorShown](const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
        std::fprintf(stderr, "varnel: %s\n", AnsiToUtf8(text).c_str());
        if (type == mtError) errorShown = true;
        return TModalResult((buttons & mbNo) != 0 ? mrNo : (buttons & mbCancel) != 0 ? mrCancel : mrOk);
      };
    }
    std::unique_ptr<TFirstPaintWatch> watch;
    if (firstPaint) watch = std::make_unique<TFirstPaintWatch>(&form, std::move(firstPaint));
    std::unique_ptr<TShownMark> mark;
    if (const char* file = std::getenv(kShownMarkVariable); file != nullptr && file[0] != '\0')
      mark = std::make_unique<TShownMark>(&form, file);
    form.showMaximized();
    result = app.exec();
    if (quitWhenShown && errorShown && result == 0) result = 1;
  }
  return result;
}

void RequestRestart() { Restart() = true; }

bool RestartPending() { return Restart(); }

std::string RestartInPlace(const std::vector<std::string>& arguments) {
  if (TSingleInstance* guard = RunningInstance()) guard->Release();
  const std::string program = FsPath(RunningProgramFile()).string();
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  if (argv.empty()) argv.push_back(const_cast<char*>(program.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);
  execv(program.c_str(), argv.data());
  return program + ": " + std::strerror(errno);
}
