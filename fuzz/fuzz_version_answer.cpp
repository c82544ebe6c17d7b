// Any bytes as the version-check answer: reading its four numbers and
// comparing them with the program's never crash or overflow.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/toolbox/program_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int numbers[4] = {};
  ParseVersionNumbers(text, numbers);
  std::string stored = text;
  IsNewProgramVersion(stored, "8.0.0.1");
  stored = "8.0.0.1";
  IsNewProgramVersion(stored, text);
  return 0;
}
