// Any bytes as the INI text of a settings store's "ini" stream: reading
// sections and keys through TIniString never crashes or hangs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "project/containers/file_project.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto ini = TIniString::FromText(text);
  ini->IndexOfSection("Options");
  ini->ReadString("Options", "Langue", "");
  // The first line's own words as section and key.
  const std::string first = ini->Lines.Count() > 0 ? ini->Lines[0] : std::string();
  ini->ReadString(first, first, "x");
  return 0;
}
