/*
 * Implements a string list whose items pair text with an integer tag, kept in insertion order or
 * sorted by a case-sensitive or case-insensitive comparison, with name=value lookup, CR LF text,
 * delimited text and file load and save. A stream base builds Size, whole-buffer reads and writes,
 * copying and read-all on the derived Read, Write and Seek; a memory stream keeps bytes in a
 * string and a file stream wraps a POSIX descriptor. Sorted lists refuse positional Put and Insert
 * so that Find's binary search stays valid, and most list changes bump a change counter. Failures
 * raise exceptions with French text.
 */
#include "platform/vcl/classes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/vcl/atomic_file.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

// ---------------------------------------------------------------- TStringList
void TStringList::CheckIndex(int index) const {
  // Valid indexes run from 0 to Count()-1; an empty list accepts none.
  if (index < 0 || index >= Count()) throw EStringListError(Format("Index de liste hors limites (%d)", index));
}

const std::string& TStringList::Get(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].str;
}

void TStringList::Put(int index, const std::string& s) {
  // Replacing an item in place could break the order that Find's binary search relies on.
  if (sorted_) throw EStringListError("Opération non autorisée sur une liste triée"_a);
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].str = s;
  ++changes_;
}

std::intptr_t TStringList::Objects(int index) const {
  CheckIndex(index);
  return items_[static_cast<std::size_t>(index)].obj;
}

void TStringList::PutObject(int index, std::intptr_t object) {
  CheckIndex(index);
  items_[static_cast<std::size_t>(index)].obj = object;
}

// No bounds check here: InsertObject checks the index, and AddObject takes it from Count() or from
// Find.
void TStringList::InsertItem(int index, const std::string& s, std::intptr_t obj) {
  items_.insert(items_.begin() + index, Item{s, obj});
  ++changes_;
}

int TStringList::Add(const std::string& s) { return AddObject(s, std::intptr_t{0}); }

int TStringList::AddObject(const std::string& s, std::intptr_t object) {
  int index;
  // An unsorted list appends. A sorted one inserts at Find's position: in ["a","c"], "b" gets
  // index 1 and lands between them.
  if (!sorted_) {
    index = Count();
  } else if (Find(s, index)) {
    switch (Duplicates) {
      case TDuplicates::dupIgnore:
        // The existing item's index is returned and nothing is inserted.
        return index;
      case TDuplicates::dupError:
        throw EStringListError("Les doublons ne sont pas admis dans cette liste de chaînes"_a);
      case TDuplicates::dupAccept:
        break;
    }
  }
  InsertItem(index, s, object);
  return index;
}

void TStringList::Insert(int index, const std::string& s) { InsertObject(index, s, 0); }

void TStringList::InsertObject(int index, const std::string& s, std::intptr_t object) {
  if (sorted_) throw EStringListError("Opération non autorisée sur une liste triée"_a);
  // Unlike CheckIndex, Count() itself is allowed here, meaning append.
  if (index < 0 || index > Count()) throw EStringListError(Format("Index de liste hors limites (%d)", index));
  InsertItem(index, s, object);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  items_.erase(items_.begin() + index);
  ++changes_;
}

void TStringList::Clear() {
  items_.clear();
  ++changes_;
}

void TStringList::Exchange(int a, int b) {
  CheckIndex(a);
  CheckIndex(b);
  std::swap(items_[static_cast<std::size_t>(a)], items_[static_cast<std::size_t>(b)]);
  ++changes_;
}

// Both indexes are checked against the size before the erase, so inserting at `to` afterwards puts
// the item at final index `to`: [a,b,c] with Move(0,2) gives [b,c,a].
void TStringList::Move(int from, int to) {
  if (from == to) return;
  CheckIndex(from);
  CheckIndex(to);
  Item it = items_[static_cast<std::size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, it);
  ++changes_;
}

// Each item goes through AddObject, so this list's sorting and Duplicates rules apply to it.
void TStringList::AddStrings(const TStringList& other) {
  for (const Item& it : other.items_) AddObject(it.str, it.obj);
}

void TStringList::Assign(const TStringList& other) {
  // Without this guard, Clear would empty the source before it was copied.
  if (&other == this) return;
  Clear();
  AddStrings(other);
}

int TStringList::CompareStrings(const std::string& a, const std::string& b) const {
  return caseSensitive_ ? CompareStr(a, b) : AnsiCompareText(a, b);
}

int TStringList::IndexOf(const std::string& s) const {
  // A sorted list uses the binary search; an unsorted one is scanned in order with the same
  // comparison.
  if (sorted_) {
    int i;
    return Find(s, i) ? i : -1;
  }
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(items_[static_cast<std::size_t>(i)].str, s) == 0) return i;
  return -1;
}

// Binary search over items that are presumed ordered by CompareStrings. On a miss, index is the
// insertion point: Find("b") in ["a","c"] moves lo to 1 and hi to 0, giving 1 and false. On a
// match, setting lo to mid ends the loop at that item, except under dupAccept, where the search
// goes on leftwards and stops at the first equal item.
bool TStringList::Find(const std::string& s, int& index) const {
  bool result = false;
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(items_[static_cast<std::size_t>(mid)].str, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        result = true;
        if (Duplicates != TDuplicates::dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return result;
}

int TStringList::IndexOfObject(std::intptr_t object) const {
  for (int i = 0; i < Count(); ++i)
    if (items_[static_cast<std::size_t>(i)].obj == object) return i;
  return -1;
}

// The name is the text before the first '='; for "a=b=c" it is "a", and ValueFromIndex gives
// "b=c". A line with no '=' gives an empty string.
std::string TStringList::Names(int index) const {
  const std::string& s = Get(index);
  std::size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
  const std::string& s = Get(index);
  std::size_t p = s.find('=');
  return p == std::string::npos ? std::string() : s.substr(p + 1);
}

// A linear scan even on a sorted list, because the list is sorted by whole lines and not by names.
int TStringList::IndexOfName(const std::string& name) const {
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<std::size_t>(i)].str;
    std::size_t p = s.find('=');
    if (p != std::string::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

std::string TStringList::Values(const std::string& name) const {
  int i = IndexOfName(name);
  return i < 0 ? std::string() : ValueFromIndex(i);
}

// An empty value removes the entry. On a sorted list a changed entry is deleted and added again,
// since Put is refused there, so it moves to its sorted place.
void TStringList::SetValues(const std::string& name, const std::string& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    if (i < 0) {
      i = Add(name + "=" + value);
      return;
    }
    if (sorted_) {
      Delete(i);
      Add(name + "=" + value);
    } else {
      Put(i, name + "=" + value);
    }
  } else if (i >= 0) {
    Delete(i);
  }
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == sorted_) return;
  // The sort is done before the flag is set. Turning sorting off leaves the current order as it
  // is.
  if (sorted) Sort();
  sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool value) {
  if (value == caseSensitive_) return;
  caseSensitive_ = value;
  // The list is sorted again under the new comparison so that Find keeps working.
  if (sorted_) Sort();
}

void TStringList::Sort() {
  // A stable sort keeps items that compare equal in their earlier relative order.
  std::stable_sort(items_.begin(), items_.end(),
                   [this](const Item& a, const Item& b) { return CompareStrings(a.str, b.str) < 0; });
  ++changes_;
}

void TStringList::CustomSort(const std::function<int(const TStringList&, int, int)>& compare) {
  // The comparison sees item indexes, so sort a permutation and apply it.
  std::vector<int> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<Item> sortedItems;
  sortedItems.reserve(items_.size());
  for (int i : order) sortedItems.push_back(items_[static_cast<std::size_t>(i)]);
  items_.swap(sortedItems);
  // The new order need not follow CompareStrings, so the list stops counting as sorted and Find is
  // not used on it.
  sorted_ = false;
  ++changes_;
}

// Every item, the last one included, is followed by CR LF; an empty list gives an empty string.
// The first loop sizes the buffer exactly.
std::string TStringList::Text() const {
  std::size_t n = 0;
  for (const Item& it : items_) n += it.str.size() + 2;
  std::string r;
  r.reserve(n);
  for (const Item& it : items_) {
    r += it.str;
    r += "\r\n";
  }
  return r;
}

void TStringList::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t nul = text.find('\0');
  // Text after the first NUL byte is dropped.
  if (nul != std::string_view::npos) text = text.substr(0, nul);
  const char* data = text.data();
  const std::size_t n = text.size();
  // Reserving space only pays off on the unsorted path, which pushes items directly; the sorted
  // path inserts through Add. The count is the number of newlines plus one.
  if (!sorted_) {
    // Lines counted with memchr: a large file (the application INI) is
    // counted at memory speed rather than a byte at a time.
    std::size_t lines = 1;
    const char* const end = text.data() + text.size();
    for (const char* p = text.data(); p != end; ++p) {
      p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (p == nullptr) break;
      ++lines;
    }
    items_.reserve(lines);
  }
  std::size_t i = 0;
  while (i < n) {
    // A line ends at CR LF, at a lone CR or at a lone LF.
    const void* nl = std::memchr(data + i, '\n', n - i);
    std::size_t segEnd = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : n;
    const void* cr = std::memchr(data + i, '\r', segEnd - i);
    std::size_t lineEnd, next;
    // A CR inside the segment ends the line there. "a\r\nb" gives "a" with next at 3, past the LF.
    // "a\rb\n" gives "a" and then "b".
    if (cr) {
      lineEnd = static_cast<std::size_t>(static_cast<const char*>(cr) - data);
      next = lineEnd + 1;
      if (next < n && data[next] == '\n') ++next;
    } else {
      lineEnd = segEnd;
      next = nl ? segEnd + 1 : n;
    }
    // Sorted lists go through Add, so duplicates are handled by the Duplicates rule. A trailing
    // line break adds no empty last item, because the loop stops at the end of the text.
    if (sorted_) Add(std::string(data + i, lineEnd - i));
    else items_.push_back(Item{std::string(data + i, lineEnd - i), 0});
    i = next;
  }
  ++changes_;
  EndUpdate();
}

std::string TStringList::DelimitedText() const {
  std::string r;
  for (int i = 0; i < Count(); ++i) {
    const std::string& s = items_[static_cast<std::size_t>(i)].str;
    // A list holding one empty item quotes it, so that it reads back as one item rather than as an
    // empty list.
    bool quote = s.empty() && Count() == 1;
    for (unsigned char c : s)
      if (c <= ' ' || c == static_cast<unsigned char>(Delimiter) || c == static_cast<unsigned char>(QuoteChar)) quote = true;
    if (i > 0) r += Delimiter;
    if (quote) {
      r += QuoteChar;
      for (char c : s) {
        if (c == QuoteChar) r += QuoteChar;
        r += c;
      }
      r += QuoteChar;
    } else {
      r += s;
    }
  }
  return r;
}

// Blanks around items are skipped. Inside quotes, a doubled quote character gives one; an unquoted
// item ends at a blank or at the delimiter.
void TStringList::SetDelimitedText(std::string_view text) {
  Clear();
  std::size_t i = 0, n = text.size();
  auto skipBlanks = [&] {
    while (i < n && static_cast<unsigned char>(text[i]) <= ' ' && text[i] != '\0') ++i;
  };
  skipBlanks();
  while (i < n) {
    std::string item;
    if (text[i] == QuoteChar) {
      ++i;
      while (i < n) {
        if (text[i] == QuoteChar) {
          if (i + 1 < n && text[i + 1] == QuoteChar) {
            item += QuoteChar;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < n && static_cast<unsigned char>(text[i]) > ' ' && text[i] != Delimiter) item += text[i++];
    }
    Add(item);
    skipBlanks();
    if (i < n && text[i] == Delimiter) {
      ++i;
      std::size_t save = i;
      skipBlanks();
      // A delimiter followed only by blanks up to the end adds a final empty item, so "a," gives
      // ["a",""].
      if (i >= n && save <= n) Add("");
    }
  }
}

std::string TStringList::CommaText() const {
  // A fresh list is used, so it renders with the Delimiter and QuoteChar a new list starts with,
  // not this list's own.
  TStringList copy;
  copy.items_ = items_;
  return copy.DelimitedText();
}

void TStringList::SetCommaText(std::string_view text) {
  // The comma and double quote hold only for this call; the list's own characters are put back
  // afterwards.
  char d = Delimiter, q = QuoteChar;
  Delimiter = ',';
  QuoteChar = '"';
  SetDelimitedText(text);
  Delimiter = d;
  QuoteChar = q;
}

void TStringList::LoadFromFile(const std::string& path) { SetText(ReadFileBytes(path)); }

void TStringList::SaveToFile(const std::string& path) const { WriteFileAtomic(path, Text()); }

std::vector<std::string> TStringList::ToVector() const {
  std::vector<std::string> r;
  r.reserve(items_.size());
  for (const Item& it : items_) r.push_back(it.str);
  return r;
}

// ---------------------------------------------------------------- TStream
std::int64_t TStream::Size() {
  std::int64_t pos = Seek(0, soCurrent);
  std::int64_t size = Seek(0, soEnd);
  Seek(pos, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, std::int64_t count) {
  // A short Read becomes an exception; a zero count skips Read entirely.
  if (count != 0 && Read(buffer, count) != count) throw EReadError("Erreur de lecture du flux");
}

void TStream::WriteBuffer(const void* buffer, std::int64_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError("Erreur d'écriture du flux"_a);
}

std::int64_t TStream::CopyFrom(TStream& source, std::int64_t count) {
  // A count of zero means the whole source, read from its start.
  if (count == 0) {
    source.SetPosition(0);
    count = source.Size();
  }
  std::int64_t done = 0;
  std::vector<char> buf(65536);
  // Copies in 64 KiB chunks: 150000 bytes go as 65536, 65536 and 18928.
  while (done < count) {
    std::int64_t n = std::min<std::int64_t>(count - done, static_cast<std::int64_t>(buf.size()));
    source.ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    done += n;
  }
  return done;
}

std::string TStream::ReadAll() {
  // Reads from the current position to the end, then trims the string to what Read really returned
  // (a negative result counts as zero).
  std::int64_t left = Size() - Position();
  std::string r;
  if (left <= 0) return r;
  r.resize(static_cast<std::size_t>(left));
  std::int64_t got = Read(r.data(), left);
  r.resize(static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
  return r;
}

std::int64_t TMemoryStream::Read(void* buffer, std::int64_t count) {
  // Returns 0 at or past the end; otherwise copies the smaller of count and the bytes left.
  if (count <= 0 || pos_ >= static_cast<std::int64_t>(data_.size())) return 0;
  std::int64_t n = std::min<std::int64_t>(count, static_cast<std::int64_t>(data_.size()) - pos_);
  std::memcpy(buffer, data_.data() + pos_, static_cast<std::size_t>(n));
  pos_ += n;
  return n;
}

std::int64_t TMemoryStream::Write(const void* buffer, std::int64_t count) {
  if (count <= 0) return 0;
  // Writing past the end grows the buffer, and a gap left by seeking beyond the end is filled with
  // zero bytes by the resize.
  std::size_t end = static_cast<std::size_t>(pos_ + count);
  if (end > data_.size()) data_.resize(end);
  std::memcpy(data_.data() + pos_, buffer, static_cast<std::size_t>(count));
  pos_ += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? pos_ : static_cast<std::int64_t>(data_.size());
  // The position is clamped at zero but may go past the end.
  pos_ = std::max<std::int64_t>(0, base + offset);
  return pos_;
}

void TMemoryStream::SetSize(std::int64_t size) {
  data_.resize(static_cast<std::size_t>(std::max<std::int64_t>(size, 0)));
  // The position is pulled back when it lies beyond the new size.
  if (pos_ > size) pos_ = size;
}

void TMemoryStream::LoadFromFile(const std::string& path) {
  data_ = ReadFileBytes(path);
  pos_ = 0;
}

void TMemoryStream::SaveToFile(const std::string& path) { WriteFileAtomic(path, data_); }

void TMemoryStream::LoadFromStream(TStream& s) {
  // The source is read from its start, whatever its position was.
  s.SetPosition(0);
  data_ = s.ReadAll();
  pos_ = 0;
}

void TMemoryStream::SaveToStream(TStream& s) { s.WriteBuffer(data_.data(), static_cast<std::int64_t>(data_.size())); }

// ---------------------------------------------------------------- TFileStream
TFileStream::TFileStream(const std::string& path, unsigned mode) : path_(path) {
  auto p = FsPath(path);
  // fmCreate matches either as the whole mode or in the high byte. It creates or truncates the
  // file, with 0666 before the process umask.
  if (mode == fmCreate || (mode & 0xFF00) == fmCreate) {
    fd_ = ::open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0) throw EFCreateError(FileCreateErrorText(path));
    return;
  }
  int flags = O_CLOEXEC;
  // Otherwise the low two bits pick the access; any other value opens read-only.
  switch (mode & 3) {
    case fmOpenWrite: flags |= O_WRONLY; break;
    case fmOpenReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
  }
  fd_ = ::open(p.c_str(), flags);
  struct stat st {};
  // A directory may open read-only, so it is closed here and reported as an open failure.
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd_);
    fd_ = -1;
  }
  if (fd_ < 0) throw EFOpenError(FileOpenErrorText(path));
}

TFileStream::~TFileStream() {
  if (fd_ >= 0) ::close(fd_);
}

std::int64_t TFileStream::Read(void* buffer, std::int64_t count) {
  std::size_t done = 0;
  // Returns the count that ReadFully reports as done, so a short read shows as fewer bytes, which
  // ReadBuffer turns into EReadError.
  if (count > 0) ReadFully(fd_, buffer, static_cast<std::size_t>(count), done);
  return static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Write(const void* buffer, std::int64_t count) {
  std::size_t done = 0;
  if (count > 0) WriteFully(fd_, buffer, static_cast<std::size_t>(count), done);
  return static_cast<std::int64_t>(done);
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  int whence = origin == soBeginning ? SEEK_SET : origin == soCurrent ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  // Failure is reported as -1 rather than raised.
  return r < 0 ? -1 : static_cast<std::int64_t>(r);
}

void TFileStream::SetSize(std::int64_t size) {
  // ftruncate changes the length but leaves the file offset where it was.
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) throw EStreamError("Erreur de changement de taille du flux");
}
