/*
 * Checks the chain structure of a topic store file against its topic outline and the head of its
 * deleted chain, and draws a readable picture of it. FindStoreBreaks first claims each head record
 * (outline entries, then deleted-chain members) in one shared owner map. It then walks each head's
 * continuation chain through the same map, so a record claimed twice is reported with both
 * claimants. The store-level wrappers skip a store with no open project. CheckStoreInvariants
 * asserts only when InvariantsHeld is set and ChangesUnderWay is zero, which TStoreChangeCheck
 * raises for the length of its scope.
 */
#include "project/store/store_invariants.h"

#include <cassert>
#include <cstdio>
#include <exception>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_record.h"
#include "project/store/topic_store.h"

namespace {

std::string Num(long long n) { return std::to_string(n); }

std::string Quoted(const std::string& title) { return "\"" + title + "\""; }

// The record of the next chunk after `rec` (read with its chain fields), or -1
// when the chain ends there.
int NextChunkOf(const TTopicRecord& rec) {
  // Without the continuation flag the chain ends whatever NextChunk holds; a number of 0 or below
  // also ends it, so record 0 is never reached as a chunk.
  if ((rec.StorageFlags & kFlagContinued) == 0) return -1;
  const int next = RecordNumberFromText(rec.NextChunk.Get());
  return next > 0 ? next : -1;
}

}  // namespace

std::vector<std::string> FindStoreBreaks(TTopicFile& file, const TOutline& topics, int deletedHead) {
  std::vector<std::string> breaks;
  const int count = file.Count();
  // Which part of the project holds each record reached so far.
  std::unordered_map<int, std::string> owner;
  // A record is pushed here only after it wins its owner entry, so each head appears once and its
  // chain is walked once.
  std::vector<int> heads;
  try {
    std::unordered_map<std::string, int> titles;
    // Starts at 2 to skip the root line; the dump below starts at 1 and prints the root too.
    for (int i = 2; i <= topics.ItemCount(); ++i) {
      const TOutlineNode* node = topics.Items(i);
      const std::string line = "outline line " + Num(i) + " " + Quoted(node->Text());
      // A repeated title is reported, but its record still goes through the range and owner
      // checks.
      const auto [seen, fresh] = titles.emplace(node->Text(), i);
      if (!fresh) breaks.push_back(line + " repeats the title of line " + Num(seen->second));
      const long long n = node->Data;
      // An out-of-range entry, say Data 7 in a store of 5 records, is reported and never claimed,
      // so its chain is not read.
      if (n < 0 || n >= count) {
        breaks.push_back(line + " names record " + Num(n) + ", outside the store of " + Num(count) + " records");
        continue;
      }
      const auto [held, first] = owner.emplace(static_cast<int>(n), line);
      if (!first) {
        breaks.push_back(line + " names record " + Num(n) + ", already named by " + held->second);
        continue;
      }
      heads.push_back(static_cast<int>(n));
    }

    TTopicRecord rec;
    std::unordered_set<int> onDeleted;
    // A negative head means an empty deleted chain; the walk stops at the first break, because
    // NextDeleted cannot be followed past it.
    for (int n = deletedHead; n >= 0;) {
      if (n >= count) {
        breaks.push_back("the deleted chain leaves the store at record " + Num(n));
        break;
      }
      // Checked before the owner map, so a loop is reported as a loop rather than as the deleted
      // chain claiming its own record twice.
      if (!onDeleted.insert(n).second) {
        breaks.push_back("the deleted chain loops back to record " + Num(n));
        break;
      }
      const auto [held, first] = owner.emplace(n, "the deleted chain");
      if (!first) {
        breaks.push_back("record " + Num(n) + " is on the deleted chain and named by " + held->second);
        break;
      }
      // A deleted topic keeps its text, chain included, to be restored.
      heads.push_back(n);
      file.ReadChainFields(n, rec);
      n = rec.NextDeleted;
    }

    for (const int head : heads) {
      const std::string chain = "the chain of record " + Num(head);
      file.ReadChainFields(head, rec);
      // Seeded with the head, so a chain pointing back to its own head is reported as a loop, not
      // as a double claim.
      std::unordered_set<int> mine{head};
      for (int next = NextChunkOf(rec); next >= 0; next = NextChunkOf(rec)) {
        if (next >= count) {
          breaks.push_back(chain + " leaves the store at record " + Num(next));
          break;
        }
        if (!mine.insert(next).second) {
          breaks.push_back(chain + " loops back to record " + Num(next));
          break;
        }
        const auto [held, first] = owner.emplace(next, chain);
        if (!first) {
          breaks.push_back("record " + Num(next) + " is on " + chain + " and on " + held->second);
          break;
        }
        // A full read, unlike the chain-field reads, because the check needs the continuation's
        // named topic; rec then also supplies the next step of the walk.
        file.Read(next, rec);
        int named = -1;
        // A record that fails this check is reported, but the walk still goes on through its chain
        // fields.
        if (!IsContinuationRecord(rec, &named) || named != head)
          breaks.push_back("record " + Num(next) + " on " + chain + " is not a continuation of it");
      }
    }
  } catch (const std::exception& e) {
    // Breaks found before the failing read stay in the list; the remaining checks are skipped.
    breaks.push_back(std::string("the store could not be read: ") + e.what());
  }
  return breaks;
}

std::string DumpStore(TTopicFile& file, const TOutline& topics, int deletedHead) {
  const int count = file.Count();
  std::string out = "store: " + Num(count) + " records\noutline:\n";
  TTopicRecord rec;
  // Follows a chain from `n` through `step`, at most once round the store.
  const auto follow = [&](int n, auto step) {
    std::string path = Num(n);
    // At most count+1 steps: with count 3 and chain 0 -> 1 -> 0, the path stops in range and ends
    // with " ..." instead of looping; a step out of 0..count-1 ends with " (outside)".
    for (int k = 0; k <= count && n >= 0 && n < count; ++k) {
      file.ReadChainFields(n, rec);
      n = step(rec);
      if (n < 0) return path;
      path += " -> " + Num(n);
    }
    return path + (n >= 0 && n < count ? " ..." : " (outside)");
  };
  const auto nextChunk = [](const TTopicRecord& r) { return NextChunkOf(r); };
  // Any negative NextDeleted becomes -1, so follow ends the path there.
  const auto nextDeleted = [](const TTopicRecord& r) { return r.NextDeleted >= 0 ? r.NextDeleted : -1; };
  try {
    for (int i = 1; i <= topics.ItemCount(); ++i) {
      const TOutlineNode* node = topics.Items(i);
      const long long n = node->Data;
      out += "  line " + Num(i) + " level " + Num(node->Level()) + " " + Quoted(node->Text()) + " record " + Num(n);
      // The root line and out-of-range records are printed without a chain.
      if (i >= 2 && n >= 0 && n < count) out += "  chain " + follow(static_cast<int>(n), nextChunk);
      out += "\n";
    }
    out += "deleted chain: " + (deletedHead >= 0 ? follow(deletedHead, nextDeleted) : std::string("empty")) + "\n";
  } catch (const std::exception& e) {
    out += std::string("(the store could not be read: ") + e.what() + ")\n";
  }
  return out;
}

std::vector<std::string> StoreInvariantBreaks(TTopicStore& store) {
  if (!store.IsProjectOpen() || !store.StoreFile().IsOpen()) return {};
  return FindStoreBreaks(store.StoreFile(), store.IndexRubrique, store.GetDeletedChainHead());
}

std::vector<std::string> StoreInvariantBreaks() { return StoreInvariantBreaks(TopicStore()); }

std::string DebugDump(TTopicStore& store) {
  if (!store.IsProjectOpen() || !store.StoreFile().IsOpen()) return "no project open\n";
  return DumpStore(store.StoreFile(), store.IndexRubrique, store.GetDeletedChainHead());
}

std::string DebugDump() { return DebugDump(TopicStore()); }

void CheckStoreInvariants() { CheckStoreInvariants(TopicStore()); }

void CheckStoreInvariants([[maybe_unused]] TTopicStore& store) {
#ifndef NDEBUG
  // The outermost TStoreChangeCheck lowers ChangesUnderWay to 0 before calling here, so only it
  // gets past this test.
  if (!store.InvariantsHeld || store.ChangesUnderWay > 0) return;
  const std::vector<std::string> breaks = StoreInvariantBreaks(store);
  if (!breaks.empty()) {
    for (const std::string& line : breaks) std::fprintf(stderr, "store invariant broken: %s\n", line.c_str());
    std::fprintf(stderr, "%s", DebugDump(store).c_str());
  }
  assert(breaks.empty() && "the topic store lost its invariants");
#endif
}

TStoreChangeCheck::TStoreChangeCheck() : TStoreChangeCheck(TopicStore()) {}

// The exception count taken now lets the destructor tell whether it runs while an exception thrown
// inside its scope unwinds.
TStoreChangeCheck::TStoreChangeCheck(TTopicStore& store) : exceptions_(std::uncaught_exceptions()), store_(&store) {
  ++store_->ChangesUnderWay;
}

TStoreChangeCheck::~TStoreChangeCheck() {
  --store_->ChangesUnderWay;
  // The count is lowered first, so the outermost check sees zero; no check runs during unwinding.
  if (std::uncaught_exceptions() == exceptions_) CheckStoreInvariants(*store_);
}

void NoteStoreOpened(TTopicStore& store) {
#ifndef NDEBUG
  // Without assertions the flag is left as it was; the check does nothing then.
  store.InvariantsHeld = StoreInvariantBreaks(store).empty();
#endif
}

// Cleared in every build, unlike the setting on open.
void NoteStoreClosed(TTopicStore& store) { store.InvariantsHeld = false; }

void NoteStoreOpened() { NoteStoreOpened(TopicStore()); }

void NoteStoreClosed() { NoteStoreClosed(TopicStore()); }
