#include <gtest/gtest.h>

#include "editor/lookups/alias_lookup.h"
#include "project/store/topic_store.h"

class AliasLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    StoreLists().Bullets.Clear();
    StoreLists().Bullets.Add("logo|<<BMP(C,logo.gif)>>");
    StoreLists().Bullets.Add("Alias1|<<FNT(Arial,-,-,G:un|deux)>>");
  }
  void TearDown() override { StoreLists().Bullets.Clear(); }
};

TEST_F(AliasLookup, FindsTheMarkupAfterTheFirstBar) {
  EXPECT_EQ(GetAliasMarkup("logo"), "<<BMP(C,logo.gif)>>");
  EXPECT_EQ(GetAliasMarkup("  logo\t"), "<<BMP(C,logo.gif)>>");
  EXPECT_EQ(GetAliasMarkup("Alias1"), "<<FNT(Arial,-,-,G:un|deux)>>");
  EXPECT_EQ(IndexOfAlias("Alias1"), 1);
}

TEST_F(AliasLookup, MatchesOnlyAtTheStartOfAnEntry) {
  // "1|" stands inside the entry of Alias1, and "un|" inside its markup:
  // neither is the name of an alias.
  EXPECT_EQ(IndexOfAlias("1"), -1);
  EXPECT_EQ(GetAliasMarkup("1"), "");
  EXPECT_EQ(IndexOfAlias("G:un"), -1);
  EXPECT_EQ(GetAliasMarkup("G:un"), "");
  // A name with blanks around it finds the bare alias.
  EXPECT_EQ(IndexOfAlias(" Alias1 "), 1);
  EXPECT_EQ(GetAliasMarkup("("), "");
}

TEST_F(AliasLookup, FindsNothingForCodesUnknownNamesOrAnEmptyList) {
  EXPECT_EQ(GetAliasMarkup("logo()"), "");
  EXPECT_EQ(GetAliasMarkup("absent"), "");
  EXPECT_EQ(IndexOfAlias("absent"), -1);
  StoreLists().Bullets.Clear();
  EXPECT_EQ(GetAliasMarkup("logo"), "");
}

TEST_F(AliasLookup, ComparesWholeNamesBlanksAside) {
  StoreLists().Bullets.Add("Page Aide|<<BMP(C,page.png)>>");
  StoreLists().Bullets.Add("Aide |<<FIG(1,255,0,0,1,1034,10)>>");
  StoreLists().Bullets.Add("a|b|<<INP(x,100)>>");
  EXPECT_EQ(IndexOfAlias("Aide"), 3);
  EXPECT_EQ(GetAliasMarkup(" Aide"), "<<FIG(1,255,0,0,1,1034,10)>>");
  EXPECT_EQ(IndexOfAlias("Page Aide"), 2);
  EXPECT_EQ(IndexOfAlias("Page"), -1);
  // A name holding "|" is still found by the older rule.
  EXPECT_EQ(IndexOfAlias("a|b"), 4);
}
