#include "project/store/topic_record.h"

#include <algorithm>
#include <cstring>

#include "platform/vcl/atomic_file.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

void ClearTopicRecord(TTopicRecord& record) {
  std::memset(&record, 0, sizeof record);
  record.NextDeleted = -1;
}

int RecordNumberFromText(std::string_view text) { return StrToIntDef(text, 0); }

bool IsContinuationRecord(const TTopicRecord& record, int* head) {
  const std::string name = record.Name.Get();
  if (name.compare(0, 9, kContinuationPrefix) != 0) return false;
  if (head != nullptr) *head = RecordNumberFromText(std::string_view(name).substr(9));
  return true;
}

TTopicFile::~TTopicFile() = default;

bool TTopicFile::Transfer(bool write, int n, TTopicRecord* record, int count) {
  return Positioned(write, reinterpret_cast<char*>(record),
                    static_cast<std::size_t>(kTopicRecordSize) * static_cast<std::size_t>(count),
                    static_cast<std::int64_t>(n) * kTopicRecordSize);
}

bool TTopicFile::Positioned(bool write, char* p, std::size_t left, std::int64_t at) {
  // Positioned calls: a chain of records costs no seeks.
  std::size_t done = 0;
  const bool ok = write ? WriteFully(stream_->Handle(), p, left, done, at) : ReadFully(stream_->Handle(), p, left, done, at);
  return ok && done == left;}

void TTopicFile::Open(const std::string& path, bool readOnly) {
  Close();
  try {
    stream_ = std::make_unique<TFileStream>(path, readOnly ? fmOpenRead | fmShareDenyNone : fmOpenReadWrite | fmShareDenyNone);
  } catch (const Exception& e) {
    throw EInOutError(e.Message());
  }
  path_ = path;
  readOnly_ = readOnly;
  count_ = static_cast<int>(stream_->Size() / kTopicRecordSize);
}

void TTopicFile::Create(const std::string& path) {
  Close();
  try {
    stream_ = std::make_unique<TFileStream>(path, fmCreate);
  } catch (const Exception& e) {
    throw EInOutError(e.Message());
  }
  path_ = path;
  readOnly_ = false;
  count_ = 0;
}

void TTopicFile::Close() {
  EndJournal();
  stream_.reset();
  aheadFirst_ = -1;
  aheadCount_ = 0;
  lastRead_ = -2;
  ahead_.clear();
  path_.clear();
  count_ = 0;
}

void TTopicFile::Read(int n, TTopicRecord& record) {
  if (stream_ == nullptr) throw EInOutError("Fichier non ouvert"_a);
  if (n < 0 || n >= count_) throw EInOutError("Lecture au-delà de la fin du fichier "_a + path_);
  const int sequential = lastRead_ + 1 == n;
  lastRead_ = n;
  if (aheadFirst_ >= 0 && n >= aheadFirst_ && n < aheadFirst_ + aheadCount_) {
    record = ahead_[static_cast<std::size_t>(n - aheadFirst_)];
    return;
  }
  if (sequential) {
    constexpr int kAhead = 16;
    // Made once at full size: growing it again near the end of the file
    // would clear the new records first, for nothing.
    if (ahead_.size() < static_cast<std::size_t>(kAhead)) ahead_.resize(kAhead);
    const int k = std::min(kAhead, count_ - n);
    aheadFirst_ = -1;
    if (!Transfer(false, n, ahead_.data(), k)) throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
    aheadFirst_ = n;
    aheadCount_ = k;
    record = ahead_[0];
    return;
  }
  if (!Transfer(false, n, &record)) throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
}

void TTopicFile::ReadChainFields(int n, TTopicRecord& record) {
  if (stream_ == nullptr) throw EInOutError("Fichier non ouvert"_a);
  if (n < 0 || n >= count_) throw EInOutError("Lecture au-delà de la fin du fichier "_a + path_);
  constexpr std::size_t from = offsetof(TTopicRecord, NextChunk);
  constexpr std::size_t to = offsetof(TTopicRecord, StorageFlags) + sizeof(TTopicRecord::StorageFlags);
  if (!Positioned(false, reinterpret_cast<char*>(&record) + from, to - from,
                  static_cast<std::int64_t>(n) * kTopicRecordSize + from))
    throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
}

void TTopicFile::Write(int n, const TTopicRecord& record) {
  if (stream_ == nullptr) throw EInOutError("Fichier non ouvert"_a);
  const std::string failure = "Erreur d'écriture dans le fichier "_a + path_;
  if (readOnly_ || n < 0 || n > count_) throw EInOutError(failure);
  aheadFirst_ = -1;
  if (failAfter_ == 0) throw EInOutError(failure);
  if (failAfter_ > 0) --failAfter_;
  // Saved before the write: a write cut short leaves a record that only the
  // journal can put back.
  if (journalling_) SaveForJournal(n);
  if (!Transfer(true, n, const_cast<TTopicRecord*>(&record))) {
    // A record cut short by a full disk is not a record: take it back.
    if (n == count_) {
      try {
        stream_->SetSize(static_cast<std::int64_t>(count_) * kTopicRecordSize);
      } catch (const Exception&) {
        // The write error below is raised either way, and a cut record is
        // never counted as one.
      }
    }
    throw EInOutError(failure);
  }
  if (n == count_) ++count_;
}

void TTopicFile::Truncate(int n) {
  aheadFirst_ = -1;
  if (stream_ == nullptr || n < 0 || n >= count_) return;
  if (journalling_)
    for (int r = n; r < std::min(count_, journalCount_); ++r) SaveForJournal(r);
  stream_->SetSize(static_cast<std::int64_t>(n) * kTopicRecordSize);
  count_ = n;
}

void TTopicFile::BeginJournal() {
  EndJournal();
  if (stream_ == nullptr) return;
  journalling_ = true;
  journalCount_ = count_;
  journalSaved_.assign(static_cast<std::size_t>(count_), false);
  // A cut last record (a damaged file) is no record, but its bytes are the
  // file's: an appended record would write over them.
  const std::int64_t whole = static_cast<std::int64_t>(count_) * kTopicRecordSize;
  const std::int64_t size = stream_->Size();
  if (size > whole) {
    journalTail_.resize(static_cast<std::size_t>(size - whole));
    if (!Positioned(false, journalTail_.data(), journalTail_.size(), whole)) {
      EndJournal();
      throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
    }
  }
}

void TTopicFile::SaveForJournal(int n) {
  if (n >= journalCount_ || journalSaved_[static_cast<std::size_t>(n)]) return;
  TSavedRecord& saved = journal_.emplace_back();
  saved.Number = n;
  if (!Transfer(false, n, &saved.Old)) {
    journal_.pop_back();
    // Written without its old bytes saved, the record could not be put back:
    // the write is refused instead.
    throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
  }
  journalSaved_[static_cast<std::size_t>(n)] = true;
}

void TTopicFile::RollbackJournal() {
  if (!journalling_) return;
  failAfter_ = -1;
  aheadFirst_ = -1;
  lastRead_ = -2;
  bool ok = stream_ != nullptr;
  if (ok) {
    // The old length first (cutting off what was appended, or growing back
    // what was cut), then the old bytes of every record written over; each
    // is tried even when one before failed.
    const std::int64_t whole = static_cast<std::int64_t>(journalCount_) * kTopicRecordSize;
    try {
      stream_->SetSize(whole + static_cast<std::int64_t>(journalTail_.size()));
      count_ = journalCount_;
    } catch (const Exception&) {
      ok = false;
    }
    for (TSavedRecord& saved : journal_)
      if (saved.Number < count_ && !Transfer(true, saved.Number, &saved.Old)) ok = false;
    if (ok && !journalTail_.empty() && !Positioned(true, journalTail_.data(), journalTail_.size(), whole)) ok = false;
  }
  const std::string name = path_;
  EndJournal();
  if (!ok) throw EInOutError("Erreur d'écriture dans le fichier "_a + name);
}

void TTopicFile::EndJournal() {
  journalling_ = false;
  journalCount_ = 0;
  // Given back whole: a journal of a large edit holds many records.
  std::vector<bool>().swap(journalSaved_);
  std::deque<TSavedRecord>().swap(journal_);
  journalTail_.clear();
}
