/*
 * Computes CRC-16/ARC bit by bit, the standard CRC-32 one byte at a time through a table built on
 * first use, and a file's CRC-32 through zlib in 1 MiB blocks. Crc32Step expects its caller to
 * start from all ones and to end with Crc32Finish; FileCrc32 leaves both steps to zlib.
 */
#include "services/toolbox/checksums.h"

#include <zlib.h>

#include <vector>

#include "platform/vcl/classes.h"
#include "services/files/paths.h"

std::uint16_t Crc16Update(std::uint16_t start, const void* bytes, int length) {
  if (length < 1 || bytes == nullptr) return 0;
  const auto* p = static_cast<const unsigned char*>(bytes);
  unsigned crc = start;
  for (int i = 0; i < length; ++i) {
    crc ^= p[i];
    // Reflected form: the low bit decides whether the value, shifted right, is XORed with 0xA001.
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
  }
  return static_cast<std::uint16_t>(crc);
}

namespace {

// The table of the reflected polynomial 0xEDB88320.
struct TCrc32Table {
  std::uint32_t entries[256];
  TCrc32Table() {
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int bit = 0; bit < 8; ++bit) c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
      entries[i] = c;
    }
  }
};

const TCrc32Table& Crc32Table() {
  // A function-local static, so the table is filled once, on the first step, before any lookup.
  static const TCrc32Table table;
  return table;
}

}  // namespace

std::uint32_t Crc32Step(std::uint8_t byte, std::uint32_t running) {
  return Crc32Table().entries[(byte ^ running) & 255u] ^ (running >> 8);
}

std::uint32_t Crc32Finish(std::uint32_t running) { return ~running; }

std::uint32_t FileCrc32(const std::string& fileName) {
  if (!FileExists(fileName)) return 0;
  try {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    // zlib's crc32 is the same CRC (it starts from and finishes with the
    // inversion itself), several times faster than the byte step.
    std::vector<unsigned char> block(1 << 20);
    uLong crc = crc32(0L, Z_NULL, 0);
    while (true) {
      const std::int64_t n = stream.Read(block.data(), static_cast<std::int64_t>(block.size()));
      // Read returning 0 ends the file; an empty file leaves zlib's initial value, so it gives 0.
      if (n <= 0) break;
      crc = crc32(crc, block.data(), static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
  } catch (const std::exception&) {
    return 0;
  }
}
