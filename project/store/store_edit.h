#pragma once
// Edits of the topic store as transactions. Every change of a project (a
// topic created, moved, deleted, renamed or saved, a template applied, an
// import, a restore point put back) runs between BeginEdit and CommitEdit of
// the store's edit log. Transactions nest; only the outermost commit counts:
//  - when anything inside failed, the store file is put back byte for byte
//    (the journal of TTopicFile), the store's in-memory models too (its
//    snapshotter), nothing is announced and the result carries the message;
//  - otherwise the store's project file is written once (its commit writer),
//    and one announcement of everything the transaction changed reaches every
//    observer, with the next revision number.
// A transaction that noted no change writes and announces nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "project/store/store_observer.h"
#include "project/store/store_result.h"

class TTopicFile;

// Copies the store's in-memory state (outlines, lists, chain heads) when the
// outermost transaction begins, and puts it back when it fails. Each Take is
// followed by exactly one Restore (the transaction failed: put the copy back
// and forget it) or Drop (it succeeded: forget the copy).
class TStoreSnapshotter {
 public:
  virtual ~TStoreSnapshotter() = default;
  virtual void Take() = 0;
  virtual void Restore() = 0;
  virtual void Drop() = 0;
};

// Writes what a successful transaction leaves to be written once (the project
// file, whole through a temporary file). False, with the French message in
// `error`, when it could not: the transaction is then undone.
class TStoreCommitWriter {
 public:
  virtual ~TStoreCommitWriter() = default;
  virtual bool WriteCommitted(std::string& error) = 0;
};

class TStoreEditLog {
 public:
  TStoreEditLog() = default;
  TStoreEditLog(const TStoreEditLog&) = delete;
  TStoreEditLog& operator=(const TStoreEditLog&) = delete;

  // The parts of the store a transaction undoes and writes; each may be
  // absent. Set them between transactions.
  void SetFile(TTopicFile* file) { file_ = file; }
  void SetSnapshotter(TStoreSnapshotter* snapshotter) { snapshotter_ = snapshotter; }
  void SetWriter(TStoreCommitWriter* writer) { writer_ = writer; }

  // An observer is called once per announcement however often it was added.
  // One removed during an announcement is not called any more; one added
  // during an announcement hears from the next one on.
  void AddObserver(TTopicStoreObserver* observer);
  void RemoveObserver(TTopicStoreObserver* observer);

  // Grows by one with each announced transaction, never otherwise.
  std::uint64_t Revision() const { return revision_; }

  void BeginEdit();
  // Ends the innermost transaction. An inner commit only says whether the
  // transaction has failed so far; the outermost one undoes, or writes and
  // announces, as above.
  TStoreResult CommitEdit();
  // Tells the observers of a failure (see TTopicStoreObserver::StoreError),
  // for the view that shows the author what went wrong.
  void AnnounceError(const std::string& message);
  // Records a change of the open transaction; the record touched, when there
  // is one. Outside any transaction the change is a transaction of its own.
  TStoreResult Note(TStoreChange kind, int record = -1);
  // Marks the open transaction as failed: its outermost commit undoes it.
  // The first message given is the one the commit returns.
  void Fail(std::string message);

  bool InEdit() const { return depth_ > 0; }
  int Depth() const { return depth_; }
  bool Failed() const { return failed_; }

 private:
  std::string Rollback();
  void Announce(TStoreChanges changes);
  // Calls every observer registered when the call starts; one removed on the
  // way is skipped, one added waits for the next call.
  template <typename TCall>
  void ForEachObserver(const TCall& call);

  TTopicFile* file_ = nullptr;
  TStoreSnapshotter* snapshotter_ = nullptr;
  TStoreCommitWriter* writer_ = nullptr;
  std::vector<TTopicStoreObserver*> observers_;
  int announcing_ = 0;  // nested announcements under way
  bool removedWhileAnnouncing_ = false;
  std::uint64_t revision_ = 0;
  int depth_ = 0;
  bool failed_ = false;
  std::string message_;
  bool journalled_ = false;  // the outermost BeginEdit started the file's journal
  TStoreChanges pending_;
};

// One transaction for the length of a scope: begun on construction, and
// failed and undone on leaving the scope without Commit (an early return, an
// exception passing through).
class TStoreEdit {
 public:
  explicit TStoreEdit(TStoreEditLog& log) : log_(log) { log_.BeginEdit(); }
  ~TStoreEdit();
  TStoreEdit(const TStoreEdit&) = delete;
  TStoreEdit& operator=(const TStoreEdit&) = delete;

  TStoreResult Commit();

 private:
  TStoreEditLog& log_;
  bool ended_ = false;
};
