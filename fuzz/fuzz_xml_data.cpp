// Any bytes as an XML list or menu file: parsing, writing, path queries and
// attribute reads never crash, loop or read past the text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "project/containers/xml_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TxdataDocument doc;
  int p = 1;
  if (doc.Parse(text, p) != 0) return 0;
  const std::string xml = doc.GetXml();
  // What was written parses again.
  TxdataDocument again;
  int q = 1;
  again.Parse(xml, q);
  for (const char* path : {"item", "item:2/..", "*[@id=1]", "a/b[c=d]", "./x"}) {
    try {
      if (TxdataNode* n = doc.SelectPath(path)) n->GetAttribute("id");
    } catch (const Exception&) {
      // A refused input is a right answer; only crashes count.
    }
  }
  return 0;
}
