#pragma once
// The publication's caches that outlive one topic: the pool of script
// interpreters and the per-topic cache of page names. The project object
// empties them when a project opens or closes and when a run begins.
//
// Stand-in: the publication keeps no interpreters and no page names here, so
// emptying them has nothing to do.

class TScriptCache {
 public:
  // Frees every pooled interpreter.
  void Clear() {}
};
TScriptCache& ScriptCache();

// Empties the publication's per-topic cache.
void ClearPublishedTopicCache();
