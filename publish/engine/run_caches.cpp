/*
 * Defines the per-topic cache clearing that the project object calls.
 */
#include "publish/engine/run_caches.h"

void ClearPublishedTopicCache() {}
