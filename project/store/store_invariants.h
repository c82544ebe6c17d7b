#pragma once
// What the store's own operations keep true of a project, checked after each
// operation that changes topics (in builds with assertions):
//  - every outline entry below the root names a record inside the store, one
//    that no other entry names, that is not on the deleted chain and not part
//    of another topic's text;
//  - titles in the outline are unique (a title is how every part of the
//    program finds its topic);
//  - the deleted chain and every topic's chain of continuation records stay
//    inside the store, do not loop, and no record is on two chains;
//  - a continuation record names the topic whose chain it is on.
// Files read from elsewhere may break these; the reader copes with that, so
// the check only holds the store to them when they held when it was opened.
#include <string>
#include <vector>

class TOutline;
class TTopicFile;
class TTopicStore;

// The broken invariants of a store file, its topic outline and the head of its
// deleted chain, each as one readable line; empty when all hold. Reads only the
// chain fields of the records that the outline and the chains name (and the
// names of continuation records): linear in the project, never a text.
std::vector<std::string> FindStoreBreaks(TTopicFile& file, const TOutline& topics, int deletedHead);

// A readable picture of the outline (line, level, title, record) and of the
// chains (deleted chain, each topic's continuation records), for test failures.
std::string DumpStore(TTopicFile& file, const TOutline& topics, int deletedHead);

// The same over a store's open project (the active store's when none is
// named); empty when none is open.
std::vector<std::string> StoreInvariantBreaks(TTopicStore& store);
std::vector<std::string> StoreInvariantBreaks();
std::string DebugDump(TTopicStore& store);
std::string DebugDump();

// Asserts that the open project's store keeps its invariants, printing the
// breaks and the dump first. Does nothing in builds without assertions, when
// no project is open, when the project was opened with them broken, or inside
// an operation marked by TStoreChangeCheck.
void CheckStoreInvariants(TTopicStore& store);
void CheckStoreInvariants();
// Marks an operation that changes topics for its whole length: the checks of
// the store routines it calls wait (their state is half-made until it ends),
// and the invariants are checked once when the outermost such operation ends
// without an exception.
class TStoreChangeCheck {
 public:
  explicit TStoreChangeCheck(TTopicStore& store);
  TStoreChangeCheck();
  ~TStoreChangeCheck();
  TStoreChangeCheck(const TStoreChangeCheck&) = delete;
  TStoreChangeCheck& operator=(const TStoreChangeCheck&) = delete;

 private:
  int exceptions_;
  TTopicStore* store_;
};
// Called when a store has opened or closed a project: whether it is held to the
// invariants from now on.
void NoteStoreOpened(TTopicStore& store);
void NoteStoreClosed(TTopicStore& store);
// The same for the active store.
void NoteStoreOpened();
void NoteStoreClosed();
