// Topics made by scripts during a publication.
#include <gtest/gtest.h>

#include "project/store/dyna_topic.h"
#include "services/toolbox/toolbox_project.h"

namespace {

TEST(DynaTopic, NamesKeepTheirPlaceAndTextsGainAFinalLineBreak) {
  TDynaTopic topics;
  topics.SetText("Liste", "un\r\ndeux");
  topics.SetText("Annexe", "texte\r\n");
  topics.SetText("Vide", "");
  ASSERT_EQ(topics.Count(), 3);

  // Replacing a text keeps the topic's place and the count; the name is
  // found whatever its letter case.
  topics.SetText("LISTE", "trois\nquatre\n");
  EXPECT_EQ(topics.Count(), 3);
  EXPECT_EQ(topics.IndexOf("liste"), 0);
  EXPECT_EQ(topics.GetNameAt(0), "Liste");
  EXPECT_EQ(topics.GetText("Liste"), "trois\r\nquatre\r\n");

  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"Annexe", "texte\r\n"}, Case{"Vide", ""}, Case{"Jamais", ""}}) {
    EXPECT_EQ(topics.GetText(c.name), c.text) << c.name;
  }
  EXPECT_EQ(topics.IndexOf("Jamais"), -1);
  EXPECT_EQ(topics.GetTextAt(1), "texte\r\n");
  for (int out : {-1, 3, 100}) {
    EXPECT_EQ(topics.GetTextAt(out), "") << out;
    EXPECT_EQ(topics.GetNameAt(out), "") << out;
  }

  topics.Clear();
  EXPECT_EQ(topics.Count(), 0);
  EXPECT_EQ(topics.GetText("Liste"), "");
  topics.SetText("Nouveau", "x");
  EXPECT_EQ(topics.IndexOf("Nouveau"), 0);
}

// What a script makes in the program's set is what the rest of the program
// reads: the naming routines of the toolbox (wired as the program wires them)
// know the topic as a dynamic one, and no longer once the set is emptied.
TEST(DynaTopic, OneSetServesTheProgram) {
  DynaTopics().Clear();
  ASSERT_FALSE(ToolboxProject().IsDynamicTopic("Page"));
  DynaTopics().SetText("Page", "a");
  EXPECT_EQ(DynaTopics().GetText("page"), "a\r\n");
  EXPECT_TRUE(ToolboxProject().IsDynamicTopic("PAGE"));
  EXPECT_FALSE(ToolboxProject().IsDynamicTopic("Autre"));
  DynaTopics().Clear();
  EXPECT_FALSE(ToolboxProject().IsDynamicTopic("Page"));
}

}  // namespace
