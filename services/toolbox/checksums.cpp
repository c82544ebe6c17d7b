#include "services/toolbox/checksums.h"

std::uint16_t Crc16Update(std::uint16_t start, const void* bytes, int length) {
  if (length < 1 || bytes == nullptr) return 0;
  const auto* p = static_cast<const unsigned char*>(bytes);
  unsigned crc = start;
  for (int i = 0; i < length; ++i) {
    crc ^= p[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
  }
  return static_cast<std::uint16_t>(crc);
}
