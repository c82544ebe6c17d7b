#pragma once
// The one way the system compresses what it stores: zlib streams (RFC 1950)
// made at level 9, so every stored compressed item begins with 78 DA and
// carries nothing else (no length prefix, no header of our own).
//
// The stream operations raise on corrupt data; the text, byte-array and file
// operations never raise but set `Failed`, which the caller tests before using
// the result.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "project/containers/var_array.h"

class ECompressionError : public Exception {
  using Exception::Exception;
};
class EDecompressionError : public Exception {
  using Exception::Exception;
};

// Receives the number of uncompressed bytes processed so far; the form side
// hands a routine that moves its progress bar.
using TProgressReport = std::function<void(std::int64_t position)>;

// The most that one inflated stream may produce unless its reader states
// another limit: far above any settings store, topic, restore point or file
// the system writes, far below what a small crafted stream could claim.
inline constexpr std::int64_t kInflateLimit = std::int64_t{256} << 20;

class Tzstream {
 public:
  Tzstream();
  Tzstream(const Tzstream&) = delete;
  Tzstream& operator=(const Tzstream&) = delete;

  // zlib level of every stream made here (9); never changed.
  const std::uint8_t Level;
  // Cleared when a catching operation starts, set when it failed.
  bool Failed = false;
  // The most that one inflate may produce; a stream that would produce more
  // is treated as damaged (EDecompressionError, or Failed).
  std::int64_t OutputLimit = kInflateLimit;

  // Later operations report progress to it; an empty routine reports nothing.
  void SetProgressBar(TProgressReport report) { progress_ = std::move(report); }

  // The whole source, from its position 0, deflated and written at the
  // target's position. Raises ECompressionError.
  void CompressStream(TMemoryStream& source, TStream& target);
  // The zlib stream at the source's position inflated and written at the
  // target's position, 4096 bytes a block. Raises EDecompressionError on
  // corrupt or incomplete data, or output past OutputLimit (what was inflated
  // before stays written, never more than the limit).
  void DecompressStream(TMemoryStream& source, TStream& target);

  // The text's lines joined again with CR LF after every line (so the text
  // gains a final CR LF), deflated and written at the target's position; an
  // empty text writes nothing.
  void CompressText(std::string_view text, TMemoryStream& target);
  // The array's bytes replaced by their deflated or inflated form.
  void CompressBytes(TByteVArray& bytes);
  void DecompressBytes(TByteVArray& bytes);
  // The source file inflated into the target (created or truncated), 4096
  // bytes a block; a corrupt source leaves a partial target.
  void DecompressFile(const std::string& sourceName, const std::string& targetName);

 private:
  void Report(std::int64_t position) {
    if (progress_) progress_(position);
  }
  TProgressReport progress_;
};

// Inflates at most `inputLimit` bytes of `data` holding a zlib stream and
// appends what it produces, at most `outputLimit` bytes, to `out`. The
// two-byte header is checked but the trailing checksum is not, so a stream
// whose trailer was lost still reads. Answers false, with `out` as it was, for
// a bad header, corrupt or incomplete deflate data, or output beyond the limit.
bool InflateZlibBounded(const std::uint8_t* data, std::size_t inputLimit, std::size_t outputLimit, std::string& out);
