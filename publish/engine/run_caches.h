#pragma once
// The publication's caches that outlive one topic: the pool of script
// interpreters (script_pool.h) and the per-topic cache of page names. The
// project object empties them when a project opens or closes and when a run
// begins.
#include "publish/engine/script_pool.h"

// Empties the publication's per-topic cache.
void ClearPublishedTopicCache();
