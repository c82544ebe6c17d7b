#include "platform/process/program_launch.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <memory>

#include "platform/process/process_runner.h"

namespace {
TProgramLauncher* installedLauncher = nullptr;
}  // namespace

TProgramLauncher& ProgramLauncher() {
  static TProgramLauncher real;
  return installedLauncher != nullptr ? *installedLauncher : real;
}

void SetProgramLauncher(TProgramLauncher* launcher) { installedLauncher = launcher; }

std::int64_t StartDetachedProgram(const QString& program, const QStringList& arguments, const QString& folder) {
  return ProgramLauncher().Start(program, arguments, folder);
}

bool OpenWithDesktop(const QString& path, std::function<void(const QString& detail)> failed) {
  return ProgramLauncher().Open(path, failed);
}

std::int64_t TProgramLauncher::Start(const QString& program, const QStringList& arguments, const QString& folder) {
  if (program.isEmpty()) return -1;
  qint64 pid = 0;
  if (!QProcess::startDetached(program, arguments, folder, &pid)) return -1;
  RememberStartedProcess(pid, program);
  return pid;
}

bool TProgramLauncher::Open(const QString& path, const std::function<void(const QString& detail)>& failed) {
  const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdgOpen.isEmpty() || QCoreApplication::instance() == nullptr) {
    const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    if (!opened && failed) failed(QString());
    return opened;
  }
  // xdg-open is followed to its end: when it finds no program for the file
  // it says so on its error output and ends with a failure, long after a
  // detached start would have counted as success. It may also run the
  // viewer in the foreground: its output is read as it comes (the last
  // lines kept) so that the viewer never waits on a full pipe.
  auto* process = new QProcess(QCoreApplication::instance());
  auto said = std::make_shared<QByteArray>();
  process->setProcessChannelMode(QProcess::MergedChannels);
  QObject::connect(process, &QProcess::readyReadStandardOutput, process, [process, said] {
    said->append(process->readAllStandardOutput());
    if (said->size() > 4096) *said = said->right(4096);
  });
  QObject::connect(process, &QProcess::finished, process,
                   [process, said, failed](int code, QProcess::ExitStatus status) {
                     said->append(process->readAllStandardOutput());
                     if ((status != QProcess::NormalExit || code != 0) && failed)
                       failed(QString::fromLocal8Bit(*said).trimmed());
                     process->deleteLater();
                   });
  process->start(xdgOpen, {path});
  if (!process->waitForStarted(5000)) {
    const QString why = process->errorString();
    process->disconnect();
    process->deleteLater();
    if (failed) failed(why);
    return false;
  }
  return true;
}
