// The topic model's context as the program installs it: the publication's
// parse-steering state.
#include <gtest/gtest.h>

#include "publish/engine/compile_state.h"
#include "services/publication_state/publish_state.h"
#include "publish/engine/publish_topic_context.h"

// The context's setters write the publication's global flags FixedZoneFlag, GlobalBlockFlag and
// ShownTopicKind, so the checks read those globals directly. ResetCompileState clears both flags,
// but the kind is set back to 0 by hand.
TEST(PublishTopicContext, TheParserReachesThePublicationState) {
  TPublishTopicContext context;
  context.SetFixedZoneFlag(true);
  context.SetGlobalBlockFlag(true);
  context.SetShownTopicKind(2);
  EXPECT_TRUE(FixedZoneFlag);
  EXPECT_TRUE(GlobalBlockFlag);
  EXPECT_EQ(ShownTopicKind, 2);
  context.ResetCompileState();
  EXPECT_FALSE(FixedZoneFlag);
  EXPECT_FALSE(GlobalBlockFlag);
  context.SetShownTopicKind(0);

  // PlainTextMode follows PublishState().OutputText. The shared state is put back to false so
  // later tests see the default.
  EXPECT_FALSE(context.PlainTextMode());
  PublishState().OutputText = true;
  EXPECT_TRUE(context.PlainTextMode());
  PublishState().OutputText = false;

  EXPECT_EQ(context.MapPdfFontName("Courier New"), "courier");
  EXPECT_EQ(context.MapPdfFontName("Verdana"), "arial");
  EXPECT_TRUE(context.EvalCondition("!HTML"));
  EXPECT_FALSE(context.EvalCondition("HTML"));
}

TEST(PublishTopicContext, TheTestsAreWiredAsTheProgram) {
  // The default context must be a TPublishTopicContext.
  EXPECT_NE(dynamic_cast<TPublishTopicContext*>(&DefaultTopicContext()), nullptr);
}
