#pragma once
// The path layer: every file-system call of the system goes through here.
//
// Paths are Windows-1252 texts with '/' as separator; a folder path that a
// routine joins by concatenation ends with '/'. Stored paths written with '\'
// are read the same. An existing file or folder is found without regard to
// case, so that projects copied from Windows open; names are converted to
// UTF-8 for the system.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/vcl/sysutils.h"

inline constexpr char PathDelim = '/';

// '\' to '/', nothing else.
std::string NormalizeSeparators(std::string_view path);
// The system path of a Windows-1252 path: separators normalised, each existing
// component found without regard to case, the rest kept as given.
std::filesystem::path FsPath(std::string_view path);
// A system path back to Windows-1252 (characters outside the code page become '_').
std::string AnsiPath(const std::filesystem::path& path);

bool FileExists(std::string_view path);       // an existing entry that is not a folder
bool DirectoryExists(std::string_view path);  // an existing folder
bool PathExists(std::string_view path);       // either
bool DeleteFile(std::string_view path);       // True when a file was removed
bool RemoveDir(std::string_view path);        // an empty folder
bool RenameFile(std::string_view from, std::string_view to);  // replaces an existing target file
// True when both paths name the same existing file (symbolic and hard links
// included); False when either is missing.
bool SameFile(std::string_view a, std::string_view b);

// The full path: relative paths taken from the current folder, "." and ".."
// resolved, separators normalised; existing components keep their case on disk.
std::string ExpandFileName(std::string_view path);
std::string GetCurrentDir();
bool SetCurrentDir(std::string_view path);

// Path parts, either separator recognised (a drive "C:" counts as a folder part).
std::string ExtractFilePath(std::string_view path);  // up to and including the last separator
std::string ExtractFileDir(std::string_view path);   // the same without the final separator
std::string ExtractFileName(std::string_view path);
std::string ExtractFileExt(std::string_view path);   // from the last '.' of the name, '.' included
std::string ChangeFileExt(std::string_view path, std::string_view ext);
std::string ExcludeTrailingPathDelimiter(std::string_view path);
std::string IncludeTrailingPathDelimiter(std::string_view path);

// Whole-file bytes. ReadFileBytes raises EFOpenError ("Ne peut ouvrir le fichier %s").
std::string ReadFileBytes(std::string_view path);
// Writes the bytes to a temporary file in the same folder, flushes it and
// renames it over the target (TAtomicFile), so a crash or a full disk never
// leaves half a file; a replaced file keeps its permission bits, a new one gets
// those of a plain open. Raises EFCreateError ("Ne peut créer le fichier %s")
// with the old file intact.
void WriteFileAtomic(std::string_view path, std::string_view bytes);
// A generated output file (a published page): written whole beside the
// target and renamed over it as WriteFileAtomic does, so no reader ever sees
// half a page, but without waiting for the disk at each file; the writer of
// many such files makes them durable together with SyncOutputFiles.
void WriteOutputFile(std::string_view path, std::string_view bytes);
// Makes the files WriteOutputFile wrote since the last call durable, with
// their names: the disk gets all of them before any is waited for, and what
// other programs wrote to the same disk is not waited for. False when one of
// them could not be flushed.
bool SyncOutputFiles();
// Waits until everything written to the file system holding `path` is on
// the disk; false when it cannot be asked.
bool SyncFileSystemOf(std::string_view path);

// An existing file kept open while it grows by writing over its own ending
// (the compile log): each write is one positioned write, with no lookup of
// the path. Not for files that must never be seen half written.
class TGrowingFile {
 public:
  TGrowingFile() = default;
  ~TGrowingFile() { Close(); }
  TGrowingFile(const TGrowingFile&) = delete;
  TGrowingFile& operator=(const TGrowingFile&) = delete;

  // Opens the file for writing; false when it is missing or cannot be opened.
  bool Open(std::string_view path);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // The size of the open file; -1 when closed, unreadable, or when the path
  // names another file now (replaced or removed behind the writer).
  std::int64_t Size();
  // Writes the bytes at `offset` and ends the file after them; false when
  // closed or the write fails.
  bool WriteAt(std::int64_t offset, std::string_view bytes);

 private:
  int fd_ = -1;
  std::int64_t size_ = -1;  // as last read or written
  std::filesystem::path path_;
};

std::int64_t FileSizeOf(std::string_view path);  // -1 when missing
// Last-write time as a local day count; false when the file is missing.
bool FileAge(std::string_view path, TDateTime& out);
bool SetFileAge(std::string_view path, TDateTime when);

// The texts of the platform's file errors.
std::string FileOpenErrorText(std::string_view path);
std::string FileCreateErrorText(std::string_view path);
