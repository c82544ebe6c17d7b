#pragma once
// Programs started to show something to the author (a viewer, a browser)
// and left running, and documents handed to the desktop's opener.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// Starts the program with its argument list (no shell: blanks and quotes in
// the arguments reach it unchanged), detached, in `folder` (empty: the
// current one). Its process id, recorded as started by this program; -1
// when it cannot be started.
std::int64_t StartDetachedProgram(const QString& program, const QStringList& arguments,
                                  const QString& folder = QString());
// Opens the file with the desktop's opener. The program that shows it is the
// desktop's, unknown here: it cannot be followed or ended. False when the
// desktop refused. The opener (xdg-open) can also fail once it runs, having
// found no program for the file: `failed` then receives what it said, on
// the event loop, after this returned true. A refusal at the start reaches
// `failed` too, before the false.
bool OpenWithDesktop(const QString& path, std::function<void(const QString& detail)> failed = {});

// What StartDetachedProgram and OpenWithDesktop go through. The default
// starts and opens for real; tests install one that records what would be
// started or opened instead. An Open that answers false reports the refusal
// to `failed` itself, as the real one does.
class TProgramLauncher {
 public:
  virtual ~TProgramLauncher() = default;
  virtual std::int64_t Start(const QString& program, const QStringList& arguments, const QString& folder);
  virtual bool Open(const QString& path, const std::function<void(const QString& detail)>& failed);
};
TProgramLauncher& ProgramLauncher();
// Installs the launcher (nullptr puts the real one back); not owned.
void SetProgramLauncher(TProgramLauncher* launcher);
