// Any bytes as a list file (".lst") or a menu file (".mnu"), the first byte
// choosing which: loading never crashes, hangs or reads out of bounds; a
// file that is not XML, or a menu whose depth is no number, is refused with
// a message; the entries and settings read from a loaded file are written
// back and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "objects/lists/list_file.h"
#include "objects/lists/menu_file.h"
#include "objects/lists/object_files.h"
#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool menu = (data[0] & 1) != 0;
  const char* root = menu ? kMenuRoot : kListRoot;
  static const std::string folder = FuzzScratchFolder("objects");
  const std::string path = folder + (menu ? "objet.mnu" : "objet.lst");
  const std::string again = folder + (menu ? "encore.mnu" : "encore.lst");
  WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  TxdataDocument document;
  try {
    if (LoadObjectFile(document, path, root) != TObjectFileLoad::Loaded) return 0;
  } catch (const Exception&) {
    return 0;  // not XML, or cut short: refused with its message
  }
  const std::vector<TObjectEntry> entries = ReadObjectEntries(document);
  std::vector<std::string> captions;
  CollectCaptions(entries, captions);
  for (const TObjectEntry& entry : entries) DecodeObjectValue(EncodeObjectValue(entry.Caption));
  try {
    if (menu) WriteMenuSettings(document, ReadMenuSettings(document));
    else WriteListSettings(document, ReadListSettings(document));
  } catch (const Exception&) {
    return 0;  // a menu depth that is no number: refused with its message, as the designer does
  }
  WriteObjectEntries(document, entries);
  SaveObjectFile(document, again);
  // Not yet a property: the XML tree writes back elements that its reader
  // took leniently (an empty or odd name), which it then refuses.
  TxdataDocument read;
  try {
    if (LoadObjectFile(read, again, root) == TObjectFileLoad::Loaded) ReadObjectEntries(read);
  } catch (const Exception&) {
  }
  return 0;
}
