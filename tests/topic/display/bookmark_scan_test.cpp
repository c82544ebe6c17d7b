// The light scan of a topic for the bookmarks it defines.
#include <gtest/gtest.h>

#include "../markup/topic_test_support.h"
#include "services/publication_state/publish_state.h"

namespace {

// Counts the topics read, so that a scan served without reading shows.
class TCountingContext : public TTestContext {
 public:
  // Reads counts every call to ReadTopicText, so a test can tell a scan answered from what the
  // topic already holds apart from one that read the topic text again.
  int Reads = 0;
  bool ReadTopicText(const std::string& title, std::string& text) override {
    ++Reads;
    return TTestContext::ReadTopicText(title, text);
  }
};

// Copies the bookmarks in the order the list keeps them. The expectations show that order is
// sorted, not the order of the text: "<<ICB(haut)>>…<<ICB(bas)>>" lists "bas" first.
std::vector<std::string> Listed(const TImageTopic& topic) {
  std::vector<std::string> out;
  for (int i = 0; i < topic.Bookmarks.Count(); ++i) out.push_back(topic.Bookmarks[i]);
  return out;
}

// While a TPublicationRun exists, a TPublicationScope on PublishState() is held open with true.
// The conditional test declares one to make the second scan run as part of a publication.
struct TPublicationRun {
  TPublicationScope scope{PublishState(), true};
};

}  // namespace

TEST(CollectBookmarks, BookmarkCodesAndComponentParameters) {
  const struct {
    const char* text;
    std::vector<std::string> bookmarks;
  } cases[] = {
      {"<<ICB(haut)>>texte<<ICB(bas)>>", {"bas", "haut"}},
      {"<<REF(ancre.spr:signet=Chapitre 1)>>", {"Chapitre 1"}},
      {"<<REF(ancre.spr:signet=false)>>", {}},
      {"<<REF(titre.spr:signet=true,titre=Mon titre)>>", {"Mon titre"}},
      {"<<REF(autre.spr:titre=Sans signet)>>", {}},
  };
  // Each case gets a fresh context and topic, so no case can be served from what an earlier case
  // scanned.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TTestContext ctx;
    ctx.Topics["Page"] = c.text;
    TImageTopic topic(&ctx);
    topic.CollectBookmarks("Page");
    EXPECT_EQ(Listed(topic), c.bookmarks);
  }
}

TEST(CollectBookmarks, ConditionalBranchesCountOnlyDuringAPublication) {
  TTestContext ctx;
  ctx.TrueConditions = {"WEB"};
  ctx.Topics["Page"] = "<<#IF(PDF)>><<ICB(cache)>><<#ELSE>><<ICB(autre)>><<#END>><<#IF(WEB)>><<ICB(web)>><<#END>>";
  {
    // Outside a publication, both branches of the #IF(PDF) block give their bookmarks, so "cache"
    // is listed even though PDF is not among the true conditions.
    TImageTopic topic(&ctx);
    topic.CollectBookmarks("Page");
    EXPECT_EQ(Listed(topic), (std::vector<std::string>{"autre", "cache", "web"}));
  }
  // The scope lasts to the end of the test. The scan below therefore follows only the branches the
  // conditions select: PDF is false, so "cache" drops out, and WEB is true, so "web" stays.
  TPublicationRun run;
  TImageTopic topic(&ctx);
  topic.CollectBookmarks("Page");
  EXPECT_EQ(Listed(topic), (std::vector<std::string>{"autre", "web"}));
}

TEST(CollectBookmarks, IncludedTopicsAreScannedInPlace) {
  TTestContext ctx;
  ctx.Topics["Commun"] = "<<ICB(inclus)>><<ROJ(:Page)>>";
  ctx.Topics["Page"] = "<<ICB(avant)>><<ROJ(:Commun)>><<ICB(apres)>>";
  TImageTopic topic(&ctx);
  topic.CollectBookmarks("Page");
  // The include inside the include is not followed.
  EXPECT_EQ(Listed(topic), (std::vector<std::string>{"apres", "avant", "inclus"}));
}

TEST(CollectBookmarks, TheTopicScannedLastIsNotReadAgain) {
  TCountingContext ctx;
  ctx.Topics["Page"] = "<<ICB(un)>>";
  ctx.Topics["Autre"] = "<<ICB(deux)>>";
  TImageTopic topic(&ctx);
  // The repeated scan of "Page" needs no second read. Scanning "Autre" reads once and replaces the
  // list instead of adding to it. An empty title reads nothing.
  topic.CollectBookmarks("Page");
  topic.CollectBookmarks("Page");
  EXPECT_EQ(ctx.Reads, 1);
  EXPECT_EQ(Listed(topic), std::vector<std::string>{"un"});
  topic.CollectBookmarks("Autre");
  EXPECT_EQ(ctx.Reads, 2);
  EXPECT_EQ(Listed(topic), std::vector<std::string>{"deux"});
  topic.CollectBookmarks("");
  EXPECT_EQ(ctx.Reads, 2);
}
