// Any bytes as a compiled-script cache file (".bin"): checking its header
// against a source never crashes or reads past the file, and a cache that
// passes gives a program that lies inside the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "script/engine/script_facade.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  // The registry of a program that runs scripts: a cache made by the system
  // (the seeds) carries its fingerprint.
  static const std::string source = (InitScriptEngine(), "program P; begin end.");
  std::string_view program;
  if (CheckScriptCache(file, source, program) &&
      (program.data() < file.data() || program.data() + program.size() > file.data() + file.size()))
    __builtin_trap();
  // A header written for the source (with the input as its program) passes,
  // and gives that program back: the fuzzer cannot guess the fingerprint.
  const std::string made = BuildScriptCache(source, file);
  if (!CheckScriptCache(made, source, program) || program != file) __builtin_trap();
  return 0;
}
