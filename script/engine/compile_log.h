#pragma once
// What the script compiler asks of the project: its compile-logging flag and
// two entries of its compile log. The project level implements it; until one
// is installed (SetScriptCompileLog) the answers are those of no project open:
// logging off, entries dropped.
#include <string>

class TScriptCompileLog {
 public:
  virtual ~TScriptCompileLog() = default;
  // The project's compile-logging flag.
  virtual bool LoggingEnabled() { return false; }
  // A component entry with its duration in the current topic's section.
  virtual void AddComponentEntry(const std::string& text, int milliseconds) {}
  // A script-error entry (HTML text) with its line.
  virtual void AddScriptError(const std::string& text, int line) {}
};

// The installed log, else the one of no project.
TScriptCompileLog& ScriptCompileLog();
// Installs a log (nullptr puts the default back); not owned.
void SetScriptCompileLog(TScriptCompileLog* log);
