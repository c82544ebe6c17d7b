#include "common/engine_wiring.h"

#include "publish/engine/publish_topic_context.h"
#include "topic/markup/topic_context.h"

namespace {
TPublishTopicContext& EngineTopicContext() {
  static TPublishTopicContext context;
  return context;
}
}  // namespace

void WireEngineForTests() { SetDefaultTopicContext(&EngineTopicContext()); }

void UnwireEngineForTests() { SetDefaultTopicContext(nullptr); }
