// The source-colouring parsers on arbitrary bytes: no crash, every character
// copied once and in order, every reported token inside the output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "publish/engine/source_colouring.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (TIncludeKind kind : {TIncludeKind::Pascal, TIncludeKind::Php, TIncludeKind::Java, TIncludeKind::Cpp,
                            TIncludeKind::Form}) {
    auto parser = MakeSourceParser(kind);
    parser->OnToken = [](TVrParser& p) {
      if (p.TokenStart() > p.TokenEnd() || p.TokenEnd() > p.Output().size()) std::abort();
    };
    if (parser->Parse(text) != text) std::abort();
    BreakCodeDelimiters(ColourSourceText(*parser, text));
  }
  return 0;
}
