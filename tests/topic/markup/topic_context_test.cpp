// The context a topic has when no project is open and no publication runs.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "topic/markup/topic_context.h"

TEST(TopicContext, AnswersAsWithNoProject) {
  TTopicContext none;
  std::string text = "ancien";
  EXPECT_FALSE(none.ReadTopicText("Intro", text));
  EXPECT_EQ(text, "");
  TLoadedTopic loaded;
  EXPECT_FALSE(none.ReadTopicWithProperties("Intro", loaded));
  EXPECT_FALSE(none.TopicExists("Intro"));
  EXPECT_EQ(none.GetAliasMarkup("logo"), "");
  TTabSet set;
  EXPECT_FALSE(none.FindTabSet("Onglets", set));
  EXPECT_EQ(none.ComponentPrefix("Intro"), "");
  EXPECT_EQ(none.GlobalHeader() + none.GlobalFooter(), "");
  EXPECT_EQ(none.ReadProjectIni("CONFIG", "cle"), "");
  // No style sheet: classes set no font and have no rule.
  EXPECT_EQ(none.ClassesToFontParams("titre"), "-,-,-,-");
  EXPECT_FALSE(none.HasRule("td"));
  EXPECT_EQ(none.GetPropertyValue("titre", "color"), "");
  // Fonts keep their family outside a PDF publication.
  EXPECT_EQ(none.MapPdfFontName("Courier New"), "Courier New");
  EXPECT_FALSE(none.PlainTextMode());
}

TEST(TopicContext, WithNoSymbolDefinedOnlyNegationsHold) {
  TTopicContext none;
  const std::pair<const char*, bool> cases[] = {
      {"HTML", false}, {"!HTML", true}, {"  !PDF ", true}, {"VERSION=2", false}, {"", false},
  };
  for (const auto& [condition, holds] : cases) EXPECT_EQ(none.EvalCondition(condition), holds) << condition;
}

TEST(TopicContext, AComponentFileGivesItsOwnText) {
  TempDir dir;
  WriteBytes(dir / "menu.txt", "<<FNT(Arial,9,-,-:sortie)>>");
  TTopicContext none;
  // Read as lines, each ended with CR LF.
  EXPECT_EQ(none.IncludeScriptOrSource(dir / "menu.txt", "titre=Haut"), "<<FNT(Arial,9,-,-:sortie)>>\r\n");
  EXPECT_EQ(none.IncludeScriptOrSource(dir / "absent.txt", ""), "");
}
