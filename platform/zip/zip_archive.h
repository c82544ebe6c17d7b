#pragma once
// Zip archives on libzip: entries read into and added from memory, replaced by
// name, deleted, and the archive written back whole.
//
// Entry names are Windows-1252 texts with "/" between folders: a name given
// with "\" is stored with "/", and an entry stored by another tool with "\"
// reads with "/". Names are stored in UTF-8 (flagged as such); a stored name
// that is not valid UTF-8 is taken as Windows-1252, as Windows tools write it.
//
// The archive is worked on in memory: opening reads the file whole, and Save
// has libzip build the new archive in memory, which is then written through a
// temporary file renamed over the old one, so a failed save leaves the old
// archive. (libzip working on the file itself seeks and stats for every entry.)
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/vcl/sysutils.h"

class EZipError : public Exception {
  using Exception::Exception;
};

struct zip;
struct zip_source;

class TZipArchive {
 public:
  TZipArchive() = default;
  // Saves pending changes and closes; a failure then is lost (call Close
  // first to see it).
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  // Opens the archive; a missing file gives a new empty archive, written at
  // the first Save that has entries. Raises EZipError for a file that is not
  // a readable zip archive.
  void Open(const std::string& path);
  // Writes pending changes and releases the archive. Raises EZipError when
  // the changes cannot be written; the archive is closed in any case.
  void Close();
  // Releases the archive, dropping pending changes.
  void Discard();
  // Writes pending changes; the archive stays open. Raises EZipError when
  // they cannot be written: the file keeps its old content, and so does the
  // archive held here (pending changes are dropped).
  void Save();

  bool IsOpen() const { return za_ != nullptr || stale_; }
  const std::string& FileName() const { return path_; }
  bool Modified() const { return modified_; }

  // Entries in archive order.
  int Count() const {
    Settle();
    return static_cast<int>(entries_.size());
  }
  const std::string& Name(int i) const {
    Settle();
    return entries_[static_cast<std::size_t>(i)].name;
  }
  // Position of the entry of that name (case counts, "\" read as "/"); -1 when none.
  int IndexOf(std::string_view name) const;
  // The entry's uncompressed bytes. Raises EZipError for damaged data, and
  // for an entry that inflates past EntryLimit (never more is read).
  std::string Read(int i) const;
  // The most one entry may inflate to: far above any file the system keeps
  // in an archive, far below what a small crafted entry could claim.
  std::size_t EntryLimit = std::size_t{256} << 20;
  // Adds the bytes as the entry, replacing an entry of the same name.
  void Add(std::string_view name, std::string bytes);
  void Delete(int i);
  // Deletes every entry for which `match` (name, position) holds, in one
  // pass; the number deleted.
  int DeleteMatching(const std::function<bool(const std::string& name, int i)>& match);

  // "\" to "/".
  static std::string NormalizeName(std::string_view name);

 private:
  struct TEntry {
    std::string name;          // normalised
    std::uint64_t index = 0;   // libzip's index
    const std::string* pending = nullptr;  // bytes added since the last save
  };
  void Load() const;
  void Release();
  // After a save the archive is read again only when it is used again, so
  // that saving and closing read the file once.
  void Settle() const {
    if (stale_) Reopen();
  }
  void Reopen() const;
  [[noreturn]] void Fail(const std::string& what) const;

  // Writes the archive that libzip built in the source to the file.
  void WriteBack();

  mutable zip* za_ = nullptr;
  mutable zip_source* source_ = nullptr;  // our reference to the archive's bytes
  mutable bool stale_ = false;
  std::string path_;
  bool modified_ = false;
  mutable std::vector<TEntry> entries_;
  mutable std::unordered_map<std::string, std::size_t> byName_;  // name -> position in entries_
  // Bytes handed to libzip, which reads them only when the archive is written.
  std::list<std::string> pendingBytes_;
};
