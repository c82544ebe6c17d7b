// Edits of the store as transactions: the file's undo journal, the order in
// which a transaction takes, writes, puts back and announces, and the
// observers that hear of it.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/test_support.h"
#include "project/store/store_edit.h"
#include "project/store/topic_chain.h"
#include "project/store/topic_record.h"
#include "services/text/encoding.h"

namespace {
// Text that compresses like topic markup, long enough to need several records.
std::string EditLogText(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  static const char* words[] = {"<<FNT(Arial,10,-,G)>>", "rubrique ", "lien ", "texte ", "\r\n", "<<BMP(C,a.png)>>"};
  std::string s;
  while (s.size() < n) s += words[rng() % 6];
  s.resize(n);
  return s;
}

// Remembers every announcement it hears.
struct HeardChanges : TTopicStoreObserver {
  std::vector<TStoreChanges> Heard;
  void StoreChanged(const TStoreChanges& changes) override { Heard.push_back(changes); }
};

// The store's side of a transaction, telling in one line what was asked of it.
struct EditTrace : TStoreSnapshotter, TStoreCommitWriter, TTopicStoreObserver {
  enum { Writes, Refuses, Throws } WriterDoes = Writes;
  std::string Events;
  void Take() override { Events += "take "; }
  void Restore() override { Events += "restore "; }
  void Drop() override { Events += "drop "; }
  bool WriteCommitted(std::string& error) override {
    Events += "write ";
    if (WriterDoes == Throws) throw EInOutError("Fichier verrouillé"_a);
    if (WriterDoes == Refuses) error = "Disque plein";
    return WriterDoes == Writes;
  }
  void StoreChanged(const TStoreChanges& changes) override {
    Events += "heard" + std::to_string(changes.Revision) + " ";
  }
};

// A store file of a few topics, some of whose texts take several records.
struct StoreEditFileFixture : ::testing::Test {
  TempDir dir;
  TTopicFile file;
  int longTopic = -1, shortTopic = -1, plainTopic = -1, addedTopic = -1;

  std::string Path() { return dir / "e.HDT"; }
  void Make(bool cutLastRecord) {
    file.Create(Path());
    longTopic = Add("long", EditLogText(40000, 1));
    shortTopic = Add("court", EditLogText(30000, 2));
    plainTopic = Add("simple", "texte simple");
    if (cutLastRecord) {
      // A damaged file: a last record cut short, which is no record.
      file.Close();
      WriteBytes(Path(), ReadBytes(Path()) + std::string(1000, '\x5a'));
      file.Open(Path());
    }
  }
  int Add(const std::string& name, const std::string& text) {
    TTopicRecord rec;
    ClearTopicRecord(rec);
    rec.Name.Set(name);
    const int n = file.Count();
    EXPECT_TRUE(WriteRecordChain(file, rec, n, text));
    return n;
  }
  std::string Text(int n) {
    TTopicRecord head;
    return ReadRecordChain(file, head, n);
  }
  // Rewrites one topic's text; a failure fails the transaction.
  bool Rewrite(TStoreEditLog& log, int n, const std::string& text) {
    TTopicRecord rec;
    file.Read(n, rec);
    std::string error;
    if (!WriteRecordChain(file, rec, n, text, &error)) {
      log.Fail(error);
      return false;
    }
    log.Note(TStoreChange::TopicText, n);
    return true;
  }
  // One edit of every kind of write: a chain that grows (its records reused,
  // more appended), one that shrinks, a record rewritten in a nested edit by a
  // raw write (whose failure is an exception passing through both), and a new
  // topic appended.
  TStoreResult SampleEdit(TStoreEditLog& log) {
    TStoreEdit edit(log);
    if (!Rewrite(log, longTopic, EditLogText(70000, 3))) return edit.Commit();
    {
      TStoreEdit inner(log);
      TTopicRecord rec;
      file.Read(plainTopic, rec);
      rec.Compile = 255;
      file.Write(plainTopic, rec);
      log.Note(TStoreChange::TopicText, plainTopic);
      if (!inner.Commit()) return edit.Commit();
    }
    if (!Rewrite(log, shortTopic, "court désormais"_a)) return edit.Commit();
    TTopicRecord rec;
    ClearTopicRecord(rec);
    rec.Name.Set("neuve");
    const int n = file.Count();
    std::string error;
    if (!WriteRecordChain(file, rec, n, EditLogText(25000, 4), &error)) {
      log.Fail(error);
      return edit.Commit();
    }
    log.Note(TStoreChange::TopicsAdded, n);
    addedTopic = n;
    return edit.Commit();
  }
};
}  // namespace

TEST_F(StoreEditFileFixture, AFaultAtAnyWriteLeavesTheFileByteIdentical) {
  for (const bool cut : {false, true}) {
    SCOPED_TRACE(cut ? "file with a cut last record" : "whole file");
    Make(cut);
    const std::string before = ReadBytes(Path());
    const int count = file.Count();
    const std::string longText = Text(longTopic), shortText = Text(shortTopic);
    TStoreEditLog log;
    log.SetFile(&file);
    HeardChanges views;
    log.AddObserver(&views);
    int thrown = 0, returned = 0, k = 0;
    // Each case lets k writes through and fails the next one, until the
    // edit has room to succeed.
    for (;; ++k) {
      ASSERT_LT(k, 100);
      SCOPED_TRACE("writes let through: " + std::to_string(k));
      file.FailWritesAfter(k);
      TStoreResult result;
      bool threw = false;
      try {
        result = SampleEdit(log);
      } catch (const EInOutError& e) {
        result = TStoreResult::Failure(e.what());
        threw = true;
      }
      if (result) break;
      ++(threw ? thrown : returned);
      EXPECT_FALSE(result.Message.empty());
      EXPECT_FALSE(log.InEdit());
      EXPECT_FALSE(file.Journalling());
      EXPECT_EQ(ReadBytes(Path()), before);
      EXPECT_EQ(file.Count(), count);
      EXPECT_EQ(Text(longTopic), longText);
      EXPECT_EQ(Text(shortTopic), shortText);
      EXPECT_TRUE(views.Heard.empty());
      EXPECT_EQ(log.Revision(), 0u);
    }
    // Several writes into old records and onto the end, each failed once,
    // through both ways a failure reaches the transaction.
    EXPECT_GE(k, 6);
    EXPECT_GT(thrown, 0);
    EXPECT_GT(returned, 0);
    // The edit that went through wrote everything it was asked to.
    file.FailWritesAfter(-1);
    EXPECT_EQ(Text(longTopic), EditLogText(70000, 3));
    EXPECT_EQ(Text(shortTopic), "court désormais"_a);
    EXPECT_GT(file.Count(), count);
    ASSERT_EQ(views.Heard.size(), 1u);
    EXPECT_EQ(views.Heard[0].Revision, 1u);
    EXPECT_TRUE(views.Heard[0].Has(TStoreChange::TopicText));
    EXPECT_TRUE(views.Heard[0].Has(TStoreChange::TopicsAdded));
    EXPECT_EQ(Text(addedTopic), EditLogText(25000, 4));
    EXPECT_EQ(views.Heard[0].Records, (std::vector<int>{longTopic, shortTopic, plainTopic, addedTopic}));
    file.Close();
  }
}

TEST_F(StoreEditFileFixture, RollbackPutsBackCutRecordsAndTheHookIsDisarmed) {
  Make(true);
  const std::string before = ReadBytes(Path());
  const int count = file.Count();
  file.BeginJournal();
  TTopicRecord rec;
  file.Read(longTopic, rec);
  rec.Style = 3;
  file.Write(longTopic, rec);
  file.Truncate(1);  // cuts records that were never written in the journal
  ClearTopicRecord(rec);
  file.Write(1, rec);
  file.Write(2, rec);
  file.FailWritesAfter(0);
  EXPECT_THROW(file.Write(3, rec), EInOutError);
  file.RollbackJournal();
  EXPECT_FALSE(file.Journalling());
  EXPECT_EQ(ReadBytes(Path()), before);
  EXPECT_EQ(file.Count(), count);
  // Disarmed, and a journal ended by EndJournal keeps the writes.
  file.BeginJournal();
  file.Write(plainTopic, rec);
  file.EndJournal();
  file.RollbackJournal();
  EXPECT_EQ(Text(plainTopic), "");
}

TEST(StoreEditLog, TakesWritesRestoresAndAnnouncesInOrder) {
  struct Case {
    const char* name;
    std::function<TStoreResult(TStoreEditLog&, EditTrace&)> edit;
    bool ok;
    const char* message;
    const char* events;
  };
  const Case cases[] = {
      {"a change", [](TStoreEditLog& log, EditTrace&) { log.BeginEdit(); log.Note(TStoreChange::TopicText, 2); return log.CommitEdit(); },
       true, "", "take write drop heard1 "},
      {"nothing changed",
       [](TStoreEditLog& log, EditTrace&) { log.BeginEdit(); return log.CommitEdit(); }, true, "", "take drop "},
      {"nested, one write at the outer commit",
       [](TStoreEditLog& log, EditTrace&) {
         log.BeginEdit();
         log.BeginEdit();
         log.Note(TStoreChange::TopicsMoved, 1);
         EXPECT_TRUE(log.CommitEdit());
         EXPECT_EQ(log.Depth(), 1);
         log.Note(TStoreChange::Outline);
         return log.CommitEdit();
       },
       true, "", "take write drop heard1 "},
      {"a change outside any edit", [](TStoreEditLog& log, EditTrace&) { return log.Note(TStoreChange::TopicsRemoved, 4); },
       true, "", "take write drop heard1 "},
      {"failed, the first message kept",
       [](TStoreEditLog& log, EditTrace&) {
         log.BeginEdit();
         log.Note(TStoreChange::TopicText, 2);
         log.Fail("Rubrique introuvable");
         log.Fail("autre");
         return log.CommitEdit();
       },
       false, "Rubrique introuvable", "take restore "},
      {"failed inside a nested edit",
       [](TStoreEditLog& log, EditTrace&) {
         log.BeginEdit();
         log.BeginEdit();
         log.Fail("Titre en double");
         const TStoreResult inner = log.CommitEdit();
         EXPECT_FALSE(inner);
         EXPECT_EQ(inner.Message, "Titre en double");
         log.Note(TStoreChange::TopicsAdded, 7);
         return log.CommitEdit();
       },
       false, "Titre en double", "take restore "},
      {"the writer refuses",
       [](TStoreEditLog& log, EditTrace& trace) {
         trace.WriterDoes = EditTrace::Refuses;
         return log.Note(TStoreChange::TopicsRenamed, 3);
       },
       false, "Disque plein", "take write restore "},
      {"the writer throws",
       [](TStoreEditLog& log, EditTrace& trace) {
         trace.WriterDoes = EditTrace::Throws;
         return log.Note(TStoreChange::TopicsRenamed, 3);
       },
       false, "Fichier verrouillé", "take write restore "},
      {"an exception through the guard",
       [](TStoreEditLog& log, EditTrace&) {
         try {
           TStoreEdit edit(log);
           log.Note(TStoreChange::TopicText, 2);
           throw EInOutError("Erreur d'écriture"_a);
         } catch (const EInOutError& e) {
           return TStoreResult::Failure(e.what());
         }
       },
       false, "Erreur d'écriture", "take restore "},
      {"the guard left without its commit",
       [](TStoreEditLog& log, EditTrace&) {
         {
           TStoreEdit edit(log);
           log.Note(TStoreChange::TopicText, 2);
         }
         return TStoreResult::Failure();
       },
       false, "", "take restore "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TStoreEditLog log;
    EditTrace trace;
    log.SetSnapshotter(&trace);
    log.SetWriter(&trace);
    log.AddObserver(&trace);
    const TStoreResult result = c.edit(log, trace);
    EXPECT_EQ(result.Ok, c.ok);
    EXPECT_EQ(result.Message, Utf8ToAnsi(c.message));
    EXPECT_EQ(trace.Events, c.events);
    EXPECT_EQ(log.Revision(), c.ok && std::string(c.events).find("heard") != std::string::npos ? 1u : 0u);
    EXPECT_FALSE(log.InEdit());
    // The log is ready for the next edit, which starts clean.
    trace.WriterDoes = EditTrace::Writes;
    trace.Events.clear();
    log.BeginEdit();
    log.Note(TStoreChange::ProjectSaved);
    EXPECT_TRUE(log.CommitEdit());
    EXPECT_EQ(trace.Events, "take write drop heard" + std::to_string(log.Revision()) + " ");
  }
}

TEST(StoreEditLog, AnnouncesOncePerTransactionWithAGrowingRevision) {
  TStoreEditLog log;
  HeardChanges views;
  log.AddObserver(&views);
  log.AddObserver(&views);  // twice, heard once
  log.BeginEdit();
  log.Note(TStoreChange::TopicText, 9);
  log.BeginEdit();
  log.Note(TStoreChange::TopicsAdded, 3);
  log.Note(TStoreChange::TopicsAdded, 12);
  log.Note(TStoreChange::TopicText, 9);
  EXPECT_TRUE(log.CommitEdit());
  log.Note(TStoreChange::TopicText, 3);
  EXPECT_TRUE(views.Heard.empty());
  EXPECT_TRUE(log.CommitEdit());
  ASSERT_EQ(views.Heard.size(), 1u);
  const TStoreChanges& first = views.Heard[0];
  EXPECT_EQ(first.Revision, 1u);
  EXPECT_EQ(first.Records, (std::vector<int>{3, 9, 12}));
  EXPECT_TRUE(first.Has(TStoreChange::TopicText));
  EXPECT_TRUE(first.Has(TStoreChange::TopicsAdded));
  EXPECT_FALSE(first.Has(TStoreChange::TopicsRemoved));

  // A failed edit and an empty one between two others: the revision moves
  // only with what was announced.
  log.BeginEdit();
  log.Note(TStoreChange::TopicsRemoved, 5);
  log.Fail("non");
  EXPECT_FALSE(log.CommitEdit());
  log.BeginEdit();
  EXPECT_TRUE(log.CommitEdit());
  EXPECT_EQ(log.Revision(), 1u);
  log.Note(TStoreChange::ProjectClosed);
  ASSERT_EQ(views.Heard.size(), 2u);
  EXPECT_EQ(views.Heard[1].Revision, 2u);
  EXPECT_EQ(views.Heard[1].Kinds, static_cast<std::uint32_t>(TStoreChange::ProjectClosed));
  EXPECT_TRUE(views.Heard[1].Records.empty());
  EXPECT_EQ(log.Revision(), 2u);
}

TEST(StoreEditLog, ObserversMayComeAndGoWhileBeingCalled) {
  TStoreEditLog log;
  std::string calls;
  // Each observer runs its action when called.
  struct Acting : TTopicStoreObserver {
    std::string name;
    std::string* calls = nullptr;
    std::function<void()> act;
    void StoreChanged(const TStoreChanges&) override {
      *calls += name;
      if (act) act();
    }
  };
  Acting a, b, c, late;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  late.name = "L";
  for (Acting* o : {&a, &b, &c, &late}) o->calls = &calls;
  a.act = [&] { log.RemoveObserver(&a); };  // itself
  bool bActed = false;
  b.act = [&] {
    if (bActed) return;
    bActed = true;
    log.RemoveObserver(&c);  // one not yet called
    log.AddObserver(&late);  // hears from the next announcement on
  };
  log.AddObserver(&a);
  log.AddObserver(&b);
  log.AddObserver(&c);
  log.Note(TStoreChange::Outline);
  EXPECT_EQ(calls, "ab");
  calls.clear();
  log.Note(TStoreChange::Outline);
  EXPECT_EQ(calls, "bL");
  // An observer that edits from inside its call: its edit is announced in
  // turn, with the next revision.
  std::vector<std::uint64_t> revisions;
  Acting editing;
  editing.name = "e";
  editing.calls = &calls;
  editing.act = [&] {
    revisions.push_back(log.Revision());
    if (revisions.size() == 1) log.Note(TStoreChange::TopicText, 1);
  };
  log.AddObserver(&editing);
  calls.clear();
  log.Note(TStoreChange::Outline);
  EXPECT_EQ(calls, "bLebLe");
  EXPECT_EQ(revisions, (std::vector<std::uint64_t>{3, 4}));
}
