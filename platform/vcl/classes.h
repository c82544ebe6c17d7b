#pragma once
// The platform's general containers: the string list with an object per item
// (sorting, duplicates rule, name=value pairs, text, loading and saving) and
// byte streams over memory and files. Texts are Windows-1252.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/sysutils.h"

enum class TDuplicates { dupIgnore, dupAccept, dupError };

// A list of strings, each with an object slot. The slot holds an integer or a
// pointer that the list does not own (AddObject has overloads for both).
class TStringList {
 public:
  TStringList() = default;
  TStringList(const TStringList&) = default;
  TStringList& operator=(const TStringList&) = default;
  virtual ~TStringList() = default;

  int Count() const { return static_cast<int>(items_.size()); }
  bool IsEmpty() const { return items_.empty(); }
  const std::string& Get(int index) const;
  const std::string& operator[](int index) const { return Get(index); }
  virtual void Put(int index, const std::string& s);
  std::intptr_t Objects(int index) const;
  void PutObject(int index, std::intptr_t object);
  template <typename T>
  T* ObjectPtr(int index) const { return reinterpret_cast<T*>(Objects(index)); }

  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, std::intptr_t object);
  int AddObject(const std::string& s, const void* object) {
    return AddObject(s, reinterpret_cast<std::intptr_t>(object));
  }
  virtual void Insert(int index, const std::string& s);
  void InsertObject(int index, const std::string& s, std::intptr_t object);
  virtual void Delete(int index);
  virtual void Clear();
  void Exchange(int a, int b);
  void Move(int from, int to);
  void AddStrings(const TStringList& other);
  void Assign(const TStringList& other);

  virtual int IndexOf(const std::string& s) const;
  // Binary search of a sorted list; `index` gets the first equal item or the insert place.
  virtual bool Find(const std::string& s, int& index) const;
  int IndexOfObject(std::intptr_t object) const;

  // name=value items: the name is the text before the first '='.
  std::string Names(int index) const;
  std::string ValueFromIndex(int index) const;
  int IndexOfName(const std::string& name) const;
  std::string Values(const std::string& name) const;
  // Sets name=value; an empty value deletes the item (nothing when absent).
  void SetValues(const std::string& name, const std::string& value);

  bool Sorted() const { return sorted_; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates = TDuplicates::dupIgnore;
  bool CaseSensitive() const { return caseSensitive_; }
  void SetCaseSensitive(bool value);
  void Sort();
  // Sorts with a comparison of two item indexes (<0, 0, >0); the list is left unsorted.
  void CustomSort(const std::function<int(const TStringList&, int, int)>& compare);

  // Every line followed by CR LF, the last too.
  std::string Text() const;
  // Replaces the items by the lines of the text (cut at CR LF, CR and LF; a NUL
  // ends the text; a final line end adds no empty line).
  void SetText(std::string_view text);
  // Items separated by `Delimiter`, quoted with `QuoteChar` when they hold
  // blanks, the delimiter or quotes.
  char Delimiter = ',';
  char QuoteChar = '"';
  std::string DelimitedText() const;
  void SetDelimitedText(std::string_view text);
  std::string CommaText() const;
  void SetCommaText(std::string_view text);

  // Raises EFOpenError when the file cannot be read.
  void LoadFromFile(const std::string& path);
  // Writes Text() whole, through a temporary file renamed over the old one;
  // raises EFCreateError when it cannot be written.
  void SaveToFile(const std::string& path) const;

  void BeginUpdate() { ++updateCount_; }
  void EndUpdate() {
    if (updateCount_ > 0) --updateCount_;
  }
  int UpdateCount() const { return updateCount_; }

  std::vector<std::string> ToVector() const;

  // Grows with every change of the strings (not of the objects), so that a
  // cache built over the list can tell when it is stale.
  std::uint64_t ChangeCount() const { return changes_; }

  // Comparison used by searching and sorting: locale folding unless case-sensitive.
  virtual int CompareStrings(const std::string& a, const std::string& b) const;

 protected:
  struct Item {
    std::string str;
    std::intptr_t obj = 0;
  };
  void CheckIndex(int index) const;
  void InsertItem(int index, const std::string& s, std::intptr_t obj);
  std::vector<Item> items_;
  bool sorted_ = false;
  bool caseSensitive_ = false;
  int updateCount_ = 0;
  std::uint64_t changes_ = 0;
};

// ---------------------------------------------------------------- streams
enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
 public:
  virtual ~TStream() = default;
  virtual std::int64_t Read(void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Write(const void* buffer, std::int64_t count) = 0;
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t Size();
  virtual void SetSize(std::int64_t size) = 0;
  std::int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(std::int64_t pos) { Seek(pos, soBeginning); }
  // Raise EReadError / EWriteError when fewer bytes move than asked.
  void ReadBuffer(void* buffer, std::int64_t count);
  void WriteBuffer(const void* buffer, std::int64_t count);
  // Copies `count` bytes from `source` (its whole contents from the start when 0).
  std::int64_t CopyFrom(TStream& source, std::int64_t count);
  // Convenience: the rest of the stream as bytes, and bytes written whole.
  std::string ReadAll();
  void WriteString(std::string_view bytes) { WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size())); }
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::string bytes) : data_(std::move(bytes)) {}
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t Size() override { return static_cast<std::int64_t>(data_.size()); }
  void SetSize(std::int64_t size) override;
  void Clear() {
    data_.clear();
    pos_ = 0;
  }
  const std::string& Bytes() const { return data_; }
  std::string& Bytes() { return data_; }
  char* Memory() { return data_.data(); }
  void LoadFromFile(const std::string& path);  // EFOpenError
  void SaveToFile(const std::string& path);    // atomic, EFCreateError
  void LoadFromStream(TStream& s);
  void SaveToStream(TStream& s);

 private:
  std::string data_;
  std::int64_t pos_ = 0;
};

// File modes as the platform combines them: fmCreate alone, or an open mode
// (read, write, read-write) or'ed with a share mode, which is accepted and ignored.
enum : unsigned {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmShareCompat = 0x0000,
  fmShareExclusive = 0x0010,
  fmShareDenyWrite = 0x0020,
  fmShareDenyRead = 0x0030,
  fmShareDenyNone = 0x0040,
  fmCreate = 0xFF00,
};

// A file opened by its Windows-1252 path (found without regard to case).
// Opening fails with EFOpenError "Ne peut ouvrir le fichier %s", creating with
// EFCreateError "Ne peut créer le fichier %s".
class TFileStream : public TStream {
 public:
  TFileStream(const std::string& path, unsigned mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  std::int64_t Read(void* buffer, std::int64_t count) override;
  std::int64_t Write(const void* buffer, std::int64_t count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  void SetSize(std::int64_t size) override;
  const std::string& FileName() const { return path_; }
  int Handle() const { return fd_; }

 private:
  std::string path_;
  int fd_ = -1;
};
