// Any bytes as a component script or script template (".spr", ".tvr"): its
// parameter header read from the file and from the text, each parameter's
// choices read straight from the file, the hint, and the file written back
// never crash or hang; and the written form is stable: the written file, read
// and written again, comes out the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "script/engine/param_header.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    const std::string f = FuzzScratchFolder("spr");
    return f;
  }();
  const std::string file = folder + "composant.spr";
  const std::string text(reinterpret_cast<const char*>(data), size);
  WriteFileAtomic(file, text);

  TParamParsor header;
  header.LoadFromFile(file);
  TParamParsor fromText;
  fromText.ParseText(text);
  header.GetHintText();
  header.GetHeaderText();
  for (int i = 0; i < header.Count() && i < 16; ++i) {
    TParamItem* item = header.GetParam(i);
    GetParamChoicesFromFile(file, item->Name);
    header.GetParamType(item->Name);
    header.FindParam(item->Name);
    ParamTypeName(item->TypeCode);
    item->GetHeaderText();
    item->GetEncodedChoices();
    item->GetEncodedDefault();
  }
  GetParamChoicesFromFile(file, "");
  GetParamChoicesFromFile(file, text.substr(0, 16));
  GetParamChoicesFromFile(folder + "absent.spr", "x");

  // Written, read back and written again: the same file. (The first writing
  // may change what it read: the header is trimmed as a whole, and the value
  // codec reads "%61" as "=".)
  const std::string copy = folder + "copie.spr";
  header.SaveToFile(copy);
  TParamParsor back;
  back.LoadFromFile(copy);
  back.SaveToFile(folder + "copie2.spr");
  if (ReadFileBytes(copy) != ReadFileBytes(folder + "copie2.spr")) __builtin_trap();
  // Edits on what was read.
  header.AddParam("nouveau", "v", 1, "a|b");
  if (header.Count() > 1) header.DeleteParam(header.GetParam(0)->Name);
  header.GetHeaderText();
  return 0;
}
