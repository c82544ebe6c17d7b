#include "project/store/store_edit.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <utility>

#include "project/store/topic_record.h"

void TStoreEditLog::AddObserver(TTopicStoreObserver* observer) {
  if (observer == nullptr || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
  observers_.push_back(observer);
}

void TStoreEditLog::RemoveObserver(TTopicStoreObserver* observer) {
  const auto it = std::find(observers_.begin(), observers_.end(), observer);
  if (it == observers_.end()) return;
  // While an announcement walks the list its places must stay: the slot is
  // emptied now and the list compacted once the announcement is over.
  if (announcing_ > 0) {
    *it = nullptr;
    removedWhileAnnouncing_ = true;
  } else {
    observers_.erase(it);
  }
}

void TStoreEditLog::BeginEdit() {
  if (depth_ == 0) {
    failed_ = false;
    message_.clear();
    pending_ = TStoreChanges();
    journalled_ = false;
    if (file_ != nullptr && file_->IsOpen()) {
      file_->BeginJournal();
      journalled_ = true;
    }
    if (snapshotter_ != nullptr) {
      try {
        snapshotter_->Take();
      } catch (...) {
        if (journalled_) file_->EndJournal();
        journalled_ = false;
        throw;
      }
    }
  }
  ++depth_;
}

TStoreResult TStoreEditLog::Note(TStoreChange kind, int record) {
  if (depth_ == 0) {
    BeginEdit();
    Note(kind, record);
    return CommitEdit();
  }
  pending_.Kinds |= static_cast<std::uint32_t>(kind);
  // Sorted at the commit; a record noted several times in a row is kept once
  // already here, as a long edit notes the same record again and again.
  if (record >= 0 && (pending_.Records.empty() || pending_.Records.back() != record)) pending_.Records.push_back(record);
  return TStoreResult::Success();
}

void TStoreEditLog::Fail(std::string message) {
  if (depth_ == 0) return;
  failed_ = true;
  if (message_.empty()) message_ = std::move(message);
}

std::string TStoreEditLog::Rollback() {
  std::string error;
  if (journalled_) {
    try {
      file_->RollbackJournal();
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  journalled_ = false;
  if (snapshotter_ != nullptr) {
    try {
      snapshotter_->Restore();
    } catch (const std::exception& e) {
      if (error.empty()) error = e.what();
    }
  }
  return error;
}

TStoreResult TStoreEditLog::CommitEdit() {
  assert(depth_ > 0 && "CommitEdit without BeginEdit");
  if (depth_ <= 0) return TStoreResult::Success();
  if (--depth_ > 0) return failed_ ? TStoreResult::Failure(message_) : TStoreResult::Success();

  if (!failed_ && !pending_.Empty() && writer_ != nullptr) {
    std::string error;
    bool written = false;
    try {
      written = writer_->WriteCommitted(error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!written) {
      failed_ = true;
      message_ = std::move(error);
    }
  }

  if (failed_) {
    std::string message = std::move(message_);
    const std::string undoError = Rollback();
    // The author must hear that the undo failed too: the files may then
    // differ from what they were.
    if (!undoError.empty()) message += (message.empty() ? "" : "\r\n") + undoError;
    failed_ = false;
    message_.clear();
    pending_ = TStoreChanges();
    return TStoreResult::Failure(std::move(message));
  }

  if (journalled_) file_->EndJournal();
  journalled_ = false;
  if (snapshotter_ != nullptr) snapshotter_->Drop();
  TStoreChanges changes = std::move(pending_);
  pending_ = TStoreChanges();
  if (changes.Empty()) return TStoreResult::Success();
  std::sort(changes.Records.begin(), changes.Records.end());
  changes.Records.erase(std::unique(changes.Records.begin(), changes.Records.end()), changes.Records.end());
  changes.Revision = ++revision_;
  Announce(std::move(changes));
  return TStoreResult::Success();
}

template <typename TCall>
void TStoreEditLog::ForEachObserver(const TCall& call) {
  // Ends the announcement even when an observer throws.
  struct TAnnouncing {
    TStoreEditLog& log;
    explicit TAnnouncing(TStoreEditLog& l) : log(l) { ++log.announcing_; }
    ~TAnnouncing() {
      if (--log.announcing_ == 0 && log.removedWhileAnnouncing_) {
        std::erase(log.observers_, nullptr);
        log.removedWhileAnnouncing_ = false;
      }
    }
  } announcing(*this);
  // Those added by an observer land past `count` and wait for the next one.
  const std::size_t count = observers_.size();
  for (std::size_t i = 0; i < count; ++i)
    if (TTopicStoreObserver* observer = observers_[i]) call(*observer);
}

void TStoreEditLog::Announce(TStoreChanges changes) {
  ForEachObserver([&](TTopicStoreObserver& observer) { observer.StoreChanged(changes); });
}

void TStoreEditLog::AnnounceError(const std::string& message) {
  ForEachObserver([&](TTopicStoreObserver& observer) { observer.StoreError(message); });
}

TStoreEdit::~TStoreEdit() {
  if (ended_) return;
  log_.Fail({});
  log_.CommitEdit();
}

TStoreResult TStoreEdit::Commit() {
  assert(!ended_ && "TStoreEdit committed twice");
  if (ended_) return TStoreResult::Success();
  ended_ = true;
  return log_.CommitEdit();
}
