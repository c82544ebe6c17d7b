#pragma once
// The one writer of files that the system replaces whole, and the read and
// write loops that every file transfer stands on.
//
// TAtomicFile writes to a temporary file beside the target (".<name>.tmp-XXXXXX")
// and renames it over the target only when every byte was written, so a crash
// or a full disk never leaves half a file: the old file stays as it was and
// the temporary file is removed. The process umask is never changed: the
// temporary file is created as a plain open creates a file (0666 less the
// umask), and takes the replaced file's permission bits when asked.
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Reads until `size` bytes came, the file ended or an error occurred,
// retrying a call that a signal interrupted; `done` gets the bytes read.
// With `at` >= 0 it reads from that offset and leaves the file position alone.
// False on an error.
bool ReadFully(int fd, void* data, std::size_t size, std::size_t& done, std::int64_t at = -1);
// Writes the `size` bytes, retrying a call that a signal interrupted; `done`
// gets the bytes written (fewer only on an error). `at` as for ReadFully.
// False on an error (a full disk among others).
bool WriteFully(int fd, const void* data, std::size_t size, std::size_t& done, std::int64_t at = -1);

// The files flushed to the disk before their rename, in this process so far:
// what a run that should flush once, not per file, is checked by.
std::uint64_t AtomicFileSyncCount();

struct TAtomicFileOptions {
  // An existing target's permission bits go to the new file; otherwise the
  // file gets those of a newly created one.
  bool KeepTargetMode = true;
  // The bytes reach the disk before the rename.
  bool Sync = true;
  // Without Sync: the disk starts writing the bytes at the commit, without
  // waiting, so that a later sync of many files finds little left to write.
  bool StartWriting = false;
};

class TAtomicFile {
 public:
  TAtomicFile() = default;
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;
  ~TAtomicFile();  // an uncommitted temporary file is removed

  // Creates the temporary file beside `target` (a symbolic link is written
  // through: the file it names is replaced and the link stays). False when it
  // cannot be made; an open one is discarded first.
  bool Open(const std::filesystem::path& target, TAtomicFileOptions options = {});
  bool IsOpen() const { return fd_ >= 0; }
  // Appends the bytes; false on an error, after which Commit fails.
  bool Write(std::string_view bytes);
  // Gives the file these permission bits instead (a copy takes its source's).
  void SetMode(mode_t mode);
  // Sets the permission bits, flushes when asked, closes the file and renames
  // it over the target. False on any failure, with the temporary file removed
  // and the target untouched.
  bool Commit();
  // Closes and removes the temporary file; the target is untouched.
  void Discard();

 private:
  int fd_ = -1;
  bool failed_ = false;
  bool explicitMode_ = false;
  mode_t mode_ = 0;
  TAtomicFileOptions options_;
  std::filesystem::path target_;
  std::string temp_;
};
