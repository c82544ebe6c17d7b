#pragma once
// TkaskStorage: named items of bytes kept zlib-compressed as the streams of a
// compound file: the project's settings store (".rvr"), restore points (".rst")
// and project archives (".avr").
//
// An item is named by a stream name alone (a stream of the root storage) or by
// a sub-storage name, a backslash and a stream name; only one level of
// sub-storage exists. Names ignore case. A stream holds the zlib form of the
// item's bytes and nothing else.
//
// The compound file is held in memory while open (see platform/storage): the
// file on disk is rewritten whole, through a temporary file, by Commit and when
// the storage is closed or switched to another file.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/storage/compound_file.h"
#include "platform/vcl/classes.h"
#include "project/containers/zstream.h"

// The most that an item read as text (settings, comments, link lists) may
// inflate to: far above any text the system keeps there, far below what a
// small crafted stream could claim.
inline constexpr std::int64_t kTextItemLimit = std::int64_t{16} << 20;

class TkaskStorage {
 public:
  // With a name: the full path of it is opened when the file exists, else
  // created (EOleSysError when it cannot be created).
  explicit TkaskStorage(const std::string& fileName = "");
  // Releases the file, writing what changed; it does not report a failure
  // (call Commit first for that).
  ~TkaskStorage();
  TkaskStorage(const TkaskStorage&) = delete;
  TkaskStorage& operator=(const TkaskStorage&) = delete;

  // Result code of the last storage call; 0 = success, 1 = "not a compound file".
  TStgResult LastResult = StgOk;
  bool IsOpen() const { return file_.IsOpen(); }
  // Full path of the compound file, '' when none.
  const std::string& FileName() const { return fileName_; }

  // When the name differs (exact comparison) from FileName: releases the open
  // file, takes the new name and opens or creates that file. FileName becomes
  // '' when opening fails; creating failures raise EOleSysError. '' closes.
  void SetFileName(const std::string& fileName);
  // Tests that the file is a compound file, then opens it; IsOpen and
  // LastResult tell the outcome (StgFalse for a file of another kind).
  void OpenFile(const std::string& fileName);
  // Creates the folders of the path when missing, then a new compound file;
  // raises EOleSysError when that fails.
  void CreateFile(const std::string& fileName);
  // Writes the file when something changed; false (and LastResult) on failure.
  bool Commit();

  // For a name with a backslash: the sub-storage named by the part in front,
  // opened or else created, and kept open until another sub-storage is asked
  // for; `name` keeps only the stream part. None when the name has no
  // backslash or the sub-storage cannot be had.
  TCompoundStorage* OpenSubStorage(std::string& name);
  // True when the storage (the root when none) holds a stream of that name.
  bool StreamExists(TCompoundStorage* storage, const std::string& name);

  // Compresses the whole memory stream and writes it as a new stream,
  // replacing one of the same name; true when written. Raises EOleSysError
  // when the stream cannot be created (a bad name, or a sub-storage that
  // cannot be had); false when no file is open.
  bool WriteStream(const std::string& name, TMemoryStream& source);
  // Inflates the stream into the target at its position, then rewinds the
  // target; false when the stream is absent or no file is open. Raises
  // EDecompressionError for a damaged stream.
  bool ReadStream(const std::string& name, TStream& target);
  // ReadStream, then the bytes saved as that file.
  bool ReadToFile(const std::string& name, const std::string& fileName);
  // The file's bytes written as the stream; false when no file is open or the
  // disk file does not exist.
  bool WriteFromFile(const std::string& name, const std::string& fileName);
  // A stream's stored bytes as they are (a zlib stream the caller made, or
  // reads and inflates itself); false when no file is open or, for reading,
  // the stream is absent. Writing raises as WriteStream does.
  bool WritePackedStream(const std::string& name, std::string packed);
  bool ReadPackedStream(const std::string& name, std::string& packed);
  // The most one stream may inflate to (kInflateLimit unless set); a stream
  // that would give more reads as damaged.
  void SetInflateLimit(std::int64_t limit) { compressor_.OutputLimit = limit; }
  // The stream as lines, each followed by CR LF; '' when absent. Raises
  // EDecompressionError for a damaged stream, and for one that inflates past
  // kTextItemLimit (never more is inflated).
  std::string ReadText(const std::string& name);
  // The text's lines each followed by CR LF, written as the stream.
  bool WriteText(const std::string& name, const std::string& text);

 private:
  TCompoundStorage* Target(std::string& name, bool forWriting);
  void ReleaseFile();

  TCompoundFile file_;
  std::string fileName_;
  TCompoundStorage* subStorage_ = nullptr;  // cached, owned by file_
  std::string subStorageName_;
  Tzstream compressor_;
};

// A point or archive read in place (TCompoundReader): items named as
// TkaskStorage names them, their stored bytes handed out a slice at a time,
// so that a large archive is never held in memory. One reader per thread;
// several may read the same file side by side.
class TkaskReader {
 public:
  // Result code of the last call; StgFalse when the file is not a compound file.
  TStgResult LastResult = StgOk;
  // False when the file cannot be read as a compound file (LastResult).
  bool Open(const std::string& fileName);
  bool IsOpen() const { return reader_.IsOpen(); }
  bool HasItem(const std::string& name);
  // Hands the item's stored (zlib) bytes to `sink` in slices valid during the
  // call; false when it is absent, the file ends early or the sink answered
  // false (LastResult tells which).
  bool ReadPacked(const std::string& name, const std::function<bool(const char*, std::size_t)>& sink);
  // As TkaskStorage::ReadText: the item's lines each followed by CR LF, ''
  // when absent; EDecompressionError for a damaged item or one that inflates
  // past kTextItemLimit.
  std::string ReadText(const std::string& name);

 private:
  TCompoundReader reader_;
  Tzstream compressor_;
};
