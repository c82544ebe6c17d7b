// Any bytes as a language file (".lng"): loading it, translating the messages
// and formatting the messages that are format patterns never crash, and a
// message used as a pattern never asks for more arguments than its French text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "fuzz/fuzz_scratch.h"
#include "services/messages/message_table.h"
#include "services/messages/translation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = FuzzScratchFolder("lng") + "varnel.lng";
  WriteFileAtomic(path, std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    InitTranslation(path);
  } catch (const std::exception&) {
    return 0;
  }
  Format(MsgInternalNameFmt(), "nom");
  Format(MsgDatabaseErrorFmt(), "base");
  Format(MsgUsesFmt(), "x");
  Format(MsgCellFmt(), 1, 2);
  Format(MsgCreatingSizeFmt(), "a", "b");
  Format(MsgFileNotFoundFmt(), "f");
  // A message text and the input's own head, translated as the program would.
  TranslateConstant("Annuler");
  TranslateConstant(std::string(reinterpret_cast<const char*>(data), size < 64 ? size : 64));
  DoneTranslation();
  return 0;
}
