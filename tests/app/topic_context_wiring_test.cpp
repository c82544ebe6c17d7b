// The composition root gives the topic model the project's and the
// publication's answers, and takes them back.
#include <gtest/gtest.h>

#include "app/composition_root.h"
#include "publish/engine/publish_topic_context.h"

TEST(CompositionRoot, TheTopicModelGetsTheProgramContext) {
  WireLayers();
  EXPECT_NE(dynamic_cast<TPublishTopicContext*>(&DefaultTopicContext()), nullptr);
  UnwireLayers();
  EXPECT_EQ(dynamic_cast<TProjectTopicContext*>(&DefaultTopicContext()), nullptr);
  WireLayers();
}
