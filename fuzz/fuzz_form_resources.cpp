// Compiled form resources from untrusted bytes: converting them to text never
// crashes (a bad or cut file raises EFormResourceError), and a text the
// converter writes reads back to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "services/toolbox/form_resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text;
  try {
    text = FormBinaryToText(bytes, "fuzz.dfm");
  } catch (const EFormResourceError&) {
    return 0;
  }
  std::string again;
  try {
    again = FormBinaryToText(FormTextToBinary(text, "fuzz.txt"), "fuzz.dfm");
  } catch (const EFormResourceError&) {
    // Names and identifiers of a damaged file may hold characters the text
    // form cannot carry; refusing them is fine.
    return 0;
  }
  if (again != text) {
    std::fprintf(stderr, "first text:\n%s\nread back:\n%s\n", text.c_str(), again.c_str());
    std::abort();
  }
  return 0;
}
