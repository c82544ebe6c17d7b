#pragma once
// What the script compiler asks of the project: its compile-logging flag and
// two entries of its compile log. The project object connects these when it
// opens a project; until then they answer as with no project open (logging
// off, entries dropped).
#include <functional>
#include <string>

struct TScriptCompileLogHooks {
  // The project's compile-logging flag.
  std::function<bool()> LoggingEnabled = [] { return false; };
  // A component entry with its duration in the current topic's section.
  std::function<void(const std::string& text, int milliseconds)> AddComponentEntry =
      [](const std::string&, int) {};
  // A script-error entry (HTML text) with its line.
  std::function<void(const std::string& text, int line)> AddScriptError = [](const std::string&, int) {};
};

// The program-wide hooks; assign members to connect them.
TScriptCompileLogHooks& ScriptCompileLog();
