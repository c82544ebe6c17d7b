/*
 * Keeps named items in a compound file, each compressed through compressor_ on write and
 * decompressed on read. A name "storage\stream" reaches a sub-storage one level below the root.
 * The last sub-storage used is cached in subStorage_ and subStorageName_, and each step's status
 * lands in LastResult. Text items go through TStringList, so line breaks come back as TStringList
 * writes them, and text reads are capped at kTextItemLimit. TkaskReader reads items by the same
 * names through reader_, handing their stored bytes to a sink.
 */
#include "project/containers/kask_storage.h"

#include <algorithm>

#include "project/containers/element_names.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
std::u16string Wide(const std::string& name) {
  int size = 0;
  auto buffer = AnsiToWideName(name, size);
  // byteSize is twice the name's byte count, so size / 2 takes one character per byte and leaves
  // out the terminating zero.
  return std::u16string(buffer.get(), static_cast<std::size_t>(size / 2));
}

// Item names are cut at their first backslash; a slash is taken the same way,
// since neither may stand in an element name.
std::size_t SeparatorPos(const std::string& name) { return name.find_first_of("\\/"); }
}  // namespace

TkaskStorage::TkaskStorage(const std::string& fileName) {
  // An empty name leaves the storage closed.
  if (!fileName.empty()) SetFileName(ExpandFileName(fileName));
}

TkaskStorage::~TkaskStorage() { ReleaseFile(); }

void TkaskStorage::ReleaseFile() {
  // The cached sub-storage belongs to the open file, so it is dropped before the file closes.
  subStorage_ = nullptr;
  subStorageName_.clear();
  if (file_.IsOpen()) LastResult = file_.Close();
}

void TkaskStorage::SetFileName(const std::string& fileName) {
  // The same name keeps the open file and its cached sub-storage.
  if (fileName == fileName_) return;
  ReleaseFile();
  fileName_ = fileName;
  if (fileName_.empty()) return;
  if (FileExists(fileName_)) {
    OpenFile(fileName_);
    // Clearing the name of a file that would not open lets a later call with the same name try
    // again.
    if (!IsOpen()) fileName_.clear();
  } else {
    try {
      CreateFile(fileName_);
    } catch (...) {
      // Cleared for the same reason, then the error goes on to the caller.
      fileName_.clear();
      throw;
    }
  }
}

void TkaskStorage::OpenFile(const std::string& fileName) {
  ReleaseFile();
  // A file that is not a compound file is never opened.
  LastResult = TCompoundFile::IsCompoundFile(fileName);
  if (LastResult != StgOk) return;
  LastResult = file_.Open(fileName);
}

void TkaskStorage::CreateFile(const std::string& fileName) {
  ReleaseFile();
  const std::string folder = ExtractFilePath(fileName);
  if (!folder.empty() && !DirectoryExists(folder)) {
    ForceFolder(folder);
  }
  // An empty folder means the current one. If the folder still does not exist, creation is not
  // tried and the result is StgAccessDenied.
  LastResult = DirectoryExists(folder.empty() ? std::string("./") : folder) ? file_.Create(fileName) : StgAccessDenied;
  if (!StgSucceeded(LastResult))
    throw EOleSysError(StgResultText(LastResult) + " : " + fileName, LastResult);
}

bool TkaskStorage::Commit() {
  LastResult = file_.Commit();
  return StgSucceeded(LastResult);
}

// Cuts "storage\" off `name`, so "PRJ\a.png" leaves `name` as "a.png" and opens or creates "PRJ".
// Callers pass a copy.
TCompoundStorage* TkaskStorage::OpenSubStorage(std::string& name) {
  const std::size_t sep = SeparatorPos(name);
  if (sep == std::string::npos || !IsOpen()) return nullptr;
  const std::string storageName = name.substr(0, sep);
  name.erase(0, sep + 1);
  if (subStorage_ == nullptr || storageName != subStorageName_) {
    subStorage_ = nullptr;
    subStorageName_.clear();
    const std::u16string wide = Wide(storageName);
    TCompoundStorage* sub = file_.Root().OpenStorage(wide, LastResult);
    // Creates the sub-storage when opening fails for any reason except an invalid name.
    if (sub == nullptr && LastResult != StgInvalidName) sub = file_.Root().CreateStorage(wide, LastResult);
    if (sub == nullptr) return nullptr;
    subStorage_ = sub;
    subStorageName_ = storageName;
  }
  return StgSucceeded(LastResult) ? subStorage_ : nullptr;
}

TCompoundStorage* TkaskStorage::Target(std::string& name, bool forWriting) {
  // A name without a separator names a root stream and is left unchanged.
  if (SeparatorPos(name) == std::string::npos) return &file_.Root();
  // A name with a sub-storage whose storage cannot be had names nothing:
  // never fall back on the root, where the item would land in the wrong place.
  if (!forWriting) {
    // Reading never creates a sub-storage.
    const std::size_t sep = SeparatorPos(name);
    const std::string storageName = name.substr(0, sep);
    if (subStorage_ != nullptr && storageName == subStorageName_) {
      // The prefix is cut here because OpenSubStorage, which would cut it, is not called.
      name.erase(0, sep + 1);
      return subStorage_;
    }
    TStgResult r;
    // Opening only checks that the sub-storage exists; OpenSubStorage then opens it again and
    // caches it.
    if (file_.Root().OpenStorage(Wide(storageName), r) == nullptr) {
      LastResult = r;
      return nullptr;
    }
  }
  return OpenSubStorage(name);
}

bool TkaskStorage::StreamExists(TCompoundStorage* storage, const std::string& name) {
  if (storage == nullptr) {
    if (!IsOpen()) return false;
    // A null storage stands for the root.
    storage = &file_.Root();
  }
  // The storage layer compares element names without regard to case, as the
  // format does, so the same comparison finds the stream afterwards.
  return storage->HasStream(Wide(name));
}

bool TkaskStorage::WriteStream(const std::string& name, TMemoryStream& source) {
  if (!IsOpen()) return false;
  std::string streamName = name;
  TCompoundStorage* storage = Target(streamName, true);
  if (storage == nullptr) {
    // The error raised always carries a failure code, even when Target left a success in
    // LastResult.
    if (StgSucceeded(LastResult)) LastResult = StgInvalidName;
    throw EOleSysError(StgResultText(LastResult) + " : " + name, LastResult);
  }
  const std::u16string wide = Wide(streamName);
  if (!IsValidElementName(wide)) {
    LastResult = StgInvalidName;
    throw EOleSysError(StgResultText(LastResult) + " : " + name, LastResult);
  }
  TMemoryStream packed;
  try {
    compressor_.CompressStream(source, packed);
  } catch (const Exception&) {
    // A compression failure writes nothing, so any older stream of that name stays.
    return false;
  }
  LastResult = storage->WriteStream(wide, std::move(packed.Bytes()));
  return StgSucceeded(LastResult);
}

// The bytes are taken as already compressed and stored as they are.
bool TkaskStorage::WritePackedStream(const std::string& name, std::string packed) {
  if (!IsOpen()) return false;
  std::string streamName = name;
  TCompoundStorage* storage = Target(streamName, true);
  const std::u16string wide = Wide(streamName);
  if (storage == nullptr || !IsValidElementName(wide)) {
    if (StgSucceeded(LastResult)) LastResult = StgInvalidName;
    throw EOleSysError(StgResultText(LastResult) + " : " + name, LastResult);
  }
  LastResult = storage->WriteStream(wide, std::move(packed));
  return StgSucceeded(LastResult);
}

// Returns the stored bytes without decompressing them.
bool TkaskStorage::ReadPackedStream(const std::string& name, std::string& packed) {
  if (!IsOpen()) return false;
  std::string streamName = name;
  TCompoundStorage* storage = Target(streamName, false);
  // A missing stream gives false without setting LastResult to a failure.
  if (storage == nullptr || !StreamExists(storage, streamName)) return false;
  LastResult = storage->ReadStream(Wide(streamName), packed);
  return StgSucceeded(LastResult);
}

bool TkaskStorage::ReadStream(const std::string& name, TStream& target) {
  if (!IsOpen()) return false;
  std::string streamName = name;
  TCompoundStorage* storage = Target(streamName, false);
  if (storage == nullptr || !StreamExists(storage, streamName)) return false;
  std::string bytes;
  LastResult = storage->ReadStream(Wide(streamName), bytes);
  if (!StgSucceeded(LastResult)) return false;
  TMemoryStream packed(std::move(bytes));
  compressor_.DecompressStream(packed, target);
  // The position is reset so the caller reads from the start.
  target.SetPosition(0);
  return true;
}

bool TkaskStorage::ReadToFile(const std::string& name, const std::string& fileName) {
  TMemoryStream plain;
  if (!ReadStream(name, plain)) return false;
  // The file is written only after a successful read.
  plain.SaveToFile(fileName);
  return true;
}

bool TkaskStorage::WriteFromFile(const std::string& name, const std::string& fileName) {
  if (!IsOpen() || !FileExists(fileName)) return false;
  TMemoryStream source;
  source.LoadFromFile(fileName);
  return WriteStream(name, source);
}

std::string TkaskStorage::ReadText(const std::string& name) {
  TMemoryStream plain;
  // The text limit holds for this read only; the restoring guard puts the
  // stream limit back however the read ends.
  struct TRestore {
    Tzstream& z;
    std::int64_t value;
    ~TRestore() { z.OutputLimit = value; }
  } restore{compressor_, compressor_.OutputLimit};
  // std::min keeps a lower limit that is already set.
  compressor_.OutputLimit = std::min(restore.value, kTextItemLimit);
  // A missing or unreadable item reads as empty text.
  if (!ReadStream(name, plain)) return "";
  TStringList lines;
  lines.SetText(plain.Bytes());
  return lines.Text();
}

bool TkaskStorage::WriteText(const std::string& name, const std::string& text) {
  TStringList lines;
  // The same TStringList round trip as ReadText, so line breaks are stored in its form.
  lines.SetText(text);
  TMemoryStream source(lines.Text());
  return WriteStream(name, source);
}

bool TkaskReader::Open(const std::string& fileName) {
  LastResult = reader_.Open(fileName);
  return LastResult == StgOk;
}

namespace {
// An item name as storage and stream names: "PRJ\a.png" is the stream
// "a.png" of the storage "PRJ"; a name without a separator names a stream of
// the root.
std::pair<std::u16string, std::u16string> ItemPath(const std::string& name) {
  const std::size_t sep = SeparatorPos(name);
  if (sep == std::string::npos) return {std::u16string(), Wide(name)};
  return {Wide(name.substr(0, sep)), Wide(name.substr(sep + 1))};
}
}  // namespace

bool TkaskReader::HasItem(const std::string& name) {
  const auto [storage, stream] = ItemPath(name);
  return reader_.HasStream(storage, stream);
}

bool TkaskReader::ReadPacked(const std::string& name, const std::function<bool(const char*, std::size_t)>& sink) {
  const auto [storage, stream] = ItemPath(name);
  // The read stops as soon as the sink returns false.
  LastResult = reader_.ReadStream(storage, stream, sink);
  return LastResult == StgOk;
}

std::string TkaskReader::ReadText(const std::string& name) {
  std::string bytes;
  const bool found = ReadPacked(name, [&bytes](const char* data, std::size_t n) {
    // A text's stored form is far smaller than the text limit; more is no text.
    if (static_cast<std::int64_t>(bytes.size() + n) > kTextItemLimit) return false;
    bytes.append(data, n);
    return true;
  });
  if (!found) {
    // Only a missing item reads as empty. Any other failure raises, including a sink that refused
    // bytes past the limit.
    if (LastResult == StgFileNotFound) return "";
    throw EDecompressionError(StgResultText(LastResult) + " : " + name);
  }
  // The limit is set and stays set on this reader's compressor.
  compressor_.OutputLimit = kTextItemLimit;
  TMemoryStream packed(std::move(bytes));
  TMemoryStream plain;
  compressor_.DecompressStream(packed, plain);
  TStringList lines;
  lines.SetText(plain.Bytes());
  return lines.Text();
}
