#include "publish/engine/run_caches.h"

TScriptCache& ScriptCache() {
  static TScriptCache cache;
  return cache;
}

void ClearPublishedTopicCache() {}
