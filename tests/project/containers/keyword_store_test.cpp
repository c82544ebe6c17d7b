#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/test_support.h"
#include "project/containers/keyword_store.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
std::vector<std::string> Topics(const TkaskVrKeyWord& s, const std::string& keyWord) {
  const TStringList* l = s.GetKeyWordTopics(keyWord);
  return l == nullptr ? std::vector<std::string>{"<none>"} : l->ToVector();
}

std::string Save(const TkaskVrKeyWord& s) {
  std::string text;
  s.SaveToText(text);
  return text;
}
}  // namespace

TEST(KeyWordStore, ValuesSplitIntoGroupKeyWordAndSubKeyWord) {
  struct Case {
    const char *value, *group, *keyWord, *sub;
  } cases[] = {
      {"g%mot>sous", "g", "mot", "sous"}, {"a>b>c", "", "a>b", "c"}, {"g%h%mot", "g", "h%mot", ""},
      {"mot", "", "mot", ""},             {"%mot", "", "mot", ""},   {"mot>", "", "mot", ""},
  };
  for (const auto& c : cases) {
    TkaskVrKeyWord s;
    s.LoadFromText(std::string("[Rub]\r\nKEY0=") + c.value + "\r\n");
    TkaskTopicKeyWord* t = s.FindTopic("Rub");
    ASSERT_NE(t, nullptr) << c.value;
    ASSERT_EQ(t->Count(), 1) << c.value;
    EXPECT_EQ(t->GetGroup(0), c.group) << c.value;
    EXPECT_EQ(t->GetKeyWord(0), c.keyWord) << c.value;
    EXPECT_EQ(t->GetSubKeyWord(0), c.sub) << c.value;
  }
}

TEST(KeyWordStore, EveryKeyedLineCountsWhateverItsKey) {
  TkaskVrKeyWord s;
  s.LoadFromText("[Rub]\r\nKEY5=un\r\nautre=deux\r\nsans egal\r\nKEY0=un\r\n[Vide]\r\n");
  EXPECT_EQ(s.FindTopic("rub")->Count(), 2);
  EXPECT_EQ(s.FindTopic("rub")->GetKeyWord(1), "deux");
  EXPECT_EQ(s.FindTopic("Vide"), nullptr);
}

// With a language only that language's sections load, into the topic named
// without the suffix; without one the suffixed sections are skipped.
TEST(KeyWordStore, SectionsOfTheActiveLanguage) {
  const std::string text = "[Rub]\r\nKEY0=fr\r\n[Rub^EN]\r\nKEY0=en\r\n[AB]\r\nKEY0=court\r\n[X^DE]\r\nKEY0=de\r\n";
  struct Case {
    const char* language;
    std::vector<std::string> keyWords;
  } cases[] = {{"", {"court", "fr"}}, {"EN", {"en"}}, {"DE", {"de"}}, {"IT", {}}};
  for (const auto& c : cases) {
    TkaskVrKeyWord s;
    s.Language = c.language;
    s.LoadFromText(text);
    std::vector<std::string> got;
    for (int i = 0; i < s.KeyWordCount(); ++i) got.push_back(s.GetKeyWordName(i));
    EXPECT_EQ(got, c.keyWords) << c.language;
  }
  TkaskVrKeyWord s;
  s.Language = "EN";
  s.LoadFromText(text);
  EXPECT_EQ(Topics(s, "en"), (std::vector<std::string>{"Rub"}));
  EXPECT_EQ(Save(s), "[Rub^EN]\r\nKEY0=en\r\n");
}

TEST(KeyWordStore, BothIndexesStayInStep) {
  TkaskVrKeyWord s;
  EXPECT_EQ(s.GetKeyWordsText(), "");
  EXPECT_TRUE(s.AddKeyWord("Accueil", "Début", "", ""));
  EXPECT_FALSE(s.AddKeyWord("accueil", "début", "", ""));  // ASCII letters fold, accented ones do not
  EXPECT_TRUE(s.AddKeyWordList("Aide", "début,Index,,fin,", "sous", "G"));
  EXPECT_FALSE(s.AddKeyWordList("Aide", "", "", ""));
  EXPECT_FALSE(s.AddKeyWord("AIDE", "INDEX", "", ""));  // same topic, same keyword
  EXPECT_EQ(s.FindTopic("aide")->Count(), 3);
  EXPECT_EQ(s.FindTopic("aide")->GetSubKeyWord(2), "sous");
  EXPECT_EQ(s.FindTopic("aide")->GetGroup(2), "G");
  EXPECT_EQ(s.GetKeyWordsText(), "Début\r\nfin\r\nIndex");
  EXPECT_EQ(s.GetKeyWordName(3), "");
  EXPECT_EQ(Topics(s, "DÉBUT"), (std::vector<std::string>{"<none>"}));
  EXPECT_EQ(Topics(s, "début"), (std::vector<std::string>{"Accueil", "Aide"}));

  s.RemoveTopicKeyWord("Accueil", "début");
  EXPECT_EQ(s.FindTopic("Accueil"), nullptr);  // its last keyword went
  EXPECT_EQ(Topics(s, "début"), (std::vector<std::string>{"Aide"}));
  s.RemoveTopicKeyWord("Absente", "début");
  s.RemoveTopicKeyWord("Aide", "absent");
  s.DeleteKeyWord("absent");
  EXPECT_EQ(s.KeyWordCount(), 3);

  s.DeleteKeyWord("index");
  EXPECT_EQ(s.GetKeyWordsText(), "Début\r\nfin");  // the first spelling stays
  EXPECT_EQ(s.FindTopic("Aide")->IndexOfKeyWord("Index"), -1);
  s.DeleteKeyWord("début");
  s.DeleteKeyWord("fin");
  EXPECT_EQ(s.FindTopic("Aide"), nullptr);
  EXPECT_EQ(s.KeyWordCount(), 0);
  EXPECT_EQ(s.CurrentTopic, nullptr);
}

// Names handed back by the store itself (its list of a keyword's topics) are
// freed by the edits they ask for; the edits still do what they say.
TEST(KeyWordStore, EditsNamedByTheStoresOwnTexts) {
  TkaskVrKeyWord s;
  s.AddKeyWord("Accueil", "seul", "", "");
  s.AddKeyWord("Aide", "commun", "", "");
  s.AddKeyWord("Accueil", "commun", "", "");
  const TStringList* alone = s.GetKeyWordTopics("seul");
  ASSERT_NE(alone, nullptr);
  s.RemoveTopicKeyWord((*alone)[0], "seul");
  EXPECT_EQ(s.GetKeyWordTopics("seul"), nullptr);
  EXPECT_EQ(s.FindTopic("Accueil")->IndexOfKeyWord("seul"), -1);
  EXPECT_EQ(s.FindTopic("Accueil")->Count(), 1);
  ASSERT_NE(s.GetKeyWordTopics("commun"), nullptr);
  s.RemoveTopicKeyWord((*s.GetKeyWordTopics("commun"))[1], "commun");
  s.RemoveTopicKeyWord((*s.GetKeyWordTopics("commun"))[0], "commun");
  EXPECT_EQ(s.KeyWordCount(), 0);
  EXPECT_EQ(s.FindTopic("Aide"), nullptr);
}

TEST(KeyWordStore, TextFormIsExact) {
  TkaskVrKeyWord s;
  s.AddKeyWord("Accueil", "mot", "", "");
  s.AddKeyWord("Accueil", "b", "sous", "g");
  s.AddKeyWord("IMG.PNG", "image", "", "grp");
  EXPECT_EQ(Save(s), "[Accueil]\r\nKEY0=mot\r\nKEY1=g%b>sous\r\n[IMG.PNG]\r\nKEY0=grp%image\r\n");
  TkaskVrKeyWord back;
  back.LoadFromText(Save(s));
  EXPECT_EQ(Save(back), Save(s));
}

// A keyword holding the group or the sub-keyword separator reads back whole,
// with or without a group and a sub-keyword (the fuzzed "inststalt>>>>>" lost
// a '>' at every save).
TEST(KeyWordStore, KeywordsHoldingTheSeparatorsReadBackWhole) {
  const struct {
    const char* keyWord;
    const char* group;
    const char* sub;
  } cases[] = {
      {"50%", "", ""}, {"a>", "", ""}, {">>", "", ""}, {"%>%>", "", ""},
      {"60%", "g", ""}, {"b>", "", "s"}, {"x%y>z", "g", "s"},
  };
  TkaskVrKeyWord s;
  for (const auto& c : cases) s.AddKeyWord("T", c.keyWord, c.sub, c.group);
  TkaskVrKeyWord back;
  back.LoadFromText(Save(s));
  TkaskTopicKeyWord* topic = back.FindTopic("T");
  ASSERT_NE(topic, nullptr);
  ASSERT_EQ(topic->Count(), static_cast<int>(std::size(cases)));
  for (int i = 0; i < topic->Count(); ++i) {
    EXPECT_EQ(topic->GetKeyWord(i), cases[i].keyWord) << i;
    EXPECT_EQ(topic->GetGroup(i), cases[i].group) << i;
    EXPECT_EQ(topic->GetSubKeyWord(i), cases[i].sub) << i;
  }
  EXPECT_EQ(Save(back), Save(s));
}

// Saving rewrites the sections of the store's topics and leaves the rest of
// the file alone; a topic whose last keyword was deleted loses its section,
// so the keyword does not come back at the next load.
TEST(KeyWordStore, SavingRewritesOnlyTheTopicsSections) {
  TempDir dir;
  const std::string path = dir / "p.key";
  WriteBytes(path,
             "[Accueil]\r\nKEY0=ancien\r\n"
             "[Accueil^EN]\r\nKEY0=english\r\n"
             "[Seule]\r\nKEY0=unique\r\n"
             "[Autre]\r\nKEY0=garde\r\n");
  TkaskVrKeyWord s;
  ASSERT_TRUE(s.LoadFromFile(path));
  s.AddKeyWord("Accueil", "nouveau", "", "");
  s.DeleteKeyWord("unique");
  ASSERT_EQ(s.FindTopic("Seule"), nullptr);
  s.RemoveTopicKeyWord("Autre", "garde");
  s.AddKeyWord("Autre", "remis", "", "");  // dropped, then back
  struct stat before {};
  ::stat(path.c_str(), &before);
  s.SaveToFile(path);
  struct stat after {};
  ::stat(path.c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed over the old one
  EXPECT_EQ(ReadBytes(path),
            "[Accueil^EN]\r\nKEY0=english\r\n"
            "[Accueil]\r\nKEY0=ancien\r\nKEY1=nouveau\r\n"
            "[Autre]\r\nKEY0=remis\r\n");

  TkaskVrKeyWord again;
  ASSERT_TRUE(again.LoadFromFile(path));
  EXPECT_EQ(again.GetKeyWordsText(), "ancien\r\nnouveau\r\nremis");

  // Saving another language leaves the first language's sections alone.
  again.Language = "EN";
  ASSERT_TRUE(again.LoadFromFile(path));
  again.DeleteKeyWord("english");
  again.SaveToFile(path);
  EXPECT_EQ(ReadBytes(path), "[Accueil]\r\nKEY0=ancien\r\nKEY1=nouveau\r\n[Autre]\r\nKEY0=remis\r\n");
}

TEST(KeyWordStore, MissingFiles) {
  TempDir dir;
  TkaskVrKeyWord s;
  s.AddKeyWord("a", "b", "", "");
  EXPECT_FALSE(s.LoadFromFile(dir / "absent.key"));
  EXPECT_EQ(s.KeyWordCount(), 0);
  s.SaveToFile(dir / "absent.key");  // nothing to write: no file
  EXPECT_FALSE(FileExists(dir / "absent.key"));
  s.AddKeyWord("a", "b", "", "");
  s.SaveToFile(dir / "neuf.key");
  EXPECT_EQ(ReadBytes(dir / "neuf.key"), "[a]\r\nKEY0=b\r\n");
}
