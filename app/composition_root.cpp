#include "app/composition_root.h"

#include "publish/engine/publish_topic_context.h"
#include "topic/markup/topic_context.h"

namespace {
// Forwards to the project and publication of the moment, so one serves the
// whole run; topics made before or after a project keep a valid context.
TPublishTopicContext& ProgramTopicContext() {
  static TPublishTopicContext context;
  return context;
}
}  // namespace

void WireLayers() { SetDefaultTopicContext(&ProgramTopicContext()); }

void UnwireLayers() { SetDefaultTopicContext(nullptr); }
