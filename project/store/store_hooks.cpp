/*
 * Keeps one process-wide hooks object, and resetting assigns a freshly default-built one over it.
 */
#include "project/store/store_hooks.h"

TTopicStoreHooks& TopicStoreHooks() {
  static TTopicStoreHooks hooks;
  return hooks;
}

void ResetTopicStoreHooks() { TopicStoreHooks() = TTopicStoreHooks(); }
