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
  stream_->SetSize(static_cast<std::int64_t>(n) * kTopicRecordSize);
  count_ = n;
}
