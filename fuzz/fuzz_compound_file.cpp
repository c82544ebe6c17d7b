// Any bytes as a compound file (".rvr", ".rst", ".avr"): opening it, listing
// and reading every item never crash or hang; a damaged stream is reported.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/storage/compound_file.h"
#include "project/containers/kask_storage.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzScratchFolder("compound") + "store.rvr";
  WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
  TCompoundFile file;
  if (file.Open(path) != StgOk) return 0;
  for (const auto& e : file.Root().Elements()) {
    std::string bytes;
    if (!e.IsStorage) {
      file.Root().ReadStream(e.Name, bytes);
      continue;
    }
    TStgResult r;
    if (TCompoundStorage* sub = file.Root().OpenStorage(e.Name, r))
      for (const auto& inner : sub->Elements()) sub->ReadStream(inner.Name, bytes);
  }
  file.Close();
  TkaskStorage storage(path);
  // The bound is checked as in the program, at a lower height: a mutated bomb
  // (the kept settings store) stops after 1 MiB instead of 16, and the fuzzer
  // keeps its pace.
  storage.SetInflateLimit(std::int64_t{1} << 20);
  try {
    storage.ReadText("ini");
  } catch (const Exception&) {
    // A refused input is a right answer; only crashes count.
  }
  return 0;
}
