// The topic store as an object: two projects open at once in one process, each
// in its own store with its own view, host and project file, and the active
// store that the free routines of the open project act on.
#include <gtest/gtest.h>

#include <string>

#include "common/test_support.h"
#include "project/store/link_list.h"
#include "project/store/project_file.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/projects/topic_node_flags.h"

namespace {

// A store opened on a new project "name" in its own folder, with the real
// project file; saved and closed when it goes.
struct TOpenStore {
  TOpenStore(const TempDir& dir, const std::string& name) : base(dir / name) {
    store.InitTopicStore();
    EXPECT_TRUE(store.OpenTopicStore(base));
  }
  ~TOpenStore() {
    if (store.IsProjectOpen()) store.CloseProjectStore();
    store.CloseTopicStore();
  }

  int Add(const std::string& title, const std::string& name, const std::string& text) {
    const int item = store.AddTopic(title, 1, name, TNewTopic{});
    EXPECT_GT(item, 0) << title;
    EXPECT_TRUE(store.WriteTopicText(title, text)) << title;
    return item;
  }

  TTopicStore store;
  std::string base;
};

// Which titles the store's outline holds, in order, below the root.
std::string Titles(TTopicStore& store) {
  std::string out;
  for (int i = 2; i <= store.IndexRubrique.ItemCount(); ++i) out += store.IndexRubrique.Items(i)->Text() + ";";
  return out;
}

}  // namespace

TEST(TopicStoreObject, TwoProjectsOpenAtOnceSeeOnlyTheirOwnTopics) {
  TempDir dirA, dirB;
  const bool activeWasOpen = IsProjectOpen();
  {
    TOpenStore a(dirA, "Aide");
    TOpenStore b(dirB, "Guide");

    // Each store has its own view, host and project-file access.
    EXPECT_NE(&a.store.View(), &b.store.View());
    EXPECT_NE(&a.store.Host(), &b.store.Host());
    EXPECT_NE(&a.store.FileAccess(), &b.store.FileAccess());
    EXPECT_NE(&a.store.View(), &StoreView());

    // The same title in both, with other texts and names; a topic in B alone.
    a.Add("Accueil", "accueil", "Texte de A");
    b.Add("Accueil", "home", "Texte de B");
    const int onlyB = b.Add("Seulement B", "seul_b", "Rien que B");
    a.store.GlobalPages().SetPage("GLOBALENTETE", "Entête A");

    EXPECT_EQ(a.store.ReadTopicText("Accueil"), "Texte de A");
    EXPECT_EQ(b.store.ReadTopicText("Accueil"), "Texte de B");
    EXPECT_EQ(a.store.GetTopicRecord("Seulement B"), -1);
    EXPECT_EQ(b.store.GetTopicNameAt(b.store.GetNodeRecord(onlyB)), "seul_b");
    EXPECT_EQ(a.store.TitleMap.Values("Accueil"), "accueil");
    EXPECT_EQ(b.store.TitleMap.Values("Accueil"), "home");
    EXPECT_EQ(b.store.GlobalPages().IndexOf("GLOBALENTETE"), -1);
    // The tree line's marks are set on the store's own outline.
    const std::uint8_t marks = b.store.IndexRubrique.Items(onlyB)->State;
    EXPECT_NE(marks & (1u << kNodeBitContents), 0u);
    EXPECT_NE(marks & (1u << kNodeBitCompile), 0u);

    // A rename in one store leaves the other's topic as it was.
    b.store.RenameTopicName("home", "maison", b.store.IndexRubrique.GetTextItem("Accueil"));
    EXPECT_EQ(b.store.TitleMap.Values("Accueil"), "maison");
    EXPECT_EQ(a.store.TitleMap.Values("Accueil"), "accueil");

    // A deletion in A is on A's deleted chain only.
    a.Add("Brouillon", "brouillon", "A jeter");
    a.store.DeleteTopic(a.store.IndexRubrique.GetTextItem("Brouillon"));
    EXPECT_GE(a.store.GetDeletedChainHead(), 0);
    EXPECT_EQ(b.store.GetDeletedChainHead(), -1);
    EXPECT_EQ(Titles(a.store), "Accueil;");
    EXPECT_EQ(Titles(b.store), "Accueil;Seulement B;");

    // The project that the active store holds was not touched.
    EXPECT_EQ(IsProjectOpen(), activeWasOpen);

    // Closing A leaves B open and usable.
    a.store.CloseProjectStore();
    EXPECT_FALSE(a.store.IsProjectOpen());
    EXPECT_TRUE(b.store.IsProjectOpen());
    EXPECT_TRUE(b.store.WriteTopicText("Seulement B", "Encore B"));
    EXPECT_EQ(b.store.ReadTopicText("Seulement B"), "Encore B");
    EXPECT_EQ(b.store.ReadTopicText("Accueil"), "Texte de B");
  }

  // Each project's files hold its own topics, read back in a new store.
  TTopicStore again;
  again.InitTopicStore();
  ASSERT_TRUE(again.OpenTopicStore(dirA / "Aide"));
  EXPECT_EQ(Titles(again), "Accueil;");
  EXPECT_EQ(again.ReadTopicText("Accueil"), "Texte de A");
  EXPECT_EQ(again.GlobalPages().GetPage("GLOBALENTETE"), "Entête A");
  again.CloseTopicStore();
  ASSERT_TRUE(again.OpenTopicStore(dirB / "Guide"));
  EXPECT_EQ(Titles(again), "Accueil;Seulement B;");
  EXPECT_EQ(again.ReadTopicText("Seulement B"), "Encore B");
  EXPECT_EQ(again.TitleMap.Values("Accueil"), "maison");
  again.CloseTopicStore();
}

TEST(TopicStoreObject, TheFreeRoutinesActOnTheActiveStore) {
  TempDir dir;
  TOpenStore mine(dir, "Actif");
  mine.Add("Sommaire", "sommaire", "Du texte");
  ASSERT_NE(&TopicStore(), &mine.store);

  SetTopicStore(&mine.store);
  EXPECT_EQ(&TopicStore(), &mine.store);
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(ReadTopicText("Sommaire"), "Du texte");
  EXPECT_EQ(&StoreView(), &mine.store.View());
  EXPECT_EQ(&ProjectFileAccess(), &mine.store.FileAccess());
  // Free routines of every part of the store reach the same object.
  EXPECT_EQ(&GlobalPages(), &mine.store.GlobalPages());
  EXPECT_EQ(&ProjectData(), &mine.store.ProjectData());
  EXPECT_TRUE(WriteTopicText("Sommaire", "Changé par la routine libre"));
  EXPECT_EQ(mine.store.ReadTopicText("Sommaire"), "Changé par la routine libre");
  // A view installed through the free routine is the active store's.
  TTopicStoreView view;
  SetTopicStoreView(&view);
  EXPECT_EQ(&mine.store.View(), &view);

  // A store that goes while active hands the program's own store back, with
  // what was installed on it.
  {
    TTopicStore passing;
    SetTopicStore(&passing);
    passing.TakeInstalledFrom(mine.store);
    EXPECT_EQ(&StoreView(), &view);
    EXPECT_NE(&mine.store.View(), &view);
  }
  EXPECT_NE(&TopicStore(), &mine.store);
  EXPECT_EQ(&StoreView(), &view);
  SetTopicStoreView(nullptr);

  // Putting back a store's own default installs nothing to hand on.
  TTopicStore other, next;
  other.SetView(&other.View());
  next.TakeInstalledFrom(other);
  EXPECT_NE(&next.View(), &other.View());
}
