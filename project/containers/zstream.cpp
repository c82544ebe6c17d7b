#include "project/containers/zstream.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "services/text/encoding.h"

namespace {
constexpr std::size_t kBlock = 4096;
// A stream that inflates past its limit reads as damaged data.
EDecompressionError TooLong() { return EDecompressionError("Données décompressées trop longues"_a); }

// Owns a deflate or inflate state so that every exit path releases it.
struct ZDeflate {
  z_stream z{};
  bool live = false;
  explicit ZDeflate(int level) {
    if (deflateInit(&z, level) != Z_OK) throw ECompressionError("Erreur de compression"_a);
    live = true;
  }
  ~ZDeflate() {
    if (live) deflateEnd(&z);
  }
};
struct ZInflate {
  z_stream z{};
  bool live = false;
  explicit ZInflate(int windowBits) {
    if (inflateInit2(&z, windowBits) != Z_OK) throw EDecompressionError("Erreur de décompression"_a);
    live = true;
  }
  ~ZInflate() {
    if (live) inflateEnd(&z);
  }
};

// A zlib header: deflate method, window up to 32 KB, check bits, no preset dictionary.
bool ValidZlibHeader(std::uint8_t cmf, std::uint8_t flg) {
  return (cmf & 0x0F) == 8 && (cmf >> 4) <= 7 && ((cmf << 8) | flg) % 31 == 0 && (flg & 0x20) == 0;
}
}  // namespace

Tzstream::Tzstream() : Level(Z_BEST_COMPRESSION) {}

void Tzstream::CompressStream(TMemoryStream& source, TStream& target) {
  ZDeflate d(Level);
  const std::string& in = source.Bytes();
  d.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  d.z.avail_in = 0;
  std::size_t left = in.size();
  unsigned char out[kBlock];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    // zlib counts in 32-bit units: a large source is fed in slices.
    if (d.z.avail_in == 0 && left > 0) {
      const uInt slice = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
      d.z.avail_in = slice;
      left -= slice;
    }
    d.z.next_out = out;
    d.z.avail_out = sizeof out;
    rc = deflate(&d.z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) throw ECompressionError("Erreur de compression"_a);
    const std::size_t produced = sizeof out - d.z.avail_out;
    if (produced > 0) target.WriteBuffer(out, static_cast<std::int64_t>(produced));
    Report(static_cast<std::int64_t>(in.size() - left - d.z.avail_in));
  }
  source.SetPosition(static_cast<std::int64_t>(in.size()));
}

void Tzstream::DecompressStream(TMemoryStream& source, TStream& target) {
  ZInflate f(MAX_WBITS);
  const std::string& in = source.Bytes();
  std::int64_t pos = source.Position();
  if (pos < 0 || pos > static_cast<std::int64_t>(in.size())) pos = static_cast<std::int64_t>(in.size());
  std::size_t left = in.size() - static_cast<std::size_t>(pos);
  f.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()) + pos);
  unsigned char out[kBlock];
  std::int64_t produced = 0;
  for (;;) {
    if (f.z.avail_in == 0 && left > 0) {
      const uInt slice = left > (1u << 30) ? (1u << 30) : static_cast<uInt>(left);
      f.z.avail_in = slice;
      left -= slice;
    }
    f.z.next_out = out;
    f.z.avail_out = sizeof out;
    const int rc = inflate(&f.z, Z_NO_FLUSH);
    const std::size_t got = sizeof out - f.z.avail_out;
    if (got > 0) {
      if (produced + static_cast<std::int64_t>(got) > OutputLimit) throw TooLong();
      target.WriteBuffer(out, static_cast<std::int64_t>(got));
      produced += static_cast<std::int64_t>(got);
      Report(produced);
    }
    if (rc == Z_STREAM_END) break;
    if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) throw EDecompressionError("Erreur de décompression"_a);
    if (rc == Z_MEM_ERROR) throw EDecompressionError("Mémoire insuffisante"_a);
    // No progress and nothing more to read: the stream was cut short.
    if (rc == Z_BUF_ERROR && f.z.avail_in == 0 && left == 0) throw EDecompressionError("Données compressées incomplètes"_a);
  }
  source.SetPosition(static_cast<std::int64_t>(in.size() - left - f.z.avail_in));
}

void Tzstream::CompressText(std::string_view text, TMemoryStream& target) {
  Failed = false;
  if (text.empty()) return;
  try {
    TStringList lines;
    lines.SetText(text);
    TMemoryStream source(lines.Text());
    CompressStream(source, target);
  } catch (...) {
    Failed = true;
  }
}

void Tzstream::CompressBytes(TByteVArray& bytes) {
  Failed = false;
  try {
    TMemoryStream source(bytes.AsString());
    TMemoryStream packed;
    CompressStream(source, packed);
    packed.SetPosition(0);
    bytes.LoadFromStream(packed);
  } catch (...) {
    Failed = true;
  }
}

void Tzstream::DecompressBytes(TByteVArray& bytes) {
  Failed = false;
  try {
    TMemoryStream source(bytes.AsString());
    TMemoryStream plain;
    DecompressStream(source, plain);
    plain.SetPosition(0);
    bytes.LoadFromStream(plain);
  } catch (...) {
    Failed = true;
  }
}

void Tzstream::DecompressFile(const std::string& sourceName, const std::string& targetName) {
  Failed = false;
  try {
    std::unique_ptr<TFileStream> source = std::make_unique<TFileStream>(sourceName, fmOpenRead | fmShareDenyWrite);
    std::unique_ptr<TFileStream> target = std::make_unique<TFileStream>(targetName, fmCreate);
    ZInflate f(MAX_WBITS);
    unsigned char in[kBlock];
    unsigned char out[kBlock];
    std::int64_t produced = 0;
    bool sourceDone = false;
    for (;;) {
      if (f.z.avail_in == 0 && !sourceDone) {
        const std::int64_t n = source->Read(in, sizeof in);
        if (n <= 0) sourceDone = true;
        f.z.next_in = in;
        f.z.avail_in = n > 0 ? static_cast<uInt>(n) : 0;
      }
      f.z.next_out = out;
      f.z.avail_out = sizeof out;
      const int rc = inflate(&f.z, Z_NO_FLUSH);
      const std::size_t got = sizeof out - f.z.avail_out;
      if (got > 0) {
        if (produced + static_cast<std::int64_t>(got) > OutputLimit) throw TooLong();
        target->WriteBuffer(out, static_cast<std::int64_t>(got));
        produced += static_cast<std::int64_t>(got);
        Report(produced);
      }
      if (rc == Z_STREAM_END) break;
      if (rc != Z_OK && rc != Z_BUF_ERROR) throw EDecompressionError("Erreur de décompression"_a);
      if (rc == Z_BUF_ERROR && f.z.avail_in == 0 && sourceDone) throw EDecompressionError("Données compressées incomplètes"_a);
    }
  } catch (...) {
    Failed = true;
  }
}

namespace {
// One raw inflater per thread, reset for each stream: reading many small
// streams (a project's topics) then allocates no state or window per stream.
z_stream& ThreadRawInflater() {
  thread_local std::unique_ptr<ZInflate> inflater;
  if (inflater == nullptr) {
    inflater = std::make_unique<ZInflate>(-MAX_WBITS);
  } else if (inflateReset(&inflater->z) != Z_OK) {
    throw EDecompressionError("Erreur de décompression"_a);
  }
  return inflater->z;
}

// The output room of each thread, kept between streams so that it is neither
// allocated nor cleared again; a room grown past this is given back after use.
constexpr std::size_t kKeptRoom = 1u << 20;
}  // namespace

namespace {
// One whole-buffer decompressor per thread (libdeflate), kept between
// streams: it holds no window and needs no reset.
libdeflate_decompressor* ThreadDecompressor() {
  struct Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
  };
  thread_local std::unique_ptr<libdeflate_decompressor, Free> decompressor(libdeflate_alloc_decompressor());
  return decompressor.get();
}

// The room a stream's output is first given: its limit when that is small (a
// store chunk), else a few times its input, grown as needed.
std::size_t FirstRoom(std::size_t inputLimit, std::size_t outputLimit) {
  return std::min(outputLimit, std::max<std::size_t>(4 * inputLimit, 4096));
}

// The streaming inflater's answer, which settles every stream the whole-buffer
// decoder calls damaged: the two agree on sound data, and this one has always
// been the judge of what is not.
bool InflateStreaming(const std::uint8_t* data, std::size_t inputLimit, std::size_t outputLimit, std::string& out,
                      std::string& scratch) {
  bool done = false;
  try {
    // Raw inflate past the header: the deflate data ends the stream by itself
    // and the Adler-32 trailer is never looked at.
    z_stream& z = ThreadRawInflater();
    z.next_in = const_cast<Bytef*>(data + 2);
    z.avail_in = static_cast<uInt>(inputLimit - 2);
    // The room grows with the output, up to one byte beyond the limit, which
    // tells an over-long stream from one that ends exactly at it.
    const std::size_t most = outputLimit + 1;
    std::size_t room = std::min(most, FirstRoom(inputLimit, outputLimit));
    std::size_t produced = 0;
    if (scratch.size() < room) scratch.resize(room);
    for (;;) {
      z.next_out = reinterpret_cast<Bytef*>(scratch.data() + produced);
      z.avail_out = static_cast<uInt>(room - produced);
      // Z_FINISH: a stream that ends within the room is never copied into
      // the inflater's window (nothing follows it); one that does not fit
      // goes on in the next, larger room as with any flush.
      const int rc = inflate(&z, Z_FINISH);
      produced = room - z.avail_out;
      if (produced > outputLimit) break;
      if (rc == Z_STREAM_END) {
        out.append(scratch.data(), produced);
        done = true;
        break;
      }
      if (rc != Z_OK && rc != Z_BUF_ERROR) break;
      if (z.avail_out != 0) break;  // the input ended before the stream did
      if (room == most) break;
      room = std::min(most, room * 2);
      if (scratch.size() < room) scratch.resize(room);
    }
  } catch (const std::bad_alloc&) {
    // Reported by the false answer below, the output as it was.
  } catch (const EDecompressionError&) {
    // The same.
  }
  return done;
}
}  // namespace

bool InflateZlibBounded(const std::uint8_t* data, std::size_t inputLimit, std::size_t outputLimit, std::string& out) {
  if (data == nullptr || inputLimit < 2 || !ValidZlibHeader(data[0], data[1])) return false;
  if (inputLimit > (1u << 30) || outputLimit > (1u << 30)) return false;
  thread_local std::string scratch;
  bool done = false;
  bool damaged = false;
  try {
    // The whole stream decoded at once into a room of its limit (or, for a
    // large limit, a room grown until it fits): about twice as fast as the
    // streaming inflater, and no window is kept.
    libdeflate_decompressor* d = ThreadDecompressor();
    if (d == nullptr) throw std::bad_alloc();
    std::size_t room = FirstRoom(inputLimit, outputLimit);
    for (;;) {
      if (scratch.size() < room) scratch.resize(room);
      std::size_t used = 0, produced = 0;
      const libdeflate_result r = libdeflate_deflate_decompress_ex(d, data + 2, inputLimit - 2, scratch.data(), room,
                                                                   &used, &produced);
      if (r == LIBDEFLATE_SUCCESS) {
        out.append(scratch.data(), produced);
        done = true;
        break;
      }
      if (r != LIBDEFLATE_INSUFFICIENT_SPACE) {
        damaged = true;
        break;
      }
      if (room == outputLimit) break;  // longer than the limit
      room = std::min(outputLimit, room * 4);
    }
  } catch (const std::bad_alloc&) {
    damaged = true;
  }
  if (damaged) done = InflateStreaming(data, inputLimit, outputLimit, out, scratch);
  if (scratch.size() > kKeptRoom) std::string().swap(scratch);
  return done;
}
