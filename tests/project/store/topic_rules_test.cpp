#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/store/topic_rules.h"

namespace {
// Builds an outline from "text@level" entries; each item's data is its
// record number 100 + its position, the project item's 0.
void Build(TOutline& o, const std::vector<std::string>& items) {
  std::vector<int> last(16, 0);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::size_t at = items[i].find('@');
    const int level = std::stoi(items[i].substr(at + 1));
    const int parent = level > 1 ? last[static_cast<std::size_t>(level - 1)] : 0;
    last[static_cast<std::size_t>(level)] =
        o.AddChild(parent, items[i].substr(0, at), i == 0 ? 0 : static_cast<std::intptr_t>(100 + i));
  }
}
std::vector<std::string> RulesShape(const TOutline& o) {
  std::vector<std::string> out;
  for (int i = 1; i <= o.ItemCount(); ++i) out.push_back(o.Items(i)->Text() + "@" + std::to_string(o.Items(i)->Level()));
  return out;
}
TStringList Lines(const std::vector<std::string>& lines) {
  TStringList list;
  for (const auto& l : lines) list.Add(l);
  return list;
}
const std::vector<std::string> kTree = {"Projet@1", "A@2", "A1@3", "A2@3", "B@2", "C@2", "C1@3"};
}  // namespace

TEST(TopicRules, UniqueTitlesSkipLinesAliasesAndTheHomePage) {
  TOutline o;
  o.ItemSeparator = '$';
  Build(o, {"Projet@1", "X@2", "X$0@2", "index@2"});
  const TIsAlias aliases = [](const std::string& name) { return name == "Alias5" || name == "Y"; };
  const struct {
    std::string title;
    bool homeTaken;
    std::string expected;
  } cases[] = {
      {"Neuf", false, "Neuf"},
      {"X", false, "X$1"},       // X and X$0 are lines
      {"Y", false, "Y$0"},       // an alias name
      {"Alias5", false, "Alias5$0"},
      {"INDEX", false, "INDEX"},  // the home page only counts deep in the tree
      {"INDEX", true, "INDEX$0"},
      {"index", false, "index$0"},  // a line
  };
  for (const auto& c : cases)
    EXPECT_EQ(UniqueTopicTitle(o, c.title, aliases, "Index", c.homeTaken), c.expected) << c.title;
}

TEST(TopicRules, ThePropertiesBlockGoesOnlyWhenItIsClosed) {
  const struct {
    std::vector<std::string> in, out;
  } cases[] = {
      {{"**PROPRIETES RUBRIQUE**", "a=1", "b=2", "**FIN PROPRIETES RUBRIQUE**", "Texte", "Suite"}, {"Texte", "Suite"}},
      // Without its end marker nothing is a block: the author's text stays whole.
      {{"**PROPRIETES RUBRIQUE**", "a=1", "Texte"}, {"**PROPRIETES RUBRIQUE**", "a=1", "Texte"}},
      {{"Texte", "**PROPRIETES RUBRIQUE**", "**FIN PROPRIETES RUBRIQUE**"},
       {"Texte", "**PROPRIETES RUBRIQUE**", "**FIN PROPRIETES RUBRIQUE**"}},
      {{"**PROPRIETES RUBRIQUE**", "**FIN PROPRIETES RUBRIQUE**"}, {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    TStringList l = Lines(c.in);
    RemoveTopicPropertiesBlock(l);
    std::vector<std::string> got;
    for (int i = 0; i < l.Count(); ++i) got.push_back(l[i]);
    EXPECT_EQ(got, c.out) << (c.in.empty() ? "" : c.in.back());
  }
}

TEST(TopicRules, SelectedLinesBecomeTitlesAndLinks) {
  EXPECT_EQ(TitlesFromSelectedLines("Un\r\n2015\r\n\r\n  Trois  \r\n0 zéro"),
            (std::vector<std::string>{"Un", "02015", "Trois", "0 zéro"}));
  EXPECT_EQ(TitlesFromSelectedLines("9 vies"), (std::vector<std::string>{"09 vies"}));
  EXPECT_TRUE(TitlesFromSelectedLines("").empty());
  std::string many;
  for (int i = 0; i < 130; ++i) many += "L" + std::to_string(i) + "\r\n";
  const auto titles = TitlesFromSelectedLines(many);
  ASSERT_EQ(titles.size(), 100u);
  EXPECT_EQ(titles.back(), "L99");

  EXPECT_EQ(SelectedLineLink(12, "Titre$0", '$', ""), "<<MCR(@12:Titre)>>");
  EXPECT_EQ(SelectedLineLink(7, "Titre", '$', "arg"), "<<MCR(@7:Titre^\xA8" "arg)>>");
}

TEST(TopicRules, MovesKeepBothOutlinesParallel) {
  using P = TOutline::TMovePlace;
  const struct {
    int source, target;
    P place;
    int moved;
    std::vector<std::string> shape;
  } cases[] = {
      // At a place: later item before an earlier one, and the reverse.
      {5, 3, P::Before, 3, {"Projet@1", "A@2", "B@3", "A1@3", "A2@3", "C@2", "C1@3"}},
      {3, 5, P::Before, 4, {"Projet@1", "A@2", "A2@3", "A1@2", "B@2", "C@2", "C1@3"}},
      // With its sub-topics, as the last child and as the last sibling.
      {2, 6, P::LastChild, 5, {"Projet@1", "B@2", "C@2", "C1@3", "A@3", "A1@4", "A2@4"}},
      {3, 5, P::LastSibling, 7, {"Projet@1", "A@2", "A2@3", "B@2", "C@2", "C1@3", "A1@2"}},
      // Refused: the project item, itself, under itself, outside.
      {1, 3, P::Before, 0, kTree},
      {3, 1, P::LastChild, 0, kTree},
      {3, 3, P::Before, 0, kTree},
      {2, 4, P::LastChild, 0, kTree},
      {2, 8, P::Before, 0, kTree},
      {0, 3, P::Before, 0, kTree},
  };
  for (const auto& c : cases) {
    TOutline topics, index;
    Build(topics, kTree);
    Build(index, kTree);
    EXPECT_EQ(MoveTopicInOutlines(topics, index, c.source, c.target, c.place), c.moved) << c.source << ">" << c.target;
    EXPECT_EQ(RulesShape(topics), c.shape) << c.source << ">" << c.target;
    EXPECT_EQ(RulesShape(index), c.shape);
    for (int i = 1; i <= topics.ItemCount(); ++i) EXPECT_EQ(topics.Items(i)->Data, index.Items(i)->Data);
  }
}

TEST(TopicRules, MarksFollowTheirTopicAndEmptyWhenItIsGone) {
  TOutline topics, index;
  Build(topics, kTree);
  Build(index, kTree);
  TTopicMarks marks;
  EXPECT_FALSE(marks.Set(0, topics, 1));  // the project item is no topic
  EXPECT_FALSE(marks.Set(0, topics, 9));
  ASSERT_TRUE(marks.Set(0, topics, 6));  // C
  ASSERT_TRUE(marks.Set(1, topics, 4));  // A2
  EXPECT_EQ(marks.Line(2, topics), 0);   // never set
  topics.Delete(2);  // A with A1 and A2
  index.Delete(2);
  EXPECT_EQ(marks.Line(0, topics), 3);
  EXPECT_EQ(topics.Items(3)->Text(), "C");
  EXPECT_EQ(marks.Line(1, topics), 0);  // its topic is gone: emptied for good
  topics.AddChild(1, "A2", 104);        // even when its number comes back
  EXPECT_EQ(marks.Line(1, topics), 0);
  MoveTopicInOutlines(topics, index, 3, 2, TOutline::TMovePlace::Before);
  EXPECT_EQ(marks.Line(0, topics), 2);
  EXPECT_EQ(marks.Title(0), "C");
}
