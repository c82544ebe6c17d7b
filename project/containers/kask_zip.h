#pragma once
// TkaskZIP: the one doorway to zip archives (the project's data file ".dat",
// project archives, the topic history). Every transfer goes through memory;
// entry names always use "/" between folders (a name given with "\" is
// stored with "/"), so an archive reads the same everywhere.
//
// Every operation but Open and Close does nothing while no archive is open.
// Changes reach the file at Save, or when the archive is closed.
#include <memory>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/zip/zip_archive.h"

class TkaskZIP {
 public:
  TkaskZIP() = default;
  // Close; a failure to write pending changes is lost here (Save first).
  ~TkaskZIP();
  TkaskZIP(const TkaskZIP&) = delete;
  TkaskZIP& operator=(const TkaskZIP&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }
  // Closes any open archive, then opens the file (a missing file gives a new
  // empty archive); true. EZipError for a file that is not a zip archive.
  bool Open(const std::string& fileName);
  // Writes pending changes and closes (EZipError when they cannot be written;
  // the archive is closed in any case).
  void Close();
  // Writes pending changes to the file (EZipError when they cannot be written).
  void Save();

  // The stream's whole content, from its start, as the entry (replacing one of
  // that name); nothing for a missing stream.
  void AddStream(const std::string& entryName, TMemoryStream* stream);
  // The disk file's bytes as the entry, when the file exists.
  void AddFile(const std::string& fileName, const std::string& entryName);
  // The list's lines, each followed by CR LF, as the entry.
  void AddStrings(const std::string& entryName, const TStringList& list);
  // The entry's bytes written at the stream's position; a missing entry
  // leaves the stream unchanged. So does an entry whose data is damaged, or
  // inflates past the archive's entry limit: it reads as missing, its name
  // goes to DamagedEntry and a log line says so, so that a damaged entry
  // never stops the program that reads it.
  void ExtractToStream(const std::string& entryName, TMemoryStream& stream);
  // The list cleared and loaded from the entry (empty for a missing entry).
  void ExtractToStrings(const std::string& entryName, TStringList& list);
  // The entry saved as the disk file, only when it has at least one byte.
  void ExtractToFile(const std::string& entryName, const std::string& fileName);
  // Deletes every entry matching the mask ("\" read as "/", "*" crossing
  // folders, case counts).
  void DeleteFiles(const std::string& mask);
  // Adds to the list (without clearing it) every entry name matching the
  // pattern, in archive order ("\" read as "/", case counts); the list's count.
  int FindFiles(const std::string& pattern, TStringList& list);
  // Every entry of `source` under folder + "/" (sub-folders too) copied under
  // the same name; a damaged entry is left out (and named in the source's
  // DamagedEntry).
  void CopyFolder(TkaskZIP& source, const std::string& folderName);

  TZipArchive* Archive() { return zip_.get(); }
  // The last entry that could not be read since the archive was opened;
  // empty when every entry read was whole.
  const std::string& DamagedEntry() const { return damagedEntry_; }

 private:
  // The entry's bytes; false for a missing or a damaged entry.
  bool ReadEntry(const std::string& entryName, std::string& bytes);

  std::unique_ptr<TZipArchive> zip_;
  std::string damagedEntry_;
};
