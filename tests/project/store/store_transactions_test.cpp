// The topic store's edits as transactions: a write refused at any point of a
// move, a creation, a save or a deletion leaves the project's files byte for
// byte and the store's models as they were, and tells no observer; a finished
// edit is announced once, however many records it touched; two stores open at
// once keep their edits and their observers apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/store/store_invariants.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"

namespace {

// Hears a store's announcements.
struct TRecorder : TTopicStoreObserver {
  std::vector<TStoreChanges> Heard;
  void StoreChanged(const TStoreChanges& changes) override { Heard.push_back(changes); }
};

// Every file of a folder, by name.
std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder)))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = ReadBytes(entry.path().string());
  return files;
}

std::string LongText(std::size_t n) {
  std::string text;
  for (int i = 0; text.size() < n; ++i) text += "Ligne " + IntToStr(i) + " d'un long texte de rubrique.\r\n";
  return text;
}

// A saved project of a few topics ("Alpha" with a child "Alpha.1", "Beta",
// "Gamma") in its own folder, in a store of its own with its own view and the
// real project file.
struct TProject {
  TempDir dir;
  std::string base = dir / "Projet";
  TTopicStoreView view;
  TTopicStore store;
  TRecorder recorder;

  TProject() {
    store.SetView(&view);
    store.InitTopicStore();
    EXPECT_TRUE(store.OpenTopicStore(base));
    const int alpha = store.AddTopic("Alpha", 1, "alpha", TNewTopic{});
    store.AddTopic("Alpha.1", alpha, "alpha1", TNewTopic{});
    store.AddTopic("Beta", 1, "beta", TNewTopic{});
    store.AddTopic("Gamma", 1, "gamma", TNewTopic{});
    EXPECT_TRUE(store.WriteTopicText("Beta", "Texte de Beta"));
    EXPECT_TRUE(store.SaveProject());
    store.AddObserver(&recorder);
  }
  ~TProject() {
    store.RemoveObserver(&recorder);
    store.CloseTopicStore();
  }
  int Item(const std::string& title) { return store.IndexRubrique.GetTextItem(title); }
};

// What a failed edit must leave as it was.
struct TState {
  std::map<std::string, std::string> files;
  std::string dump, titleMap, currentText;
  std::uint64_t revision = 0;
  int deletedHead = -1;

  static TState Of(TProject& p) {
    return {FolderBytes(p.dir.Path()), DebugDump(p.store), p.store.TitleMap.Text(), p.store.CurrentText(),
            p.store.Revision(), p.store.GetDeletedChainHead()};
  }
};

void ExpectUnchanged(const TState& before, TProject& p, const std::string& what) {
  const TState after = TState::Of(p);
  EXPECT_EQ(after.files.size(), before.files.size()) << what;
  for (const auto& [name, bytes] : before.files) {
    const auto it = after.files.find(name);
    ASSERT_NE(it, after.files.end()) << what << ": " << name << " gone";
    EXPECT_TRUE(it->second == bytes) << what << ": " << name << " changed";
  }
  EXPECT_EQ(after.dump, before.dump) << what;
  EXPECT_EQ(after.titleMap, before.titleMap) << what;
  EXPECT_EQ(after.currentText, before.currentText) << what;
  EXPECT_EQ(after.revision, before.revision) << what;
  EXPECT_EQ(after.deletedHead, before.deletedHead) << what;
  EXPECT_TRUE(p.recorder.Heard.empty()) << what << ": a failed edit was announced";
  EXPECT_TRUE(StoreInvariantBreaks(p.store).empty()) << what << "\n" << DebugDump(p.store);
  EXPECT_FALSE(p.store.LastEditResult().Ok) << what;
  EXPECT_FALSE(p.store.LastEditResult().Message.empty()) << what;
  EXPECT_EQ(p.store.IndexRubrique.UpdateCount(), 0) << what << ": the outline is still held";
}

struct TEditCase {
  const char* name;
  std::function<void(TProject&)> prepare;
  std::function<bool(TProject&)> run;
  TStoreChange kind;
  bool writesRecords = true;  // a move writes the project file alone
};

const std::vector<TEditCase>& EditCases() {
  static const std::vector<TEditCase> cases = {
      {"move", [](TProject&) {},
       [](TProject& p) { return p.store.MoveTopic(p.Item("Gamma"), p.Item("Alpha"), TOutline::TMovePlace::Before) > 0; },
       TStoreChange::TopicsMoved, false},
      {"create", [](TProject&) {},
       [](TProject& p) {
         return p.store.CreateTopic("Nouvelle", 1, "nouvelle", TNewTopic{}, TTopicPlace::Under) > 0;
       },
       TStoreChange::TopicsAdded},
      {"create with a long text", [](TProject&) {},
       [](TProject& p) {
         TStringList lines;
         lines.SetText(LongText(40000));
         TNewTopic topic;
         topic.Lines = &lines;
         return p.store.AddTopic("Longue", p.Item("Beta"), "longue", topic) > 0;
       },
       TStoreChange::TopicsAdded},
      {"save the current topic",
       [](TProject& p) {
         p.store.SelectTopicNode(p.Item("Beta"));
         p.view.SetEditorText(LongText(20000));
       },
       [](TProject& p) { return p.store.SaveCurrentTopic().Ok; }, TStoreChange::TopicText},
      {"delete", [](TProject&) {}, [](TProject& p) { return p.store.DeleteTopic(p.Item("Alpha")).Ok; },
       TStoreChange::TopicsRemoved},
  };
  return cases;
}

// Runs the case with a fault armed by `arm` (its argument counts the writes
// let through) for 0, 1, 2, ... until the edit succeeds; each failure must
// leave everything as it was. The number of failures seen.
int FailAtEachWrite(const TEditCase& c, const std::function<void(TProject&, int)>& arm) {
  for (int k = 0; k < 400; ++k) {
    TProject p;
    c.prepare(p);
    p.recorder.Heard.clear();
    const TState before = TState::Of(p);
    arm(p, k);
    const bool ok = c.run(p);
    p.store.StoreFile().FailWritesAfter(-1);
    p.store.FailProjectWritesAfter(-1);
    const std::string what = std::string(c.name) + ", fault after " + std::to_string(k) + " writes";
    if (ok) {
      EXPECT_EQ(p.recorder.Heard.size(), 1u) << what;
      if (!p.recorder.Heard.empty()) {
        EXPECT_TRUE(p.recorder.Heard[0].Has(c.kind)) << what;
        EXPECT_EQ(p.recorder.Heard[0].Revision, before.revision + 1) << what;
      }
      EXPECT_EQ(p.store.Revision(), before.revision + 1) << what;
      EXPECT_TRUE(StoreInvariantBreaks(p.store).empty()) << what;
      return k;
    }
    ExpectUnchanged(before, p, what);
    if (::testing::Test::HasFailure()) return k;
  }
  ADD_FAILURE() << c.name << " never succeeded";
  return 0;
}

}  // namespace

TEST(StoreTransactions, AWriteRefusedAtAnyPointOfAnEditLeavesTheProjectAsItWas) {
  for (const TEditCase& c : EditCases()) {
    SCOPED_TRACE(c.name);
    const int storeFaults = FailAtEachWrite(c, [](TProject& p, int k) { p.store.StoreFile().FailWritesAfter(k); });
    if (c.writesRecords) {
      EXPECT_GT(storeFaults, 0) << "no write of the store was refused";
    }
  }
}

TEST(StoreTransactions, AProjectFileThatCannotBeWrittenUndoesTheWholeEdit) {
  // The save of the current topic writes no project file: the others do, and
  // a refusal at the ".RUB", the ".RIX" or the ".TBX" undoes them whole.
  for (const TEditCase& c : EditCases()) {
    if (c.kind == TStoreChange::TopicText) continue;
    SCOPED_TRACE(c.name);
    const int projectFaults = FailAtEachWrite(c, [](TProject& p, int k) { p.store.FailProjectWritesAfter(k); });
    EXPECT_EQ(projectFaults, 3) << "the three files of the project file are written as one group";
  }
}

TEST(StoreTransactions, AnEditIsAnnouncedOnceWithAGrowingRevision) {
  TProject p;
  int repaints = 0;
  p.store.IndexRubrique.OnRepaint = [&] { ++repaints; };
  const std::uint64_t start = p.store.Revision();

  // An import-like loop: fifty topics made inside one edit, each creation an
  // edit of its own nested in it.
  p.store.BeginEdit();
  std::vector<int> records;
  for (int i = 0; i < 50; ++i) {
    const int item = p.store.AddTopic("Importée " + IntToStr(i), 1, "importee" + IntToStr(i), TNewTopic{});
    ASSERT_GT(item, 0);
    records.push_back(p.store.GetNodeRecord(item));
  }
  EXPECT_TRUE(p.recorder.Heard.empty()) << "announced before the edit ended";
  EXPECT_EQ(repaints, 0) << "the tree repainted inside the edit";
  ASSERT_TRUE(p.store.CommitEdit());
  ASSERT_EQ(p.recorder.Heard.size(), 1u);
  EXPECT_EQ(repaints, 1);
  EXPECT_TRUE(p.recorder.Heard[0].Has(TStoreChange::TopicsAdded));
  EXPECT_EQ(p.recorder.Heard[0].Records, records);
  EXPECT_EQ(p.recorder.Heard[0].Revision, start + 1);
  // The project file was written once, at the end, with all fifty.
  TTopicStore reader;
  reader.InitTopicStore();
  ASSERT_TRUE(reader.OpenTopicStore(p.base));
  EXPECT_GT(reader.IndexRubrique.GetTextItem("Importée 49"), 0);
  reader.CloseTopicStore();

  // One announcement per edit, each with the next revision and its own kind.
  const struct {
    const char* name;
    std::function<bool()> run;
    TStoreChange kind;
  } edits[] = {
      {"rename", [&] { return p.store.RenameTopicName("beta", "beta2", p.Item("Beta")).Ok; },
       TStoreChange::TopicsRenamed},
      {"move", [&] { return p.store.MoveTopic(p.Item("Gamma"), p.Item("Alpha"), TOutline::TMovePlace::Before) > 0; },
       TStoreChange::TopicsMoved},
      {"text", [&] { return p.store.WriteTopicText("Gamma", "Nouveau texte"); }, TStoreChange::TopicText},
      {"delete", [&] { return p.store.DeleteTopic(p.Item("Alpha")).Ok; }, TStoreChange::TopicsRemoved},
      {"save", [&] { return p.store.SaveProject().Ok; }, TStoreChange::ProjectSaved},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    p.recorder.Heard.clear();
    const std::uint64_t before = p.store.Revision();
    ASSERT_TRUE(e.run());
    ASSERT_EQ(p.recorder.Heard.size(), 1u);
    EXPECT_TRUE(p.recorder.Heard[0].Has(e.kind));
    EXPECT_EQ(p.recorder.Heard[0].Revision, before + 1);
    EXPECT_EQ(p.store.Revision(), before + 1);
  }

  p.recorder.Heard.clear();
  // Nothing to do is no change: not announced, the revision stays.
  const std::uint64_t idle = p.store.Revision();
  EXPECT_TRUE(p.store.DeleteTopic(0).Ok);
  EXPECT_EQ(p.store.MoveTopic(p.Item("Gamma"), p.Item("Gamma"), TOutline::TMovePlace::Before), 0);
  EXPECT_TRUE(p.recorder.Heard.empty());
  EXPECT_EQ(p.store.Revision(), idle);
}

TEST(StoreTransactions, AnImportThatFailsHalfWayIsUndoneWhole) {
  TProject p;
  const TState before = TState::Of(p);
  p.store.BeginEdit();
  for (int i = 0; i < 20; ++i) {
    if (i == 12) p.store.StoreFile().FailWritesAfter(0);
    p.store.AddTopic("Importée " + IntToStr(i), 1, "importee" + IntToStr(i), TNewTopic{});
  }
  EXPECT_TRUE(p.store.EditFailed());
  EXPECT_FALSE(p.store.CommitEdit());
  ExpectUnchanged(before, p, "import");
}

TEST(StoreTransactions, TwoStoresKeepTheirEditsAndObserversApart) {
  TProject a, b;
  const std::uint64_t revisionB = b.store.Revision();

  a.store.BeginEdit();
  a.store.AddTopic("Seulement A", 1, "a", TNewTopic{});
  // An edit of B while A's is open is B's own, finished on its own.
  ASSERT_GT(b.store.AddTopic("Seulement B", 1, "b", TNewTopic{}), 0);
  EXPECT_FALSE(b.store.InEdit());
  EXPECT_TRUE(a.store.InEdit());
  ASSERT_EQ(b.recorder.Heard.size(), 1u);
  EXPECT_TRUE(a.recorder.Heard.empty());
  ASSERT_TRUE(a.store.CommitEdit());

  ASSERT_EQ(a.recorder.Heard.size(), 1u);
  ASSERT_EQ(b.recorder.Heard.size(), 1u);
  EXPECT_EQ(b.store.Revision(), revisionB + 1);
  EXPECT_EQ(a.store.IndexRubrique.GetTextItem("Seulement B"), 0);
  EXPECT_EQ(b.store.IndexRubrique.GetTextItem("Seulement A"), 0);

  // A failure in A undoes A only.
  a.recorder.Heard.clear();
  const TState beforeA = TState::Of(a);
  const TState beforeB = TState::Of(b);
  a.store.StoreFile().FailWritesAfter(0);
  EXPECT_LT(a.store.AddTopic("Refusée", 1, "refusee", TNewTopic{}), 0);
  EXPECT_GT(b.store.AddTopic("Acceptée", 1, "acceptee", TNewTopic{}), 0);
  ExpectUnchanged(beforeA, a, "A");
  EXPECT_EQ(b.store.Revision(), beforeB.revision + 1);
  EXPECT_GT(b.store.IndexRubrique.GetTextItem("Acceptée"), 0);
}

// The view a store shows is one of its observers while it is installed: it
// hears the project opened and closed, every finished edit and every failure
// (the store itself shows nothing); a topic rewritten by title while it is
// on show is marked for the view to load again; a view replaced hears no
// more.
struct TShownView : TTopicStoreView {
  TTopicStore* Store = nullptr;
  std::vector<TStoreChanges> Heard;
  std::vector<std::string> Errors;
  bool StaleWhenHeard = false;
  void StoreChanged(const TStoreChanges& changes) override {
    Heard.push_back(changes);
    StaleWhenHeard = Store != nullptr && Store->CurrentTopicStale();
  }
  void ReportError(const std::string& text) override {
    TTopicStoreView::ReportError(text);
    Errors.push_back(text);
  }
};

TEST(StoreViews, TheInstalledViewFollowsItsStore) {
  {
    TempDir dir;
    TTopicStore store;
    TShownView shown;
    store.SetView(&shown);
    store.InitTopicStore();
    ASSERT_TRUE(store.OpenTopicStore(dir / "Projet"));
    ASSERT_EQ(shown.Heard.size(), 1u);
    EXPECT_TRUE(shown.Heard[0].Has(TStoreChange::ProjectOpened));
    store.CloseTopicStore();
    ASSERT_EQ(shown.Heard.size(), 2u);
    EXPECT_TRUE(shown.Heard[1].Has(TStoreChange::ProjectClosed));
    EXPECT_GT(shown.Heard[1].Revision, shown.Heard[0].Revision);
  }

  TProject p;
  TShownView shown;
  shown.Store = &p.store;
  p.store.SetView(&shown);
  ASSERT_TRUE(p.store.LoadTopicByIndex(p.store.GetNodeRecord(p.Item("Beta"))));
  ASSERT_TRUE(p.store.WriteTopicText("Beta", "Réécrit derrière l'éditeur"));
  ASSERT_EQ(shown.Heard.size(), 1u);
  EXPECT_TRUE(shown.Heard[0].Has(TStoreChange::TopicText));
  EXPECT_TRUE(shown.StaleWhenHeard);
  p.store.LoadCurrentTopic();
  EXPECT_FALSE(p.store.CurrentTopicStale());
  ASSERT_TRUE(p.store.WriteTopicText("Gamma", "Une autre rubrique"));
  EXPECT_FALSE(shown.StaleWhenHeard) << "the topic on show was not written";

  const std::size_t heard = shown.Heard.size();
  p.store.StoreFile().FailWritesAfter(0);
  EXPECT_FALSE(p.store.WriteTopicText("Gamma", "Refusé"));
  EXPECT_EQ(shown.Heard.size(), heard) << "a failed edit is no change";
  ASSERT_EQ(shown.Errors.size(), 1u);
  EXPECT_NE(shown.Errors[0].find("Impossible d'enregistrer"), std::string::npos) << shown.Errors[0];
  EXPECT_FALSE(p.store.CurrentTopicStale());

  p.store.SetView(&p.view);
  ASSERT_TRUE(p.store.WriteTopicText("Gamma", "Encore"));
  EXPECT_EQ(shown.Heard.size(), heard) << "a view taken down hears no more";
}
