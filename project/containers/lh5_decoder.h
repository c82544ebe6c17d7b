#pragma once
// The reader of old numbered backups compressed with the -lh5- method (LZ77
// over an 8 KB sliding dictionary with static Huffman codes per block). Such a
// file is the uncompressed size as 32-bit little-endian followed by the bit
// stream, most significant bit first, with no archive header around it. There
// is no encoder: the system only reads these files.
//
// The input is untrusted: every count is checked against its alphabet, code
// lengths stay at most 16 bits, a code table must fill its code space exactly,
// and the size a file announces is refused when it exceeds what its bytes can
// plausibly hold or the free space of the target's disk.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The most bytes one byte of an -lh5- stream is taken to stand for: far above
// what the system's topic stores and project files reach (they compress a few
// dozen times), far below what a crafted header could announce.
inline constexpr std::int64_t kLh5MaxExpansion = 4096;
// What a very small file may announce whatever its size.
inline constexpr std::int64_t kLh5MinAllowance = 1 << 20;

// The progress of a decoding: the total once, then the bytes written so far.
struct TLh5Progress {
  std::function<void(std::int64_t total)> Start;
  std::function<void(std::int64_t position)> Step;
};

// Decodes one -lh5- stream, a chunk at a time. The source is pulled through
// `read` (answering how many bytes it put in the buffer, 0 at its end); once
// `sourceBytes` bytes were taken, or the source ended, zero bits follow, as the
// method's reader supplies them.
class TLh5Decoder {
 public:
  using TReader = std::function<std::size_t(std::uint8_t* buffer, std::size_t size)>;
  TLh5Decoder(TReader read, std::int64_t sourceBytes);
  ~TLh5Decoder();
  TLh5Decoder(const TLh5Decoder&) = delete;
  TLh5Decoder& operator=(const TLh5Decoder&) = delete;

  // The next `count` bytes (1 to 8192); each call but the last asks for 8192.
  // Nullptr on a corrupt stream, after which the decoder gives nothing more.
  // The bytes stay valid until the next call.
  const std::uint8_t* Next(int count);

 private:
  struct TState;
  std::unique_ptr<TState> s_;
};

// Decodes a whole file held in memory (the 4-byte size, then the stream) into
// `out`; false, with `out` emptied, when the file is shorter than its header,
// announces more than `limit` bytes or holds a corrupt stream.
bool LH5DecodeBytes(std::string_view file, std::string& out, std::int64_t limit);

// Decodes the source file into the target file (created or truncated), in
// chunks of up to 8192 bytes, reporting the progress when asked. False when
// the source cannot be read or is shorter than its header, when the target
// cannot be written, when the announced size is more than the source can hold
// (kLh5MaxExpansion per byte, at least kLh5MinAllowance) or than the target's
// disk has free, and on a corrupt stream; a partial target then remains.
bool LH5DecodeFile(const std::string& sourceName, const std::string& targetName,
                   const TLh5Progress* progress = nullptr);
