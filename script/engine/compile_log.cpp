/*
 * Keeps a pointer to the installed log and otherwise hands out a static base-class log.
 */
#include "script/engine/compile_log.h"

namespace {
TScriptCompileLog*& Installed() {
  static TScriptCompileLog* log = nullptr;
  return log;
}
}  // namespace

TScriptCompileLog& ScriptCompileLog() {
  static TScriptCompileLog fallback;
  TScriptCompileLog* log = Installed();
  return log != nullptr ? *log : fallback;
}

void SetScriptCompileLog(TScriptCompileLog* log) { Installed() = log; }
