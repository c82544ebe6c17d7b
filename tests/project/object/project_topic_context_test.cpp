// The topic model's context as the project answers it.
#include <gtest/gtest.h>

#include "project/object/project_topic_context.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "topic/markup/markup_grammar.h"

namespace {

class ProjectTopicContext : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreLists().Bullets.SetText("logo|<<BMP(C,logo.gif)>>\r\n");
    StoreLists().TabSets.SetText(
        "Autre:100|0\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n"
        "Onglets:2100|255\r\nUn|Intro\r\nDeux|Suite\r\n|\r\n|\r\n|\r\n|\r\n|\r\n|\r\n");
  }
  void TearDown() override {
    StoreLists().Bullets.Clear();
    StoreLists().TabSets.Clear();
  }
};

TEST_F(ProjectTopicContext, AliasesAndTabSetsComeFromTheStoreLists) {
  TProjectTopicContext project;
  TTopicContext none;
  EXPECT_EQ(project.GetAliasMarkup("logo"), "<<BMP(C,logo.gif)>>");
  EXPECT_EQ(none.GetAliasMarkup("logo"), "");

  TTabSet set;
  ASSERT_TRUE(project.FindTabSet(" onglets ", set));
  EXPECT_EQ(set.Width, 2100);
  EXPECT_EQ(set.Color, 255);
  EXPECT_EQ(set.Tabs, (std::vector<std::string>{"Un|Intro", "Deux|Suite", "|", "|", "|", "|", "|", "|"}));
  EXPECT_FALSE(project.FindTabSet("Absent", set));
  EXPECT_FALSE(none.FindTabSet("Onglets", set));
}

TEST_F(ProjectTopicContext, StylesComeFromTheStoresStyleSheet) {
  GlobalStyleSheet().AddText(".titre {color: red}\r\ntd {padding: 2px}");
  TProjectTopicContext project;
  TTopicContext none;
  EXPECT_EQ(project.GetPropertyValue("titre", "color"), "red");
  EXPECT_TRUE(project.HasRule("td"));
  EXPECT_EQ(none.GetPropertyValue("titre", "color"), "");
  EXPECT_FALSE(none.HasRule("td"));
  GlobalStyleSheet().Clear();
}

TEST_F(ProjectTopicContext, TheMarkupGrammarAsksTheInstalledContextForAliases) {
  TTopicContext& wired = DefaultTopicContext();
  TProjectTopicContext project;
  SetDefaultTopicContext(&project);
  EXPECT_EQ(GetMarkupCode("logo"), mk::Alias);
  SetDefaultTopicContext(nullptr);
  EXPECT_EQ(GetMarkupCode("logo"), mk::NotKnown);
  SetDefaultTopicContext(&wired);
}

TEST_F(ProjectTopicContext, ErrorsReachTheStoreView) {
  StoreView().LastError.clear();
  TProjectTopicContext project;
  project.ShowError("Code inconnu");
  EXPECT_EQ(StoreView().LastError, "Code inconnu");
  StoreView().LastError.clear();
}

}  // namespace
