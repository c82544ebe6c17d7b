#pragma once
// Compound files (the structured-storage format with storages and streams in
// one file) on libgsf, which writes real compound files that other tools read.
//
// libgsf reads and writes whole files only, so an open file is held in memory:
// opening reads every element, writes change the memory copy, and Commit (or
// closing) writes a whole new file through a temporary file renamed over the
// old one. Element names are UTF-16 and compared without regard to case, as
// the format asks; libgsf itself compares them with case.
//
// Results follow the structured-storage result codes (0 success, 1 "false",
// negative failures), because the callers keep and test them as such.
//
// An open file is held with an exclusive lock: a second opener, in this
// process or another, fails with StgShareViolation.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/sysutils.h"

using TStgResult = std::int32_t;
inline constexpr TStgResult StgOk = 0;
inline constexpr TStgResult StgFalse = 1;
inline constexpr TStgResult StgFileNotFound = static_cast<TStgResult>(0x80030002u);
inline constexpr TStgResult StgAccessDenied = static_cast<TStgResult>(0x80030005u);
inline constexpr TStgResult StgInsufficientMemory = static_cast<TStgResult>(0x80030008u);
inline constexpr TStgResult StgWriteFault = static_cast<TStgResult>(0x8003001Du);
inline constexpr TStgResult StgReadFault = static_cast<TStgResult>(0x8003001Eu);
inline constexpr TStgResult StgShareViolation = static_cast<TStgResult>(0x80030020u);
inline constexpr TStgResult StgInvalidHeader = static_cast<TStgResult>(0x800300FBu);
inline constexpr TStgResult StgInvalidName = static_cast<TStgResult>(0x800300FCu);
inline constexpr TStgResult StgDocFileCorrupt = static_cast<TStgResult>(0x80030109u);
inline constexpr TStgResult StgReverted = static_cast<TStgResult>(0x80030102u);

inline bool StgSucceeded(TStgResult r) { return r >= 0; }
// The French text of a result code, for messages and exceptions.
std::string StgResultText(TStgResult r);

// Raised where an operation on a compound file must not fail silently
// (creating a file or a stream); carries the result code.
class EOleSysError : public Exception {
 public:
  EOleSysError(const std::string& message, TStgResult code) : Exception(message), ErrorCode(code) {}
  TStgResult ErrorCode;
};

// Longest element name the format holds, in UTF-16 units.
inline constexpr std::size_t kMaxElementName = 31;
// A name the format can hold: 1 to 31 units, none of "/", "\", ":", "!" nor a
// control character.
bool IsValidElementName(std::u16string_view name);

class TCompoundFile;

// A storage: named streams (bytes) and sub-storages.
class TCompoundStorage {
 public:
  struct TElement {
    std::u16string Name;  // as stored
    bool IsStorage = false;
  };

  TCompoundStorage(const TCompoundStorage&) = delete;
  TCompoundStorage& operator=(const TCompoundStorage&) = delete;

  // Every element, ordered by name without regard to case.
  std::vector<TElement> Elements() const;
  bool HasStream(std::u16string_view name) const;
  bool HasStorage(std::u16string_view name) const;

  // The existing sub-storage of that name, or none (result StgFileNotFound,
  // also when the name is a stream).
  TCompoundStorage* OpenStorage(std::u16string_view name, TStgResult& result);
  // A new, empty sub-storage replacing any element of that name.
  TCompoundStorage* CreateStorage(std::u16string_view name, TStgResult& result);
  // The stream's bytes; StgFileNotFound when there is no such stream.
  TStgResult ReadStream(std::u16string_view name, std::string& bytes) const;
  // Creates the stream with these bytes, replacing any element of that name.
  TStgResult WriteStream(std::u16string_view name, std::string bytes);
  TStgResult DestroyElement(std::u16string_view name);

 private:
  friend class TCompoundFile;
  explicit TCompoundStorage(TCompoundFile* file) : file_(file) {}
  struct TNode {
    std::u16string name;
    bool isStorage = false;
    std::string bytes;
    std::unique_ptr<TCompoundStorage> storage;
  };
  const TNode* Find(std::u16string_view name) const;
  void MarkModified();

  TCompoundFile* file_;
  std::map<std::u16string, TNode> nodes_;  // key: the name folded to upper case
};

class TCompoundFile {
 public:
  TCompoundFile();
  // Closes the file, writing what changed; a failure then is lost (call
  // Close first to see it).
  ~TCompoundFile();
  TCompoundFile(const TCompoundFile&) = delete;
  TCompoundFile& operator=(const TCompoundFile&) = delete;

  // True when the file exists and begins with the compound-file signature.
  static TStgResult IsCompoundFile(const std::string& path);

  // Opens an existing compound file (reading it whole) and locks it.
  TStgResult Open(const std::string& path);
  // Creates a new, empty compound file (written at once), replacing any file
  // of that name, and locks it. The folder must exist.
  TStgResult Create(const std::string& path);
  // Writes the whole file when something changed since the last write.
  TStgResult Commit();
  // Commit, then releases the file and its lock; the object is closed even
  // when the final write failed.
  TStgResult Close();

  bool IsOpen() const { return root_ != nullptr; }
  bool Modified() const { return modified_; }
  const std::string& FileName() const { return path_; }
  // The root storage; only while open.
  TCompoundStorage& Root() { return *root_; }

 private:
  friend class TCompoundStorage;
  TStgResult Lock();
  void Unlock();
  TStgResult WriteWhole();

  std::string path_;
  std::unique_ptr<TCompoundStorage> root_;
  bool modified_ = false;
  int lockFd_ = -1;
};

// A compound file read in place, a slice at a time, for large files whose
// streams are copied elsewhere (inflated into files): neither the file nor a
// whole stream is ever held in memory. Opening reads the header and the
// directory only. The reader holds a shared lock, so it fails (as Open does)
// while a TCompoundFile holds the file, and several readers may read the same
// file side by side; one reader belongs to one thread at a time.
class TCompoundReader {
 public:
  TCompoundReader();
  ~TCompoundReader();
  TCompoundReader(const TCompoundReader&) = delete;
  TCompoundReader& operator=(const TCompoundReader&) = delete;

  // StgOk, or the result Open of TCompoundFile gives for the same file.
  TStgResult Open(const std::string& path);
  void Close();
  bool IsOpen() const;

  // Hands the bytes of the stream `name` of the storage `storage` ('' for
  // the root) to `sink`, in slices of at most `slice` bytes that stay valid
  // during the call only; names are compared without regard to case.
  // StgFileNotFound when there is no such stream, StgReadFault when the file
  // ends before the stream does, StgFalse when the sink answered false.
  TStgResult ReadStream(std::u16string_view storage, std::u16string_view name,
                        const std::function<bool(const char* data, std::size_t size)>& sink,
                        std::size_t slice = std::size_t{1} << 18);
  // True when the storage ('' for the root) holds a stream of that name.
  bool HasStream(std::u16string_view storage, std::u16string_view name);

 private:
  struct TState;
  std::unique_ptr<TState> state_;
};
