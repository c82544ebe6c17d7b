// Any bytes as an old LH5-compressed backup (the 4-byte size, then the -lh5-
// stream): decoding never crashes, hangs or writes past the size it accepts,
// and a refused input leaves no output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "project/containers/lh5_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string out;
  constexpr std::int64_t kLimit = std::int64_t{8} << 20;
  const bool decoded = LH5DecodeBytes(file, out, kLimit);
  if (static_cast<std::int64_t>(out.size()) > kLimit) std::abort();
  if (!decoded && !out.empty()) std::abort();
  if (decoded && size >= 4) {
    const std::uint32_t announced = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                                    (static_cast<std::uint32_t>(data[2]) << 16) |
                                    (static_cast<std::uint32_t>(data[3]) << 24);
    if (out.size() != announced) std::abort();
  }
  return 0;
}
