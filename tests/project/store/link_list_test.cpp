// The link list: links made with the link commands, unlinking a selection,
// and deleting a topic, which turns the links to it back into their captions.
#include <gtest/gtest.h>

#include <functional>

#include "project/containers/kask_storage.h"
#include "project/store/link_list.h"
#include "store_fixture.h"

namespace {

// Joins the four fields of a link-list line with three different control-character separators, in
// the order caption, markup, source record, target record. The tests compare the store's own lines
// against this form.
std::string Entry(const std::string& caption, const std::string& markup, int source, int target) {
  return caption + "\x19" + markup + "\x1D" + std::to_string(source) + "\x1C" + std::to_string(target);
}

// The link list is reached through StoreLists(), which all tests share. SetUp and TearDown empty
// it so that entries left by one test cannot change the Count() checks of the next.
class LinkListTest : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    StoreLists().LinkList.Clear();
  }
  void TearDown() override {
    StoreLists().LinkList.Clear();
    StoreFixture::TearDown();
  }
  // Link entries hold topic record numbers rather than outline indexes, so the tests build their
  // entries through this lookup.
  int Record(const std::string& title) { return GetTopicRecord(title); }
};

}  // namespace

TEST_F(LinkListTest, DeletingATopicTurnsTheLinksToItIntoTheirCaptions) {
  AddExact("Intro", "Introduction");
  AddExact("Source", "Avant <<JMP(Voir,Intro)>> et <<JMP(Voir,Intro)>> apres <<JMP(Autre,Suite)>>");
  AddExact("Suite", "Voir <<JMP(Retour,Intro)>>");
  // Intro is the deleted topic. Source links to it twice and to Suite once. Suite links to Intro
  // only in its text, with no list entry.
  const int intro = Record("Intro"), source = Record("Source"), suite = Record("Suite");
  TStringList& links = StoreLists().LinkList;
  links.Add(Entry("Voir", "JMP(Voir,Intro)", source, intro));
  links.Add(Entry("Autre", "JMP(Autre,Suite)", source, suite));
  // This entry goes from Intro to Source. It is dropped along with the entry that targets Intro,
  // because it belongs to the deleted topic.
  links.Add(Entry("Retour", "JMP(Retour,Intro)", intro, source));  // a link the deleted topic holds
  // The one "Voir" entry rewrites both copies of its markup in Source, and the entry for Suite
  // leaves that link as it is.
  UnregisterLinksOf(intro);
  EXPECT_EQ(ReadTopicText("Source"), "Avant Voir et Voir apres <<JMP(Autre,Suite)>>");
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(links[0], Entry("Autre", "JMP(Autre,Suite)", source, suite));
  // The topic that merely holds a link is not touched.
  EXPECT_EQ(ReadTopicText("Suite"), "Voir <<JMP(Retour,Intro)>>");
}

// The same unregistering must happen when the topic is deleted through the store by its outline
// index, here found by its title.
TEST_F(LinkListTest, DeletingATopicThroughTheStoreUnregistersItsLinks) {
  AddExact("Cible", "texte");
  AddExact("Page", "Lire <<JMP(ceci,Cible)>>.");
  StoreLists().LinkList.Add(Entry("ceci", "JMP(ceci,Cible)", Record("Page"), Record("Cible")));
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("Cible"));
  EXPECT_EQ(ReadTopicText("Page"), "Lire ceci.");
  EXPECT_EQ(StoreLists().LinkList.Count(), 0);
}

// Tests the limits of a link caption: 99 characters make a link, 100 are refused with a message,
// and an empty selection is refused with no message.
TEST_F(LinkListTest, ASelectionBecomesALinkUpTo99Characters) {
  AddExact("Depart", "");
  const int target = Add("Arrivee");
  ASSERT_TRUE(LoadTopicByIndex(Record("Depart")));
  const struct {
    std::size_t length;
    bool linked;
  } cases[] = {{99, true}, {100, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    StoreLists().LinkList.Clear();
    // The selection sits between "x" and "y", so the later check shows that only the selection is
    // replaced by the markup.
    view.editorText_ = "x" + std::string(c.length, 'a') + "y";
    view.selection_ = std::string(c.length, 'a');
    const TStoreResult result = InsertTopicLink(target);
    EXPECT_EQ(StoreLists().LinkList.Count(), c.linked ? 1 : 0);
    EXPECT_EQ(result.Ok, c.linked);
    // Only the long case carries text. An empty selection fails with an empty message, as the
    // length 0 case expects.
    EXPECT_EQ(result.Message, c.length >= 100 ? "Lien trop long !" : "");
    if (c.linked) {
      EXPECT_EQ(view.editorText_, "x<<JMP(" + std::string(c.length, 'a') + ",Arrivee)>>y");
    }
  }
}

// A selection too long for a link: both link commands leave the text alone
// and answer with the author's message; the store itself shows nothing.
TEST_F(LinkListTest, ALinkTooLongIsAnsweredNotShown) {
  AddExact("Depart", "");
  const int target = Add("Arrivee");
  ASSERT_TRUE(LoadTopicByIndex(Record("Depart")));
  const struct {
    const char* name;
    std::function<TStoreResult()> make;
  } commands[] = {
      {"lien vers une rubrique", [&] { return InsertTopicLink(target); }},
      {"lien vers une cible", [] { return InsertLinkMarkup("ailleurs"); }},
  };
  for (const auto& c : commands) {
    for (const std::size_t length : {std::size_t{99}, std::size_t{100}}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(length));
      const std::string before = "x" + std::string(length, 'a') + "y";
      view.editorText_ = before;
      view.selection_ = std::string(length, 'a');
      view.LastError.clear();
      const TStoreResult result = c.make();
      // Neither command may write to the view's error field. The message travels back to the
      // caller only in the result.
      EXPECT_TRUE(view.LastError.empty()) << view.LastError;
      if (length < 100) {
        EXPECT_TRUE(result.Ok);
        EXPECT_EQ(result.Message, "");
        EXPECT_NE(view.editorText_, before);
      } else {
        EXPECT_FALSE(result.Ok);
        EXPECT_EQ(result.Message, "Lien trop long !");
        // A refused link leaves the editor text byte for byte as it was.
        EXPECT_EQ(view.editorText_, before);
      }
    }
  }
}

// Outline index 1 is the root. A link to it is stored with target record -1, and its markup names
// the contents title instead of the root's title.
TEST_F(LinkListTest, LinksToTheRootGoToTheContentsAndPopupLinksAreMarked) {
  AddExact("Depart", "");
  const int target = Add("Arrivee");
  ASSERT_TRUE(LoadTopicByIndex(Record("Depart")));
  view.editorText_ = "sommaire";
  view.selection_ = "sommaire";
  InsertTopicLink(1);
  ASSERT_EQ(StoreLists().LinkList.Count(), 1);
  EXPECT_EQ(StoreLists().LinkList[0],
            Entry("sommaire", "JMP(sommaire,Table des Mati\xE8res)", Record("Depart"), -1));
  // With this option set, the target in the markup gets a "%" prefix, as the expected text shows.
  view.PopupLinkOption = true;
  view.editorText_ = "voir";
  view.selection_ = "voir";
  InsertTopicLink(target);
  EXPECT_EQ(view.editorText_, "<<JMP(voir,%Arrivee)>>");
}

TEST_F(LinkListTest, UnlinkingASelectionGivesItsCaptionBack) {
  AddExact("Depart", "");
  const int depart = Record("Depart");
  ASSERT_TRUE(LoadTopicByIndex(depart));
  // The only list entry, for the "Voir aussi" markup. Record 5 is not checked anywhere, so any
  // number works here.
  StoreLists().LinkList.Add(Entry("Voir aussi", "JMP(Voir aussi,Intro)", depart, 5));
  const struct {
    const char* selection;
    bool extended;
    const char* result;
  } cases[] = {
      {"<<JMP(Voir aussi,Intro)>>", false, "Voir aussi"},
      // Without an entry: the caption part, cut before "^".
      {"<<JMP(Page^infobulle,Ailleurs)>>", false, "Page"},
      // The extended form gives a link without an entry its target instead.
      {"<<JMP(Lien,:fichier.htm)>>", true, ":fichier.htm"},
      {"<<JMP(Lien,fichier)>>", true, "Lien"},
      // Nested elements and texts that look like separators, as the
      // link-markup splitter reads them.
      {"<<JMP(<<GLY(<<ICO(3)>>)>>,Cible)>>", false, "<<GLY(<<ICO(3)>>)>>"},
      {"<<JMP(Voir (suite)^bulle,Chapitre (2))>>", false, "Voir (suite)"},
      {"<<JMP(a > b,Titre > suite)>>", false, "a > b"},
      {"<<JMP(Note : lire,Cible)>>", false, "Note : lire"},
      {"<<JMP(Lien,:page.htm^bulle)>>", true, ":page.htm"},
      {"<<MCR(<<GLY(<<ICO(3)>>)>>:Macro(a),b)>>", true, "Macro(a)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selection);
    view.editorText_ = std::string("a ") + c.selection + " b";
    view.selection_ = c.selection;
    // The plain form always gives back the caption. The extended form gives back the target when
    // the link has no entry, as the ":fichier.htm" case shows.
    c.extended ? UnlinkSelectionEx() : UnlinkSelection();
    EXPECT_EQ(view.editorText_, std::string("a ") + c.result + " b");
  }
  // Unlinking the first case removed the only entry. The other cases had no entry to remove.
  EXPECT_EQ(StoreLists().LinkList.Count(), 0);
}

// a and b are outline indexes, yet the entry holds their record numbers. With an empty markup
// argument, the markup is built from the caption and the target's title.
TEST_F(LinkListTest, RegisteringALinkBetweenNodesKeepsOneEntry) {
  const int a = Add("A");
  const int b = Add("B");
  RegisterTopicLink("vers B", "", a, b);
  // Registering the same link twice must not add a second entry.
  RegisterTopicLink("vers B", "", a, b);
  ASSERT_EQ(StoreLists().LinkList.Count(), 1);
  EXPECT_EQ(StoreLists().LinkList[0], Entry("vers B", "JMP(vers B,B)", Record("A"), Record("B")));
}

TEST_F(LinkListTest, TheCompilePrefixReadsTheSettingsStore) {
  const int node = Add("Rubrique");
  (void)node;
  // Without a settings store: the empty global block.
  EXPECT_EQ(GetNoSourcePrefix("Rubrique"), "<<GBL()>><<GBL(END)>>");
  {
    // The store lives in this block, so it is committed and closed before GetNoSourcePrefix reads
    // the settings file.
    TkaskStorage store;
    store.CreateFile(base + ".rvr");
    ASSERT_TRUE(store.WriteText("Projet.nosource", "menu.spr\r\npied.spr:x=1\r\n"));
    ASSERT_TRUE(store.WriteText(std::to_string(Record("Rubrique")) + ".nosource", "compteur.spr\r\n"));
    ASSERT_TRUE(store.Commit());
  }
  // The project's lines become REF items inside the GBL block. The topic's own lines, stored under
  // its record number, follow GBL(END).
  EXPECT_EQ(GetNoSourcePrefix("Rubrique"),
            "<<GBL()>><<REF(menu.spr)>><<REF(pied.spr:x=1)>><<GBL(END)>><<REF(compteur.spr)>>");
  EXPECT_EQ(GetNoSourcePrefix(""), "<<GBL()>><<GBL(END)>>");
  // Read from a project path, the same references come without the GBL wrapper.
  EXPECT_EQ(GetStoreNoSourceRefs(base + ".tbx", Record("Rubrique")),
            "<<REF(menu.spr)>><<REF(pied.spr:x=1)>><<REF(compteur.spr)>>");
  // A project with no settings store gives an empty string.
  EXPECT_EQ(GetStoreNoSourceRefs(dir / "autre.tbx", 1), "");
}
