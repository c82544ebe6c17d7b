#include "script/engine/compile_log.h"

TScriptCompileLogHooks& ScriptCompileLog() {
  static TScriptCompileLogHooks hooks;
  return hooks;
}
