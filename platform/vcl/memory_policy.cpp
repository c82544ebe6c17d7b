#include "platform/vcl/memory_policy.h"

#include <malloc.h>

namespace {
// Blocks below this come from the heap and go back to it when freed; larger
// ones are mapped on their own and returned at once (the library's upper
// bound for its own choice).
constexpr int kMapThreshold = 32 << 20;
// The free top of the heap is given back to the system only beyond this.
constexpr int kTrimThreshold = 128 << 20;
}  // namespace

void KeepFreedMemoryForReuse() {
  mallopt(M_MMAP_THRESHOLD, kMapThreshold);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}
