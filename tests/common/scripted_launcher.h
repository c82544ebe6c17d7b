#pragma once
// A program launcher whose starting and opening a test scripts, to see what
// would be started or opened instead of starting it; what the test leaves
// empty stays the real launcher's.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

#include "platform/process/program_launch.h"

class TScriptedLauncher : public TProgramLauncher {
 public:
  std::function<std::int64_t(const QString& program, const QStringList& arguments, const QString& folder)> start;
  std::function<bool(const QString& path)> open;

  std::int64_t Start(const QString& program, const QStringList& arguments, const QString& folder) override {
    return start ? start(program, arguments, folder) : TProgramLauncher::Start(program, arguments, folder);
  }
  bool Open(const QString& path, const std::function<void(const QString& detail)>& failed) override {
    if (!open) return TProgramLauncher::Open(path, failed);
    const bool opened = open(path);
    if (!opened && failed) failed(QString());
    return opened;
  }
};
