// The store's invariants: a table of small damaged stores, each reported for
// what is broken, and a project worked on through the store's own operations,
// which keeps them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "store_fixture.h"
#include "project/store/outline.h"
#include "project/store/store_invariants.h"
#include "project/store/topic_record.h"

namespace {

std::string BreakLines(const std::vector<std::string>& breaks) {
  std::string out;
  for (const std::string& line : breaks) out += "  " + line + "\n";
  return out;
}

// One record of a fixture: a topic (or, with `of` set, a continuation record
// of topic `of`), its next chunk (none when -1) and its next deleted record.
struct TInvRec {
  int of = -1;
  int next = -1;
  int nextDeleted = -1;
};

struct TInvShape {
  const char* what;
  std::vector<TInvRec> records;
  std::vector<std::pair<std::string, int>> outline;  // top-level titles and their records
  int deletedHead;
  const char* expected;  // a part of one of the breaks reported; nullptr when sound
};

void BuildInvStore(const TInvShape& shape, TTopicFile& file, TOutline& outline, const std::string& path) {
  file.Create(path);
  for (std::size_t n = 0; n < shape.records.size(); ++n) {
    const TInvRec& r = shape.records[n];
    TTopicRecord rec;
    ClearTopicRecord(rec);
    rec.Name.Set(r.of >= 0 ? std::string(kContinuationPrefix) + std::to_string(r.of) : "T" + std::to_string(n));
    if (r.next >= 0) {
      rec.StorageFlags = kFlagContinued;
      rec.NextChunk.Set(std::to_string(r.next));
    }
    rec.NextDeleted = r.nextDeleted;
    file.Write(static_cast<int>(n), rec);
  }
  outline.AddChild(0, "Aide", -1);
  for (const auto& [title, record] : shape.outline) outline.AddChild(1, title, record);
}

}  // namespace

TEST(StoreInvariants, EachDamageIsReported) {
  // Records 0 and 1 are topics, 2 continues record 1, 3 is deleted.
  const std::vector<TInvRec> sound = {{}, {-1, 2}, {1}, {}};
  const std::vector<std::pair<std::string, int>> ab = {{"A", 0}, {"B", 1}};
  const TInvShape cases[] = {
      {"sound", sound, ab, 3, nullptr},
      {"a zero next chunk ends the chain", {{}, {-1, 0}, {}, {}}, ab, -1, nullptr},
      {"chain that loops", {{}, {-1, 2}, {1, 2}, {}}, ab, 3, "the chain of record 1 loops back to record 2"},
      {"chain that leaves the store", {{}, {-1, 7}, {}, {}}, ab, 3, "the chain of record 1 leaves the store at record 7"},
      {"record in two chains", {{-1, 2}, {-1, 2}, {1}, {}}, ab, 3, "record 2 is on the chain of record 1 and on the chain of record 0"},
      {"chain into another topic", {{-1, 3}, {-1, 2}, {1}, {}}, ab, -1, "record 3 on the chain of record 0 is not a continuation of it"},
      {"chain into a listed topic", {{-1, 1}, {}, {}, {}}, ab, -1, "record 1 is on the chain of record 0 and on outline line 3"},
      {"outline entry naming a deleted record", sound, ab, 0, "record 0 is on the deleted chain and named by outline line 2 \"A\""},
      {"outline entry outside the store", sound, {{"A", 0}, {"B", 9}}, 3, "outline line 3 \"B\" names record 9, outside the store"},
      {"two entries naming one record", sound, {{"A", 0}, {"B", 0}}, 3, "outline line 3 \"B\" names record 0, already named by outline line 2"},
      {"a title twice", sound, {{"A", 0}, {"A", 1}}, 3, "outline line 3 \"A\" repeats the title of line 2"},
      {"deleted chain that loops", {{}, {}, {-1, -1, 3}, {-1, -1, 2}}, ab, 2, "the deleted chain loops back to record 2"},
      {"deleted chain that leaves the store", {{}, {}, {}, {-1, -1, 50}}, ab, 3, "the deleted chain leaves the store at record 50"},
      {"deleted record in a chain", sound, ab, 2, "record 2 is on the chain of record 1 and on the deleted chain"},
  };
  TempDir dir;
  int k = 0;
  for (const TInvShape& shape : cases) {
    SCOPED_TRACE(shape.what);
    TTopicFile file;
    TOutline outline;
    BuildInvStore(shape, file, outline, dir / ("s" + std::to_string(k++) + ".HDT"));
    const std::vector<std::string> breaks = FindStoreBreaks(file, outline, shape.deletedHead);
    const std::string dump = DumpStore(file, outline, shape.deletedHead);
    if (shape.expected == nullptr) {
      EXPECT_TRUE(breaks.empty()) << BreakLines(breaks) << dump;
    } else {
      const bool found = std::any_of(breaks.begin(), breaks.end(),
                                     [&](const std::string& line) { return line.find(shape.expected) != std::string::npos; });
      EXPECT_TRUE(found) << BreakLines(breaks) << dump;
    }
  }
}

TEST(StoreInvariants, DumpShowsOutlineAndChainsEvenWhenTheyLoop) {
  TempDir dir;
  TTopicFile file;
  TOutline outline;
  BuildInvStore({"", {{}, {-1, 2}, {1, 2}, {-1, -1, 3}}, {{"A", 0}, {"B", 1}}, 3, nullptr}, file, outline, dir / "d.HDT");
  outline.AddChild(2, "A1", 0);
  const std::string dump = DumpStore(file, outline, 3);
  EXPECT_NE(dump.find("store: 4 records"), std::string::npos) << dump;
  EXPECT_NE(dump.find("line 1 level 1 \"Aide\" record -1"), std::string::npos) << dump;
  EXPECT_NE(dump.find("line 3 level 3 \"A1\" record 0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"B\" record 1  chain 1 -> 2 -> 2"), std::string::npos) << dump;
  EXPECT_NE(dump.find("deleted chain: 3 -> 3"), std::string::npos) << dump;
}

// Topics made, lengthened into chains, shortened, deleted, restored and
// renamed through the store keep every invariant, across a reopening.
TEST_F(StoreFixture, StoreOperationsKeepTheInvariants) {
  Add("Intro", "Bonjour");
  const int chapter = Add("Chapitre");
  Add("Section", "", chapter);
  AddExact("Long", Markup(60000, 4));
  ASSERT_TRUE(WriteTopicText("Long", Markup(20000, 5)));
  AddExact("Autre long", Markup(40000, 6));
  EXPECT_TRUE(StoreInvariantBreaks().empty()) << BreakLines(StoreInvariantBreaks()) << DebugDump();

  const int deleted = GetTopicRecord("Section");
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("Chapitre"));
  DeleteTopic(TopicStore().IndexRubrique.GetTextItem("Long"));
  EXPECT_TRUE(StoreInvariantBreaks().empty()) << BreakLines(StoreInvariantBreaks()) << DebugDump();
  RestoreDeletedTopic(1, deleted, -1, -1, "Section revenue");
  RenameTopicName("Intro", "intro2", TopicStore().IndexRubrique.GetTextItem("Intro"));
  EXPECT_TRUE(StoreInvariantBreaks().empty()) << BreakLines(StoreInvariantBreaks()) << DebugDump();

  Reopen();
  EXPECT_TRUE(StoreInvariantBreaks().empty()) << BreakLines(StoreInvariantBreaks()) << DebugDump();
  const std::string dump = DebugDump();
  EXPECT_NE(dump.find("\"Section revenue\" record " + std::to_string(deleted)), std::string::npos) << dump;
  EXPECT_NE(dump.find("deleted chain: "), std::string::npos) << dump;
}

#ifndef NDEBUG
// The check is live in the builds CI runs: an operation that leaves the
// outline naming a record twice stops the program there.
TEST_F(StoreFixture, ABrokenInvariantStopsTheOperation) {
  Add("A");
  const int b = Add("B");
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TopicStore().IndexRubrique.Items(b)->Data = GetTopicRecord("A");
        Add("C");
      },
      "names record 0, already named by");
}
#endif

// Inside an operation the store's state may be half made (an outline item put
// in place before its record exists): the check waits for the operation's end.
TEST_F(StoreFixture, HalfMadeStateInsideAnOperationIsNotChecked) {
  Add("A");
  const int b = Add("B");
  {
    const TStoreChangeCheck check;
    const std::intptr_t own = TopicStore().IndexRubrique.Items(b)->Data;
    TopicStore().IndexRubrique.Items(b)->Data = GetTopicRecord("A");
    Add("C");
    TopicStore().IndexRubrique.Items(b)->Data = own;
  }
  EXPECT_TRUE(StoreInvariantBreaks().empty()) << BreakLines(StoreInvariantBreaks()) << DebugDump();
}

// A project opened damaged is not held to the invariants: the reader copes
// with what it finds, and the author can still work on it.
TEST_F(StoreFixture, ProjectOpenedDamagedIsNotStopped) {
  Add("A");
  Add("B");
  Reopen();
  TopicStore().IndexRubrique.Items(3)->Data = GetTopicRecord("A");
  ASSERT_FALSE(StoreInvariantBreaks().empty());
  NoteStoreOpened();
  Add("C");
  EXPECT_EQ(TopicStore().IndexRubrique.GetTextItem("C"), 4);
}
