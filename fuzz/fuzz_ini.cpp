// Any bytes as an INI text: reading, listing and writing never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "services/ini/ini_file.h"

// Each key of at most 8 sections, 8 keys each, is read as an integer (default 0) and gets a
// sibling key ending in "x", and then its section is erased.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  TIniFile32 ini("");
  ini.SetText(text);
  TStringList sections, keys;
  ini.ReadSections(sections);
  // The names are listed once, before any write or erase, so the loop walks only the sections the
  // input held.
  for (int i = 0; i < sections.Count() && i < 8; ++i) {
    ini.ReadSection(sections[i], keys);
    for (int k = 0; k < keys.Count() && k < 8; ++k) {
      ini.ReadInteger(sections[i], keys[k], 0);
      ini.WriteString(sections[i], keys[k] + "x", "v");
    }
    ini.EraseSection(sections[i]);
  }
  return 0;
}
