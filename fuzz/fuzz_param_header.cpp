// Any bytes as a component script or script template (".spr", ".tvr"): its
// parameter header read from the file and from the text, each parameter's
// choices read straight from the file, the hint, and the file written back
// never crash or hang; and the written form settles: written and read again
// round after round, the file stops changing.
#include <unistd.h>

#include <algorithm>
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

  // Written and read back until the file no longer changes, which it must do
  // within one round per line. (A writing may change what it read: the header
  // and the body are trimmed, so body lines that look like header lines after
  // a blank line join the header, one group a round; and the value codec
  // reads "%61" as "=".)
  TParamParsor current;
  current.LoadFromFile(file);
  const std::string copy = folder + "copie.spr";
  std::string previous;
  for (std::size_t round = 0;; ++round) {
    current.SaveToFile(copy);
    const std::string bytes = ReadFileBytes(copy);
    if (bytes == previous) break;
    if (round > static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') + std::count(text.begin(), text.end(), '\r')) + 2)
      __builtin_trap();
    previous = bytes;
    current.LoadFromFile(copy);
  }
  // Edits on what was read.
  header.AddParam("nouveau", "v", 1, "a|b");
  if (header.Count() > 1) header.DeleteParam(header.GetParam(0)->Name);
  header.GetHeaderText();
  return 0;
}
