#include "project/store/topic_record.h"

#include <cstring>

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
  path_.clear();
  count_ = 0;
}

void TTopicFile::Read(int n, TTopicRecord& record) {
  if (stream_ == nullptr) throw EInOutError("Fichier non ouvert"_a);
  if (n < 0 || n >= count_) throw EInOutError("Lecture au-delà de la fin du fichier "_a + path_);
  if (stream_->Seek(static_cast<std::int64_t>(n) * kTopicRecordSize, soBeginning) < 0 ||
      stream_->Read(&record, kTopicRecordSize) != kTopicRecordSize)
    throw EInOutError("Erreur de lecture dans le fichier "_a + path_);
}

void TTopicFile::Write(int n, const TTopicRecord& record) {
  if (stream_ == nullptr) throw EInOutError("Fichier non ouvert"_a);
  const std::string failure = "Erreur d'écriture dans le fichier "_a + path_;
  if (readOnly_ || n < 0 || n > count_) throw EInOutError(failure);
  if (failAfter_ == 0) throw EInOutError(failure);
  if (failAfter_ > 0) --failAfter_;
  if (stream_->Seek(static_cast<std::int64_t>(n) * kTopicRecordSize, soBeginning) < 0 ||
      stream_->Write(&record, kTopicRecordSize) != kTopicRecordSize) {
    // A record cut short by a full disk is not a record: take it back.
    if (n == count_) {
      try {
        stream_->SetSize(static_cast<std::int64_t>(count_) * kTopicRecordSize);
      } catch (const Exception&) {
      }
    }
    throw EInOutError(failure);
  }
  if (n == count_) ++count_;
}

void TTopicFile::Truncate(int n) {
  if (stream_ == nullptr || n < 0 || n >= count_) return;
  stream_->SetSize(static_cast<std::int64_t>(n) * kTopicRecordSize);
  count_ = n;
}
