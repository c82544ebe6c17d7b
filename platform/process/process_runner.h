#pragma once
// Programs this program starts: running one and waiting for its end while the
// window stays live, and ending, by executable name, the ones it started.
//
// The wait is a nested event loop woken by the child's end (no polling), so
// the program uses no processor time while it waits and every window, timer
// and command keeps working. A quit of the application during the wait stops
// the wait at once; the quit is then handed back to the main loop, which shuts
// the program down the normal way (saving what is open).
#include <QString>
#include <QStringList>
#include <cstdint>

// What WaitForProgram answers besides 0 (the program ran to its end). The
// numbers are the system error codes the callers already know.
inline constexpr int kRunFileNotFound = 2;    // the program does not exist
inline constexpr int kRunAccessDenied = 5;    // it exists but cannot be started
inline constexpr int kRunInterrupted = 1223;  // the application was asked to quit meanwhile
inline constexpr int kRunTimedOut = 1460;     // the time given ran out; the program was ended

// Starts `program` with `arguments` (no shell), waits for its end and answers
// 0, or one of the codes above. `exitStatus` receives the program's own exit
// code, -1 when it did not run to a normal end (not started, crashed, ended
// by the timeout or a quit). `timeoutMs` <= 0: no limit. An empty
// `workingFolder` keeps the current one.
int WaitForProgram(const QString& program, const QStringList& arguments, int timeoutMs, int* exitStatus = nullptr,
                   const QString& workingFolder = QString());

// Every program this program starts, waited for or not, is recorded so that
// it can be ended later by name; a process id that the system reuses for
// someone else's process is told apart by its start time.
void RememberStartedProcess(std::int64_t pid, const QString& program);

// Ends (SIGTERM) every still-running process that this program started whose
// executable's file name or recorded program text equals `name` without
// regard to letter case. Processes of others are never touched. True when the
// last attempted termination succeeded; false when none was attempted.
bool KillStartedProcesses(const QString& name);
