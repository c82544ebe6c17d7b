#pragma once
// Checksums of the toolbox.
#include <cstdint>

// CRC-16 with the reflected polynomial 0xA001 over `length` bytes, from the
// running value `start` (started at 0 it is the ARC CRC-16: "123456789" gives
// 0xBB3D). Bitwise, without a table. A length under 1 gives 0.
std::uint16_t Crc16Update(std::uint16_t start, const void* bytes, int length);
