#include "platform/process/console_runner.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

#include "platform/process/process_runner.h"

namespace {

// Cuts a byte stream into lines: "\r\n", "\n" and a lone "\r" each end a
// line. A line's bytes are kept until its end arrives, so a character cut in
// two by the pipe is decoded whole.
class TLineSplitter {
 public:
  void Feed(const QByteArray& bytes, QStringList& out) {
    for (const char c : bytes) {
      if (skipLineFeed_) {
        skipLineFeed_ = false;
        if (c == '\n') continue;
      }
      if (c == '\n' || c == '\r') {
        out.append(QString::fromUtf8(pending_));
        pending_.clear();
        skipLineFeed_ = c == '\r';
      } else {
        pending_.append(c);
      }
    }
  }
  // The last line when the output did not end with a line end.
  void Flush(QStringList& out) {
    if (!pending_.isEmpty()) out.append(QString::fromUtf8(pending_));
    pending_.clear();
  }

 private:
  QByteArray pending_;
  bool skipLineFeed_ = false;
};

void KillGroup(std::int64_t pid) {
  if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace

// What the two threads share. `pid` and `killRequested` are read and written
// by both; `process` is touched by the worker thread only.
struct TConsoleRunner::TShared {
  std::atomic<std::int64_t> pid{0};
  std::atomic<bool> killRequested{false};
  QProcess* process = nullptr;
  // Lines read and not yet taken by the runner's thread; one notice at a
  // time stands in its queue, however fast the program writes.
  std::mutex lock;
  QStringList pending;
  bool noticed = false;
};

TConsoleRunner::TConsoleRunner() : context_(std::make_unique<QObject>()) {}

TConsoleRunner::~TConsoleRunner() {
  if (thread_) {
    if (thread_->isRunning() && worker_) {
      // The worker stops posting and lets go of the program before the
      // objects it posts to go away.
      std::shared_ptr<TShared> shared = shared_;
      QMetaObject::invokeMethod(
          worker_.get(),
          [shared] {
            QProcess* process = shared->process;
            if (process == nullptr) return;
            shared->process = nullptr;
            QObject::disconnect(process, nullptr, nullptr, nullptr);
            if (process->state() != QProcess::NotRunning) {
              KillGroup(shared->pid.load());
              process->waitForFinished(5000);
            }
            delete process;
          },
          Qt::BlockingQueuedConnection);
    }
    thread_->quit();
    thread_->wait();
  }
  worker_.reset();
  limit_.reset();
  context_.reset();
}

void TConsoleRunner::SetCommand(const QString& program, const QStringList& arguments, const QString& workingFolder) {
  program_ = program;
  arguments_ = arguments;
  folder_ = workingFolder;
}

void TConsoleRunner::Start() {
  if (program_.trimmed().isEmpty()) throw EConsoleError("No Commandline to execute");
  if (started_) throw EConsoleError("The program was started already");
  started_ = true;
  running_ = true;
  shared_ = std::make_shared<TShared>();
  thread_ = std::make_unique<QThread>();
  worker_ = std::make_unique<QObject>();
  worker_->moveToThread(thread_.get());
  thread_->start();

  if (timeLimitMs_ > 0) {
    limit_ = std::make_unique<QTimer>();
    limit_->setSingleShot(true);
    QObject::connect(limit_.get(), &QTimer::timeout, context_.get(), [this] {
      if (!running_) return;
      timedOut_ = true;
      Kill();
    });
    limit_->start(timeLimitMs_);
  }

  QObject* context = context_.get();
  std::shared_ptr<TShared> shared = shared_;
  const QString program = program_;
  const QStringList arguments = arguments_;
  const QString folder = folder_;
  auto post = [this, context, shared](QStringList lines) {
    if (lines.isEmpty()) return;
    {
      std::lock_guard<std::mutex> guard(shared->lock);
      shared->pending += lines;
      if (shared->noticed) return;
      shared->noticed = true;
    }
    QMetaObject::invokeMethod(context, [this] { PostDelivery(); }, Qt::QueuedConnection);
  };
  auto postEnd = [this, context](TConsoleEnd end) {
    QMetaObject::invokeMethod(context, [this, end = std::move(end)] { Finish(end); }, Qt::QueuedConnection);
  };

  QMetaObject::invokeMethod(
      worker_.get(),
      [worker = worker_.get(), shared, program, arguments, folder, post, postEnd] {
        auto* process = new QProcess(worker);
        shared->process = process;
        process->setProgram(program);
        process->setArguments(arguments);
        if (!folder.isEmpty()) process->setWorkingDirectory(folder);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->setStandardInputFile(QProcess::nullDevice());
        process->setChildProcessModifier([] { ::setpgid(0, 0); });
        auto splitter = std::make_shared<TLineSplitter>();
        QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, splitter, post] {
          QStringList lines;
          splitter->Feed(process->readAllStandardOutput(), lines);
          post(std::move(lines));
        });
        QObject::connect(process, &QProcess::finished, process,
                         [process, shared, splitter, post, postEnd](int code, QProcess::ExitStatus status) {
                           QStringList lines;
                           splitter->Feed(process->readAllStandardOutput(), lines);
                           splitter->Flush(lines);
                           post(std::move(lines));
                           TConsoleEnd end;
                           end.Started = true;
                           end.NormalExit = status == QProcess::NormalExit;
                           end.ExitCode = end.NormalExit ? code : -1;
                           postEnd(end);
                           shared->process = nullptr;
                           process->deleteLater();
                         });
        process->start();
        if (!process->waitForStarted(-1)) {
          TConsoleEnd end;
          end.StartError = process->errorString();
          QObject::disconnect(process, nullptr, nullptr, nullptr);
          shared->process = nullptr;
          delete process;
          postEnd(end);
          return;
        }
        const std::int64_t pid = process->processId();
        shared->pid.store(pid);
        RememberStartedProcess(pid, program);
        if (shared->killRequested.load()) KillGroup(pid);
      },
      Qt::QueuedConnection);
}

void TConsoleRunner::Kill() {
  if (!running_ || !shared_) return;
  killed_ = true;
  shared_->killRequested.store(true);
  KillGroup(shared_->pid.load());
}

// A program that writes faster than the window shows leaves a backlog of
// lines: they go to OnLines a batch per turn of the event loop, so that
// painting, "Annuler" and the time limit are never held up by the whole of it.
constexpr qsizetype kLinesPerDelivery = 2048;

bool TConsoleRunner::Deliver() {
  QStringList lines;
  bool more = false;
  {
    std::lock_guard<std::mutex> guard(shared_->lock);
    if (shared_->pending.size() <= kLinesPerDelivery) {
      lines.swap(shared_->pending);
      shared_->noticed = false;
    } else {
      // The notice stays taken: the next batch is posted below.
      lines = shared_->pending.first(kLinesPerDelivery);
      shared_->pending.remove(0, kLinesPerDelivery);
      more = true;
    }
  }
  if (!lines.isEmpty() && OnLines) OnLines(lines);
  return more;
}

void TConsoleRunner::PostDelivery() {
  if (Deliver()) QMetaObject::invokeMethod(context_.get(), [this] { PostDelivery(); }, Qt::QueuedConnection);
}

void TConsoleRunner::Finish(TConsoleEnd end) {
  // The last lines come before the end, a batch per turn as well.
  if (Deliver()) {
    QMetaObject::invokeMethod(context_.get(), [this, end = std::move(end)] { Finish(end); }, Qt::QueuedConnection);
    return;
  }
  running_ = false;
  if (limit_) limit_->stop();
  end.TimedOut = timedOut_;
  end.Killed = killed_ && !timedOut_;
  if (end.TimedOut || end.Killed) end.NormalExit = false, end.ExitCode = -1;
  if (thread_) {
    thread_->quit();
    thread_->wait();
  }
  if (OnTerminated) OnTerminated(end);
}
