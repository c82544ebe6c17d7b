// Page names, context numbers, renaming and the per-topic data of the
// toolbox, over a small fake project.
#include <gtest/gtest.h>

#include <random>

#include "services/publication_state/publish_state.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/topic_data.h"
#include "common/test_support.h"
#include "services/toolbox/fake_toolbox_project.h"

namespace {

// The publication state as a run leaves it, put back after each test.
struct TPublishStateGuard {
  // The copy is taken when the guard is built and written back by the destructor, so a case's
  // settings are undone even when an expectation fails.
  TPublishState saved = PublishState();
  ~TPublishStateGuard() { PublishState() = saved; }
};

// The titles are Rubrique 1 to Rubrique count, in outline order.
void AddTopics(TFakeToolboxProject& project, int count) {
  for (int i = 1; i <= count; ++i) project.Add("Rubrique " + std::to_string(i));
}

}  // namespace

TEST(PageNames, NumberedAndTitleNamedPagesFollowTheSettings) {
  struct Case {
    const char* what;
    const char* root;
    bool titleNamed, multiple, frames, webHelp, htmlHelp;
    int firstStyle;
    int n;
    const char* expected;
  };
  // With an empty root and no title naming, topics become anchors on index.htm unless web help or
  // HTML Help is on. The multiple-pages flag sends even title-named pages to anchors.
  const Case cases[] = {
      {"root, topic 5", "Pg", false, false, false, false, false, 0, 5, "/projets/guide/html/pg5.htm"},
      {"root, first topic is the home page", "Pg", false, false, false, false, false, 0, 1, "/projets/guide/html/index.htm"},
      {"root, second topic numbered", "Pg", false, false, false, false, false, 0, 2, "/projets/guide/html/pg2.htm"},
      {"heading first: it is numbered", "Pg", false, false, false, false, false, 3, 1, "/projets/guide/html/pg1.htm"},
      {"heading first: the second is home", "Pg", false, false, false, false, false, 3, 2, "/projets/guide/html/index.htm"},
      {"frames: every page is the frame set", "Pg", false, false, true, false, false, 0, 4, "/projets/guide/html/index.htm"},
      {"title-named", "", true, false, false, false, false, 0, 3, "/projets/guide/html/l_ete_a_noel.htm"},
      {"title-named but multiple pages: one page", "", true, true, false, false, false, 0, 3,
       "/projets/guide/html/index.htm#l_ete_a_noel"},
      {"one page: anchors on the home page", "", false, false, false, false, false, 0, 3,
       "/projets/guide/html/index.htm#l_ete_a_noel"},
      {"web help: first topic named by title", "", false, false, false, true, false, 0, 1,
       "/projets/guide/html/introduction.htm"},
      {"html help: not numbered", "", false, false, false, false, true, 0, 3, "/projets/guide/html/l_ete_a_noel.htm"},
      {"no topic", "Pg", false, false, false, false, false, 0, -1, ""},
      {"past the outline", "Pg", false, false, false, false, false, 0, 40, ""},
  };
  for (const Case& c : cases) {
    // Each case builds its own project, so no name cached by an earlier case can answer.
    TFakeToolboxProject project;
    TPublishStateGuard guard;
    project.Add("Introduction");
    project.Add("Suite");
    project.Add("L'\xE9t\xE9 \xE0 No\xEBl");
    project.Add("Quatre");
    project.Add("Cinq");
    // Style 3 on the first topic passes the home page on to the second, as the heading cases show.
    project.styles["Introduction"] = c.firstStyle;
    project.appIni.WriteString("Guide", "HTML racines", c.root);
    project.appIni.WriteBool("Guide", "htmlfilename", c.titleNamed);
    project.appIni.WriteBool("Guide", "HTML multiples", c.multiple);
    project.appIni.WriteBool("Guide", "FRAME", c.frames);
    PublishState().OutputWebHelp = c.webHelp;
    PublishState().OutputHtmlHelp = c.htmlHelp;
    // n counts from 1 in outline order. Root Pg gives pg plus the number, and an n outside the
    // outline gives an empty string.
    EXPECT_EQ(GetTopicHtmlFileNameByIndex(c.n), c.expected) << c.what;
    // The second answer comes from the cache and is the same.
    EXPECT_EQ(GetTopicHtmlFileNameByIndex(c.n), c.expected) << c.what;
  }
}

// A web site writes its contents page under the start page's name: the topic
// that would be the home page must not take that name and overwrite it, nor
// when it is published alone for its preview.
TEST(PageNames, TheFirstTopicOfAWebSiteWithContentsDoesNotTakeTheContentsPageName) {
  struct Case {
    const char* what;
    const char* root;
    bool titleNamed, noContents, htmlHelp;
    const char* startPage;
    const char* expected;
    // The default lets the earlier rows leave this field out.
    bool noContentsOption = false;
  };
  // The first topic gets index2.htm when the start page is index in any case, or when none is
  // given and pages are title-named. Another start page name, the no-contents option, HTML Help or
  // a single page leave it at index.htm.
  const Case cases[] = {
      {"numbered pages, contents page", "Pg", false, false, false, "index", "/projets/guide/html/index2.htm"},
      {"title-named pages, contents page", "", true, false, false, "", "/projets/guide/html/index2.htm"},
      {"start page named otherwise", "Pg", false, false, false, "accueil", "/projets/guide/html/index.htm"},
      {"start page in capitals", "Pg", false, false, false, "INDEX", "/projets/guide/html/index2.htm"},
      {"topic published alone: the site's name", "Pg", false, true, false, "index", "/projets/guide/html/index2.htm"},
      // "Ne pas créer la Table des matières": the first topic is the start
      // page, also when it is published alone.
      {"no contents page option", "Pg", false, true, false, "index", "/projets/guide/html/index.htm", true},
      {"no contents page option, title-named", "", true, true, false, "", "/projets/guide/html/index.htm", true},
      {"HTML Help has no contents page", "Pg", false, false, true, "index", "/projets/guide/html/index.htm"},
      {"one page: the contents share it", "", false, false, false, "index", "/projets/guide/html/index.htm"},
  };
  for (const Case& c : cases) {
    TFakeToolboxProject project;
    TPublishStateGuard guard;
    AddTopics(project, 3);
    project.appIni.WriteString("Guide", "HTML racines", c.root);
    project.appIni.WriteBool("Guide", "htmlfilename", c.titleNamed);
    // Every case publishes HTML, so only the listed flags differ.
    PublishState().OutputHtml = true;
    PublishState().OutputHtmlHelp = c.htmlHelp;
    PublishState().NoContentsPage = c.noContents;
    PublishState().NoContentsOption = c.noContentsOption;
    PublishState().StartPage = c.startPage;
    EXPECT_EQ(GetTopicHtmlFileNameByIndex(1), c.expected) << c.what;
    // The other numbered pages keep their names.
    if (std::string(c.root) == "Pg" && !c.htmlHelp) { EXPECT_EQ(GetTopicHtmlFileNameByIndex(3), "/projets/guide/html/pg3.htm") << c.what; }
  }
}

TEST(PageNames, ReferencesCarryAnIdentifierSafeAnchorAndUnknownTitlesHaveNoPage) {
  TFakeToolboxProject project;
  project.Add("Introduction");
  project.Add("A > B");
  project.appIni.WriteString("Guide", "HTML racines", "Pg");
  // The anchor is the bookmark in lower case with its space turned into an underscore, and the
  // first topic is index.htm.
  EXPECT_EQ(GetTopicHtmlFileName("Introduction>Mon Ancre"), "/projets/guide/html/index.htm#mon_ancre");
  // "°^°" in the title stands for ">".
  EXPECT_EQ(GetTopicHtmlFileName("A \xB0^\xB0 B"), "/projets/guide/html/pg2.htm");
  // The single-page name of a topic is cached apart from its own page.
  EXPECT_EQ(GetTopicSinglePageName(2), "/projets/guide/html/index.htm");
  // After its single-page name has been asked, the same topic still has pg2.htm as its own page.
  EXPECT_EQ(GetTopicHtmlFileNameByIndex(2), "/projets/guide/html/pg2.htm");
  // An unknown or empty title has number -1 and no page.
  EXPECT_EQ(GetTopicNumber("Absente"), -1);
  EXPECT_EQ(GetTopicHtmlFileName("Absente"), "");
  EXPECT_EQ(GetTopicHtmlFileName(""), "");
  // A generated topic outside the outline gets a page named after it.
  project.dynamic.insert("Liste des mots");
  project.appIni.WriteString("Guide", "HTML racines", "");
  project.appIni.WriteBool("Guide", "htmlfilename", true);
  // The settings change after names were cached, so the path cache is cleared before the next
  // question.
  project.pathCache.Clear();
  // Unlike outline topics, this name comes without the output folder.
  EXPECT_EQ(GetTopicHtmlFileName("Liste des mots"), "liste_des_mots.htm");
}

TEST(PageNames, TitlesFoldingToOneNameGetDistinctPagesWhateverTheOrderOfAsking) {
  // Both orders of asking must give the same names, so a page name depends on the outline and not
  // on which topic was asked first.
  for (const bool secondFirst : {false, true}) {
    TFakeToolboxProject project;
    project.appIni.WriteBool("Guide", "htmlfilename", true);
    // The separator replaces the underscore between the words of a folded name and before a
    // suffix.
    project.separator = "-";
    project.Add("Accueil");
    project.Add("L'\xE9t\xE9");
    project.Add("L \xE9t\xE9");
    project.Add("L ete 2");  // a title whose plain name is the first free suffix
    std::string second, first;
    if (secondFirst) {
      second = GetTopicHtmlFileNameByIndex(3);
      first = GetTopicHtmlFileNameByIndex(2);
    } else {
      first = GetTopicHtmlFileNameByIndex(2);
      second = GetTopicHtmlFileNameByIndex(3);
    }
    EXPECT_EQ(first, "/projets/guide/html/l-ete.htm");
    // The second folded title skips suffix 2, because L ete 2 owns l-ete-2.htm as its plain name,
    // so it gets suffix 3.
    EXPECT_EQ(second, "/projets/guide/html/l-ete-3.htm");
    EXPECT_EQ(GetTopicHtmlFileNameByIndex(4), "/projets/guide/html/l-ete-2.htm");
    // One note is recorded, and it names the page given the suffix.
    ASSERT_EQ(project.notes.size(), 1u);
    EXPECT_NE(project.notes[0].find("l-ete-3.htm"), std::string::npos);
    // Links and single-page anchors use the same decision.
    EXPECT_EQ(GetTopicTitlePageName("L \xE9t\xE9"), "l-ete-3.htm");
    // Without this, stored decisions would carry into the second pass and hide any dependence on
    // order.
    ClearTopicPageNames();
  }
}

TEST(PageNames, OutputFolderAndLanguagePrefix) {
  TFakeToolboxProject project;
  TPublishStateGuard guard;
  struct Case {
    bool html, htmlHelp, rtf, word, pdf, use32;
    // RTF goes to hlp16 or hlp32 by compiler, but with Word it goes to rtf. HTML with HTML Help
    // nests html under htmlhelp, and no output gives an empty folder.
    const char* folder;
  } cases[] = {
      {false, false, true, false, false, false, "/projets/guide/hlp16/"},
      {false, false, true, false, false, true, "/projets/guide/hlp32/"},
      {true, true, false, false, false, false, "/projets/guide/htmlhelp/html/"},
      {true, false, false, false, false, false, "/projets/guide/html/"},
      {false, false, true, true, false, false, "/projets/guide/rtf/"},
      {false, false, false, false, true, false, "/projets/guide/pdf/"},
      {false, false, false, false, false, false, ""},
  };
  // Gif Max is read in kilobytes, so 20 comes back as 20 × 1024 = 20480 bytes.
  project.appIni.WriteInteger("Guide", "Gif Max", 20);
  for (const Case& c : cases) {
    // The state is reset for each case, so a flag from the case before cannot change the folder.
    PublishState() = TPublishState();
    PublishState().OutputHtml = c.html;
    PublishState().OutputHtmlHelp = c.htmlHelp;
    PublishState().OutputRtf = c.rtf;
    PublishState().OutputWord = c.word;
    PublishState().OutputPdf = c.pdf;
    PublishState().Use32BitCompiler = c.use32;
    PrepareOutputFolder();
    EXPECT_EQ(OutputFolder(), c.folder);
  }
  EXPECT_EQ(GifMaxBytes(), 20 * 1024);
  EXPECT_EQ(GetLanguageOutputPrefix(), "");
  // Once both are set, the prefix is the language and then the profile, each closed by a slash.
  project.language = "en";
  project.profile = "Web";
  EXPECT_EQ(GetLanguageOutputPrefix(), "en/Web/");
}

TEST(ContextNumbers, TheCounterMovesPastItsOwnValueAndWritesTheNewNumber) {
  TFakeToolboxProject project;
  AddTopics(project, 10);
  for (int i = 1; i <= 9; ++i) project.properties.WriteInteger("MAPID", "Rubrique " + std::to_string(i), i);
  // The counter starts at 10, though 9 is the highest number held by a topic.
  project.properties.WriteInteger("BASE.MAPID", "MAPID", 10);
  LoadMapIdCounter();
  EXPECT_EQ(MapIdCounter(), 10);
  // Topic 10 has no number, so it gets one past the counter, 11, and that number is stored for it.
  EXPECT_EQ(GetTopicMapId("Rubrique 10"), 11);
  EXPECT_EQ(project.properties.ReadInteger("MAPID", "Rubrique 10", 0), 11);
  EXPECT_EQ(project.properties.ReadInteger("BASE.MAPID", "MAPID", 0), 10);  // the counter is not written
  EXPECT_EQ(GetTopicMapId("Rubrique 3"), 3);
  // An unknown title gets 0, and nothing is stored for it.
  EXPECT_EQ(GetTopicMapId("Absente"), 0);
  EXPECT_FALSE(project.properties.ValueExists("MAPID", "Absente"));
}

TEST(ContextNumbers, LoadingWithoutCounterNumbersTheTopicsInOutlineOrder) {
  TFakeToolboxProject project;
  AddTopics(project, 5);
  LoadMapIdCounter();
  // Each topic is numbered by its place in the outline, and the counter then sits two past the
  // last number, 7 after five topics.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(project.properties.ReadInteger("MAPID", "Rubrique " + std::to_string(i), 0), i);
  EXPECT_EQ(MapIdCounter(), 7);
}

TEST(ContextNumbers, OneIsTakenWhileAnotherTopicHasNoNumber) {
  TFakeToolboxProject project;
  AddTopics(project, 3);
  project.properties.WriteInteger("MAPID", "Rubrique 1", 5);
  project.properties.WriteInteger("MAPID", "Rubrique 2", 6);
  EXPECT_FALSE(IsMapIdFree("Rubrique 1", 1));  // Rubrique 3 has none
  EXPECT_TRUE(IsMapIdFree("Rubrique 3", 1));   // ... but that is the topic asking
  // Once every topic has a number, 1 is free again. 6 stays held by Rubrique 2 for any other
  // topic.
  SetTopicMapId("Rubrique 3", 7);
  EXPECT_TRUE(IsMapIdFree("Rubrique 1", 1));
  EXPECT_FALSE(IsMapIdFree("Rubrique 1", 6));
  EXPECT_TRUE(IsMapIdFree("Rubrique 2", 6));
}

TEST(ContextNumbers, SettingANumberNeverLeavesTheCounterOnANumberInUse) {
  TFakeToolboxProject project;
  AddTopics(project, 3);
  LoadMapIdCounter();  // 1, 2, 3; counter 5
  // Setting 6 moves the counter from 5 to 7, one past the number just set.
  SetTopicMapId("Rubrique 1", 6);
  EXPECT_EQ(MapIdCounter(), 7);
  // The topic takes the counter's 7, and the counter moves to 8, which is stored. GetTopicMapId in
  // the first test left the stored counter alone.
  AssignNextMapId("Rubrique 2");
  EXPECT_EQ(project.properties.ReadInteger("MAPID", "Rubrique 2", 0), 7);
  EXPECT_EQ(MapIdCounter(), 8);
  EXPECT_EQ(project.properties.ReadInteger("BASE.MAPID", "MAPID", 0), 8);
}

TEST(ContextNumbers, TheIndexAnswersAsTheScanThroughEveryWrite) {
  TFakeToolboxProject project;
  AddTopics(project, 40);
  // A fixed seed draws the same 300 steps on every run, so a failure can be replayed.
  std::mt19937 random(24);
  // i % 7 gives several topics the same number from the start.
  for (int i = 1; i <= 40; i += 3) project.properties.WriteInteger("MAPID", "Rubrique " + std::to_string(i), i % 7);
  LoadMapIdCounter();
  for (int step = 0; step < 300; ++step) {
    const std::string title = "Rubrique " + std::to_string(1 + random() % 40);
    switch (random() % 7) {
      case 0: GetTopicMapId(title); break;
      case 1: SetTopicMapId(title, static_cast<int>(random() % 60)); break;
      case 2: AssignNextMapId(title); break;
      case 3: MoveTopicMapId(title, title); break;
      // Writes made elsewhere (a dialog, a reload) are seen too.
      case 4: project.properties.WriteInteger("MAPID", title, static_cast<int>(random() % 60)); break;
      case 5: project.properties.DeleteKey("MAPID", title); break;
      // New topics without numbers change the answer for numbers other topics hold, as the test
      // above shows.
      default: project.Add("Nouvelle " + std::to_string(step)); break;
    }
    const std::string asked = "Rubrique " + std::to_string(1 + random() % 40);
    // Numbers 0 to 69 cover every value the steps can write, 0 to 59, plus some that are never
    // written. ASSERT stops at the first mismatch.
    for (int n = 0; n < 70; ++n) ASSERT_EQ(IsMapIdFree(asked, n), IsMapIdFreeByScan(asked, n)) << step << " " << n;
  }
}

TEST(RenameTopic, ATakenTitleGetsTheFirstFreeNumberAndEverythingFollows) {
  TFakeToolboxProject project;
  project.Add("Accueil");
  project.Add("Intro");
  // In C++ source a doubled backslash is one character, so this title is Intro, a backslash and 0.
  project.Add("Intro\\0");
  const int line = project.Add("Ancien");
  project.titleMap.Add("Ancien=nom_ancien");
  project.properties.WriteInteger("MAPID", "Ancien", 42);
  // Intro and Intro\0 are both taken, so the new title gets suffix 1. The title map, the context
  // number and the store's rename list all follow it.
  EXPECT_EQ(RenameTopic("Ancien", "Intro", line), "Intro\\1");
  EXPECT_EQ(project.OutlineTitle(line), "Intro\\1");
  EXPECT_EQ(project.titleMap.Values("Intro\\1"), "nom_ancien");
  EXPECT_EQ(project.properties.ReadInteger("MAPID", "Intro\\1", 0), 42);
  EXPECT_FALSE(project.properties.ValueExists("MAPID", "Ancien"));
  EXPECT_EQ(project.storeRenames, std::vector<std::string>{"Ancien>Intro\\1"});

  // The home page's name is taken from line 3 on; outer blanks become
  // non-breaking spaces.
  EXPECT_EQ(RenameTopic("Intro\\1", "INDEX", line), "INDEX\\0");
  EXPECT_EQ(RenameTopic("Accueil", " Index ", 2), "\xA0Index\xA0");
  // An empty old title renames nothing and returns an empty string.
  EXPECT_EQ(RenameTopic("", "x", 2), "");
}

TEST(TopicData, KeywordGroupsFootnotesDescendantsAndGlossaryLinks) {
  TempDir folder;
  TFakeToolboxProject project(folder.Path());
  project.Add("Chapitre");
  project.Add("A", 2);
  project.Add("A1", 3);
  project.Add("B", 2);
  project.Add("B1", 3);
  project.Add("B2", 3);
  project.Add("Autre");
  project.titleMap.Add("Chapitre=chap");
  project.titleMap.Add("A=a");
  {
    // Keyword sections are named by the title map, so Chapitre reads section chap and A reads
    // section a.
    TIniFile32 keys(folder / "guide.KEY");
    keys.WriteString("chap", "KEY0", "mot;X%special");
    keys.WriteString("chap", "KEY1", "Y%seul");
    keys.WriteString("a", "KEY0", "simple");
  }
  struct Case {
    const char* title;
    char letter;
    bool expected;
  } cases[] = {{"Chapitre", 'K', true}, {"Chapitre", 'x', true}, {"Chapitre", 'Y', true},
               {"Chapitre", 'Z', false}, {"A", 'K', true},        {"A", 'X', false},
               {"Autre", 'K', false}};
  // A letter before % marks a group and is matched without case. In these cases K is true wherever
  // the topic has a keyword section.
  for (const Case& c : cases) EXPECT_EQ(TopicHasKeywordGroup(c.title, c.letter), c.expected) << c.title << c.letter;
  // Deleting group x removes the whole KEY0 entry, plain word included, and the later entry moves
  // up to KEY0.
  DeleteKeywordGroup('x');
  EXPECT_FALSE(TopicHasKeywordGroup("Chapitre", 'X'));
  EXPECT_TRUE(TopicHasKeywordGroup("Chapitre", 'Y'));
  TIniFile32 keys(folder / "guide.KEY");
  EXPECT_EQ(keys.ReadString("chap", "KEY0", ""), "Y%seul");
  EXPECT_EQ(keys.ReadString("chap", "KEY1", ""), "");

  project.records["A"] = 4;
  // Footnotes are kept under notesbas. plus the topic's record number, 4 here.
  project.properties.WriteString("notesbas.4", "1", "Premi\xE8re note");
  // The value :12@3 points at note 3 of record 12, so the second text read is that note's text.
  project.properties.WriteString("notesbas.4", "2", ":12@3");
  project.properties.WriteString("notesbas.12", "3", "Note emprunt\xE9" "e");
  ReadTopicFootnotes("A");
  ASSERT_EQ(FootnoteTexts().Count(), 2);
  EXPECT_EQ(FootnoteTexts()[1], "Note emprunt\xE9" "e");
  // A known footnote id gives its number, and an unknown one gives 0.
  EXPECT_EQ(FootnoteNumber("2"), 2);
  EXPECT_EQ(FootnoteNumber("9"), 0);
  ReadTopicFootnotes("Chapitre");  // the store does not hold it
  EXPECT_EQ(FootnoteIds().Count(), 0);

  TStringList below;
  ListDescendantTopics("Chapitre", below);
  // From the first child to the last, then each child's own descendants again.
  EXPECT_EQ(below.Text(), "A\r\nA1\r\nA1\r\nB\r\nB1\r\nB2\r\n");
  below.Clear();
  ListDescendantTopics("Autre", below);
  EXPECT_EQ(below.Count(), 0);

  project.terms = {"glossaire", "mot cl\xE9", "terme"};
  // Each term found in the text gets the page, even inside a longer phrase. mot alone is not a
  // term, so it gets no entry.
  ApplyLinkDefinitions("mot cl\xE9", "a.htm");
  ApplyLinkDefinitions("un terme du glossaire", "b.htm");
  EXPECT_EQ(project.links["mot cl\xE9"], std::set<std::string>{"a.htm"});
  EXPECT_EQ(project.links["terme"], std::set<std::string>{"b.htm"});
  EXPECT_EQ(project.links["glossaire"], std::set<std::string>{"b.htm"});
  EXPECT_EQ(project.links.count("mot"), 0u);
}
