// Creating, deleting, restoring and renaming topics.
#include "store_fixture.h"
#include "services/ini/ini_file.h"

namespace {
// The records on the deleted chain from its head, following NextDeleted.
std::vector<int> Chain() {
  std::vector<int> out;
  int n = GetDeletedChainHead();
  while (n >= 0 && out.size() < 100) {
    out.push_back(n);
    std::string name;
    ReadDeletedRecord(n, name, n);
  }
  return out;
}

// "title@level" for every topic item.
std::vector<std::string> Titles(const TOutline& o) {
  std::vector<std::string> out;
  for (int i = 2; i <= o.ItemCount(); ++i) out.push_back(o.Items(i)->Text() + "@" + IntToStr(o.Items(i)->Level()));
  return out;
}
}  // namespace

TEST_F(StoreFixture, UniqueTitles) {
  Add("Intro");
  Add("Intro\\0");
  std::string title = "Intro";
  const int item = AddTopicUnique(title, 1, "Intro", {});
  EXPECT_EQ(title, "Intro\\1");
  EXPECT_EQ(TopicStore().IndexRubrique.Items(item)->Text(), "Intro\\1");
  EXPECT_EQ(TopicStore().TitleMap.Values("Intro\\1"), "Intro\\1");  // the name followed the title
  title = "Intro";
  AddTopicUnique(title, 1, "autre_nom", {});
  EXPECT_EQ(title, "Intro\\2");
  EXPECT_EQ(TopicStore().TitleMap.Values("Intro\\2"), "autre_nom");
  // An empty title takes the name; outer blanks become non-breaking spaces.
  title = "";
  AddTopicUnique(title, 1, "nom", {});
  EXPECT_EQ(title, "nom");
  title = " Espace ";
  AddTopicUnique(title, 1, "e", {});
  EXPECT_EQ(title, "\xA0" "Espace\xA0");
  std::string name = "n";
  AddTopicNamed("", 1, name, {});
  EXPECT_GT(TopicStore().IndexRubrique.GetTextItem("n"), 0);
  EXPECT_TRUE(view.InlineEditorEnabled);
}

TEST_F(StoreFixture, NewTopicsTakeTheirTitleAndState) {
  struct : TTopicStoreHost {
    std::vector<std::string> mapIds;
    void AssignNextMapId(const std::string& t) override { mapIds.push_back(t); }
  } project;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &project);
  const std::vector<std::string>& mapIds = project.mapIds;
  TNewTopic popup;
  popup.Style = 2;
  popup.Macros = "Ouvrir($$)";
  popup.InContents = false;
  TStringList lines;
  lines.SetText("Titre : $$");
  popup.Lines = &lines;
  const int item = AddTopic("Fenêtre"_a, 1, "fen", popup);
  EXPECT_EQ(ReadTopicText("Fenêtre"_a), "Titre : Fenêtre\r\n"_a);
  TTopicRecord r;
  StoreFile().Read(0, r);
  EXPECT_EQ(r.EntryMacros.Get(), "Ouvrir(Fenêtre)"_a);
  EXPECT_EQ(int(r.NextDeleted), -1);
  EXPECT_EQ(mapIds, std::vector<std::string>{"Fenêtre"_a});
  const std::uint8_t state = TopicStore().IndexRubrique.Items(item)->State;
  EXPECT_EQ(state, 1 << 2 | 1 << 5);  // popup, compiled, not in the contents
  EXPECT_EQ(TopicStore().tslindex.Items(item)->Text(), "0");

  // The three creators without an outline item.
  EXPECT_EQ(AppendEmptyTopicRecord("vide"), 1);
  EXPECT_EQ(AppendGlobalPageRecord("page", "texte de page"), 2);
  TStringList text;
  text.SetText("$$ et $$");
  EXPECT_EQ(AppendTopicRecord("Seul", "seul", "", 1, 0, 0, 0, &text, true, true), 3);
  EXPECT_EQ(ReadTextAt(3), "Seul et Seul\r\n");
  StoreFile().Read(1, r);
  EXPECT_EQ(r.Style, 1);
  EXPECT_EQ(r.InContents, 255);
  EXPECT_EQ(ReadTextAt(1), "");
  StoreFile().Read(2, r);
  EXPECT_EQ(r.Style, 4);
  EXPECT_EQ(r.Created.Get(), "");
  EXPECT_EQ(ReadTextAt(2), "texte de page");
}

TEST_F(StoreFixture, LongTextsOfNewTopicsAreChained) {
  // A text far longer than one record is chained, never squeezed into one area.
  TStringList lines;
  lines.SetText(Markup(120000, 8));
  TNewTopic t;
  t.Lines = &lines;
  AddTopic("Long", 1, "long", t);
  EXPECT_EQ(ReadTopicText("Long"), lines.Text());
  EXPECT_GT(GetRecordCount(), 5);
  GlobalPages().SetPage("grande", Markup(50000, 9));
  EXPECT_EQ(GlobalPages().GetPage("grande"), Markup(50000, 9));
  GlobalPages().Cache.Clear();
  EXPECT_EQ(GlobalPages().GetPage("grande"), Markup(50000, 9));
}

TEST_F(StoreFixture, CreatingUnderAndAfter) {
  const int first = Add("Premier", "un");
  SelectTopicNode(first);
  view.SetEditorText("un modifié"_a);
  TNewTopic heading;
  heading.Style = 3;
  const int under = CreateTopicUnder("Sous", first, "sous", heading);
  // The topic on show was saved before the new one became current.
  EXPECT_EQ(ReadTopicText("Premier"), "un modifié"_a);
  EXPECT_EQ(under, first + 1);
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), under);
  EXPECT_TRUE(TopicStore().IndexRubrique.Items(first)->Expanded);
  EXPECT_EQ(GetCurrentTopicIndex(), 1);
  EXPECT_EQ(view.EditorText(), "");
  EXPECT_EQ(CurrentCreated().substr(0, 2), "C:");
  EXPECT_EQ(TopicStore().TitleMap.Values("Sous"), "sous");
  // Saving the new heading (headings are always written) keeps its own text.
  SaveCurrentTopic();
  EXPECT_EQ(ReadTopicText("Sous"), "");
  EXPECT_EQ(ReadTopicText("Premier"), "un modifié"_a);
  // A heading reads as protected, but saving it does not store the protection.
  EXPECT_TRUE(IsTopicProtected("Sous"));
  TTopicRecord r;
  StoreFile().Read(1, r);
  EXPECT_EQ(int(r.Protected), 0);

  // After: the caller has put the item in place and selected the one after it.
  const int before = TopicStore().IndexRubrique.Insert(first, "Avant");
  TopicStore().IndexRubrique.SetSelectedItem(before + 1);
  const int item = CreateTopicAfter("Avant", before, "avant", {});
  EXPECT_EQ(item, before);
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), before);
  EXPECT_EQ(GetTopicRecord("Avant"), 2);
  EXPECT_EQ(TopicStore().tslindex.Items(before)->Text(), "2");
  EXPECT_EQ(Titles(TopicStore().IndexRubrique), (std::vector<std::string>{"Avant@2", "Premier@2", "Sous@3"}));
  // Both outlines keep one shape.
  ASSERT_EQ(TopicStore().tslindex.ItemCount(), TopicStore().IndexRubrique.ItemCount());
  for (int i = 2; i <= TopicStore().tslindex.ItemCount(); ++i)
    EXPECT_EQ(TopicStore().tslindex.Items(i)->Text(), IntToStr(TopicStore().IndexRubrique.Items(i)->Data));
}

// Both places: an empty title takes the name, the outline item carries the
// new record and the title map leads from the title to the name.
TEST_F(StoreFixture, CreatingInEitherPlaceNamesAnUntitledTopic) {
  const int first = Add("Premier", "un");
  for (const TTopicPlace place : {TTopicPlace::Under, TTopicPlace::After}) {
    const std::string name = place == TTopicPlace::Under ? "dessous" : "devant";
    SCOPED_TRACE(name);
    int node = first;
    if (place == TTopicPlace::After) node = TopicStore().IndexRubrique.Insert(first, name);
    const int item = CreateTopic("", node, name, {}, place);
    ASSERT_GE(item, 2);
    EXPECT_EQ(TopicStore().IndexRubrique.Items(item)->Text(), name);
    EXPECT_EQ(TopicStore().TitleMap.Values(name), name);
    EXPECT_EQ(GetTopicRecord(name), TopicStore().IndexRubrique.Items(item)->Data);
    EXPECT_EQ(TopicStore().tslindex.Items(item)->Text(), IntToStr(TopicStore().IndexRubrique.Items(item)->Data));
  }
}

TEST_F(StoreFixture, DeletingRestoringAndDeletingAgain) {
  const int a = Add("A", "a");            // record 0
  const int b = Add("B", "b");            // record 1
  const int b1 = Add("B1", "b1", b);      // record 2
  Add("B11", "b11", b1);                  // record 3
  Add("C", "c");                          // record 4
  ASSERT_EQ(Chain(), std::vector<int>{});

  // The last topic alone, with an empty chain: it becomes the head, its link -1.
  SelectTopicNode(TopicStore().IndexRubrique.GetTextItem("C"));
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("C"));
  EXPECT_EQ(Chain(), std::vector<int>{4});
  EXPECT_EQ(GetTopicRecord("C"), -1);
  EXPECT_EQ(TopicStore().TitleMap.IndexOfName("C"), -1);

  // A node with children: every descendant's record is chained.
  DeleteTopic(b);
  EXPECT_EQ(Chain(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Titles(TopicStore().IndexRubrique), std::vector<std::string>{"A@2"});
  EXPECT_EQ(TopicStore().tslindex.ItemCount(), 2);
  EXPECT_TRUE(view.ProjectChanged);

  // Restoring from the middle of the chain, with stale neighbours given.
  RestoreDeletedTopic(a, 2, -1, 99, "B1 revenu");
  EXPECT_EQ(Chain(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(ReadTopicText("B1 revenu"), "b1\r\n");
  TTopicRecord r;
  StoreFile().Read(2, r);
  EXPECT_EQ(int(r.NextDeleted), -1);
  EXPECT_EQ(r.Style, 1);
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), TopicStore().IndexRubrique.GetTextItem("B1 revenu"));
  // The head and the tail.
  RestoreDeletedTopic(1, 1, -1, 3, "B");
  RestoreDeletedTopic(1, 4, 3, -1, "C");
  EXPECT_EQ(Chain(), std::vector<int>{3});
  // Deleting again: the chain stays sound, every link set.
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("C"));
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("A"));  // with B1 revenu under it
  EXPECT_EQ(Chain(), (std::vector<int>{0, 2, 4, 3}));
  StoreFile().Read(3, r);
  EXPECT_EQ(int(r.NextDeleted), -1);
  // Each deleted record keeps its name and text.
  for (int n : Chain()) EXPECT_FALSE(ReadTextAt(n).empty()) << n;
  std::string name;
  int next;
  ReadDeletedRecord(4, name, next);
  EXPECT_EQ(name, "C");
  EXPECT_EQ(next, 3);
  // The chain's head goes with the project file.
  Reopen();
  EXPECT_EQ(Chain(), (std::vector<int>{0, 2, 4, 3}));
}

TEST_F(StoreFixture, DeletingADefinitionTopic) {
  StoreLists().Definitions.Add("terme");
  StoreLists().Definitions.Add("autre");
  const int item = Add("DEF_terme", "définition"_a);
  DeleteTopic(item);
  EXPECT_EQ(StoreLists().Definitions.IndexOf("terme"), -1);
  EXPECT_EQ(StoreLists().Definitions.Count(), 1);
}

TEST_F(StoreFixture, ReplacingInATopic) {
  TNewTopic t;
  t.Macros = "Aller(ancien)";
  AddTopic("T", 1, "t", t);
  ASSERT_TRUE(WriteTopicText("T", "lien vers ancien et ancien" + Markup(30000, 2)));
  ReplaceInTopic("ancien", "nouveau", 0);
  EXPECT_EQ(ReadTopicText("T"), "lien vers nouveau et nouveau" + Markup(30000, 2));
  TTopicRecord r;
  StoreFile().Read(0, r);
  EXPECT_EQ(r.EntryMacros.Get(), "Aller(nouveau)");
  ReplaceInTopic("x", "y", -1);  // nothing
}

TEST_F(StoreFixture, RenamingATopicsNameMovesItsKeywords) {
  const int item = Add("Titre", "t");
  // A project in French and English, which counts its changes.
  struct : TTopicStoreHost {
    std::vector<int> modified;
    std::vector<std::string> GetProjectLanguages() override { return {"fr \"Français\"", "en \"English\""}; }
    void SetModified() override { modified.push_back(1); }
  } project;
  TInstalled<TTopicStoreHost> use(TopicStoreHost, SetTopicStoreHost, &project);
  const std::vector<int>& modified = project.modified;
  {
    TIniFile32 keys(base + ".KEY");
    keys.WriteString("ancien", "KEY0", "clé un"_a);
    keys.WriteString("ancien", "KEY1", "clé deux"_a);
    keys.WriteString("ancien", "KEY3", "perdue après un trou");
    keys.WriteString("ancien^en", "KEY0", "key");
    keys.WriteString("autre", "KEY0", "reste");
  }
  RenameTopicName("ancien", "nouveau", item);
  TIniFile32 keys(base + ".KEY");
  EXPECT_FALSE(keys.SectionExists("ancien"));
  EXPECT_FALSE(keys.SectionExists("ancien^en"));
  EXPECT_EQ(keys.ReadString("nouveau", "KEY0", ""), "clé un"_a);
  EXPECT_EQ(keys.ReadString("nouveau", "KEY1", ""), "clé deux"_a);
  EXPECT_EQ(keys.ReadString("nouveau^en", "KEY0", ""), "key");
  EXPECT_EQ(keys.ReadString("autre", "KEY0", ""), "reste");
  EXPECT_EQ(TopicStore().TitleMap.Values("Titre"), "nouveau");
  EXPECT_EQ(view.CurrentName, "nouveau");
  EXPECT_EQ(modified.size(), 1u);
}
