#include "platform/process/program_launch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

#include "platform/process/process_runner.h"

namespace {
std::function<std::int64_t(const QString&, const QStringList&, const QString&)>& Starter() {
  static std::function<std::int64_t(const QString&, const QStringList&, const QString&)> starter;
  return starter;
}
std::function<bool(const QString&)>& Opener() {
  static std::function<bool(const QString&)> opener;
  return opener;
}
}  // namespace

std::int64_t StartDetachedProgram(const QString& program, const QStringList& arguments, const QString& folder) {
  if (Starter()) return Starter()(program, arguments, folder);
  if (program.isEmpty()) return -1;
  qint64 pid = 0;
  if (!QProcess::startDetached(program, arguments, folder, &pid)) return -1;
  RememberStartedProcess(pid, program);
  return pid;
}

bool OpenWithDesktop(const QString& path) {
  if (Opener()) return Opener()(path);
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetProgramLaunchers(std::function<std::int64_t(const QString&, const QStringList&, const QString&)> start,
                         std::function<bool(const QString&)> open) {
  Starter() = std::move(start);
  Opener() = std::move(open);
}
