#pragma once
// Checksums of the toolbox.
#include <cstdint>
#include <string>

// CRC-16 with the reflected polynomial 0xA001 over `length` bytes, from the
// running value `start` (started at 0 it is the ARC CRC-16: "123456789" gives
// 0xBB3D). Bitwise, without a table. A length under 1 gives 0.
std::uint16_t Crc16Update(std::uint16_t start, const void* bytes, int length);

// One step of the standard CRC-32 (reflected polynomial 0xEDB88320) from a
// running value; Crc32Finish inverts all bits. Started from all ones and
// finished, a text's steps give its CRC-32 ("123456789" gives 0xCBF43926).
std::uint32_t Crc32Step(std::uint8_t byte, std::uint32_t running);
std::uint32_t Crc32Finish(std::uint32_t running);

// The standard CRC-32 of a file's bytes (an empty file gives 0); 0 when the
// file does not exist or cannot be read. Read in large blocks through zlib.
std::uint32_t FileCrc32(const std::string& fileName);
