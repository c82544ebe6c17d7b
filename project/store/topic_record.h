#pragma once
// The topic store file (".HDT"): a flat file of fixed 8853-byte records, record
// n at byte n × 8853, nothing before, between or after them. A record holds one
// topic's properties and the first chunk of its text; a longer text continues
// in continuation records chained through `NextChunk`. The byte layout below
// is shared with copies of projects made elsewhere: never change it.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"

static_assert(std::endian::native == std::endian::little, "the record layout is little-endian");

// A length byte followed by room for N characters; bytes after the length mean nothing.
template <std::size_t N>
struct TShortString {
  std::uint8_t Length;
  char Chars[N];
  std::string Get() const { return std::string(Chars, Length <= N ? Length : N); }
  // Longer texts keep their first N characters; the unused room is zeroed.
  void Set(std::string_view s) {
    const std::size_t n = s.size() < N ? s.size() : N;
    Length = static_cast<std::uint8_t>(n);
    for (std::size_t i = 0; i < N; ++i) Chars[i] = i < n ? s[i] : '\0';
  }
};

inline constexpr int kTopicRecordSize = 8853;
inline constexpr int kTextAreaSize = 8193;
inline constexpr int kChunkLength = 18000;
inline constexpr std::uint16_t kFlagCompressed = 2;
inline constexpr std::uint16_t kFlagContinued = 4;
inline constexpr const char* kContinuationPrefix = "VR@FIRST:";

#pragma pack(push, 1)
struct TTopicRecord {
  TShortString<40> Name;          // 0: topic name; "VR@FIRST:n" in a continuation record
  std::uint8_t Style;             // 41: 1 standard, 2 popup, 3 heading, 4 global page (0 = 1)
  std::uint8_t WindowIndex;       // 42: 0..10, above 10 read as 0
  TShortString<255> EntryMacros;  // 43
  std::uint8_t TextArea[kTextAreaSize];  // 299: zlib stream or plain text
  std::uint8_t Reserved8492[2];   // 8492: 0 in a new record
  TShortString<30> Created;       // 8494: "C:" date time
  TShortString<30> Modified;      // 8525: "M:" date time
  TShortString<30> NextChunk;     // 8556: record of the next chunk (with flag 4)
  TShortString<30> Version;       // 8587
  std::uint8_t Reserved8618[217]; // 8618
  std::uint8_t InContents;        // 8835: 255 listed, 0 not
  std::uint8_t Compile;           // 8836: 255 published, 0 not
  std::int32_t NextDeleted;       // 8837: next on the chain of deleted records, -1 ends it
  std::uint16_t Margin;           // 8841: read as its low byte
  std::uint16_t Screen;           // 8843: read as its low byte
  std::uint16_t Protected;        // 8845: 1 protected
  std::uint16_t StorageFlags;     // 8847: 2 compressed, 4 continued
  std::uint16_t ReservedWord;     // 8849: carried unchanged through rewrites
  std::int16_t PackedLength;      // 8851: stream length - 1, 0 when no stream
};
#pragma pack(pop)

static_assert(sizeof(TTopicRecord) == kTopicRecordSize);
static_assert(offsetof(TTopicRecord, TextArea) == 299);
static_assert(offsetof(TTopicRecord, Created) == 8494);
static_assert(offsetof(TTopicRecord, InContents) == 8835);
static_assert(offsetof(TTopicRecord, PackedLength) == 8851);

// A fresh record: every byte zero, `NextDeleted` -1.
void ClearTopicRecord(TTopicRecord& record);
// Record numbers written as text: a decimal integer; an unreadable text is 0.
int RecordNumberFromText(std::string_view text);
// True for a continuation record; `head` receives the number it names.
bool IsContinuationRecord(const TTopicRecord& record, int* head = nullptr);

// The open store file, read and written a whole record at a time. Every
// failure raises EInOutError with the file's name; nothing is ever written
// beyond the record asked for.
class TTopicFile {
 public:
  TTopicFile() = default;
  ~TTopicFile();
  TTopicFile(const TTopicFile&) = delete;
  TTopicFile& operator=(const TTopicFile&) = delete;

  // Opens an existing file for reading and writing (or reading only).
  void Open(const std::string& path, bool readOnly = false);
  // Creates (or empties) the file and opens it for reading and writing.
  void Create(const std::string& path);
  void Close();
  bool IsOpen() const { return stream_ != nullptr; }
  const std::string& FileName() const { return path_; }

  // Whole records in the file (a cut last record is not counted).
  int Count() const { return count_; }
  void Read(int n, TTopicRecord& record);
  // Only the fields that link record n to the next one of its chain
  // (`NextChunk` to `StorageFlags`) into the same fields of `record`: the
  // chain is followed without reading the texts.
  void ReadChainFields(int n, TTopicRecord& record);
  // n may be Count() to append; anything further raises.
  void Write(int n, const TTopicRecord& record);
  // Drops the records from n on (used to take back appended records after a
  // failed write).
  void Truncate(int n);

  // Undo journal of one edit of the store. From BeginJournal on, the first
  // write (or truncation) that reaches a record which was in the file at that
  // moment saves the record's old bytes; records appended since are simply
  // cut off again. RollbackJournal puts every saved record back and gives the
  // file its old length, so that the file is byte for byte what it was at
  // BeginJournal; it also disarms FailWritesAfter, whose fault belonged to the
  // edit being undone, and never goes through it. EndJournal forgets the
  // saved records (the edit is kept). Closing or reopening the file ends the
  // journal too. A write whose old bytes cannot be read is refused; a rollback
  // that could not put everything back tries every record and then raises.
  // Without a journal a write costs what it always did.
  void BeginJournal();
  void RollbackJournal();
  void EndJournal();
  bool Journalling() const { return journalling_; }

  // Test hook: the next `n` writes succeed, the following one fails as a full
  // disk would. -1 (the default) never fails.
  void FailWritesAfter(int n) { failAfter_ = n; }

 private:
  bool Transfer(bool write, int n, TTopicRecord* record, int count = 1);
  bool Positioned(bool write, char* bytes, std::size_t length, std::int64_t at);
  std::string path_;
  std::unique_ptr<TFileStream> stream_;
  int count_ = 0;
  bool readOnly_ = false;
  int failAfter_ = -1;
  // The journal: the record count at its start, which of those records are
  // saved already, and their old bytes.
  struct TSavedRecord {
    int Number;
    TTopicRecord Old;
  };
  void SaveForJournal(int n);
  bool journalling_ = false;
  int journalCount_ = 0;
  std::vector<bool> journalSaved_;
  // A deque: growing it never moves the records saved so far.
  std::deque<TSavedRecord> journal_;
  std::string journalTail_;  // bytes of a cut last record, when there is one
  // Read-ahead: a text's continuation records mostly follow each other, so a
  // read of the record after the last one read fetches a few at once. The
  // room is made once; `aheadCount_` records of it are valid.
  std::vector<TTopicRecord> ahead_;
  int aheadFirst_ = -1;
  int aheadCount_ = 0;
  int lastRead_ = -2;
};
