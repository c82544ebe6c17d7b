#pragma once
// A small -lh5- encoder for the tests, benchmarks and fuzz seeds of the LH5
// decoder: greedy LZ77 over the 8 KB dictionary and, per block, canonical
// Huffman codes for literals and lengths, positions and code lengths (a code
// used by one symbol alone is written in the method's single-code form).
#include <cstdint>
#include <string>
#include <string_view>

struct TLh5EncodeOptions {
  // Symbols per block (1 to 65535): small values give many blocks.
  int BlockSymbols = 65535;
  // Matches are not searched: every byte is a literal.
  bool LiteralsOnly = false;
  // Longest distance back searched (1 to 8191).
  int Window = 8191;
};

// The -lh5- stream of the bytes, without any header.
std::string Lh5EncodeStream(std::string_view data, const TLh5EncodeOptions& options = {});
// The file form the decoder reads: the size as 32-bit little-endian, then the stream.
std::string Lh5EncodeFile(std::string_view data, const TLh5EncodeOptions& options = {});
// A one-member ".lzh" archive (level-0 header, method -lh5-) holding the
// stream under the name, for an independent reader.
std::string Lh5Archive(std::string_view name, std::string_view original, std::string_view stream);
