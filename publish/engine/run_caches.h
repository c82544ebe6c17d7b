#pragma once
// The publication's caches that outlive one topic: the pool of script
// interpreters and the per-topic cache of page names. The project object
// empties them when a project opens or closes and when a run begins.
//
// Declared here with the least the project object needs: the publication
// engine does not keep them yet, so emptying them has nothing to do. The
// engine will keep its interpreters in the pool (reused by component scripts
// of the same file) and its page names by topic, and empty both here.

class TScriptCache {
 public:
  // Frees every pooled interpreter.
  void Clear() {}
};
TScriptCache& ScriptCache();

// Empties the publication's per-topic cache.
void ClearPublishedTopicCache();
