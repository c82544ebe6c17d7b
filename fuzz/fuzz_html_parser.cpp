// Any bytes as HTML for the visual editor's tokenizer: it never crashes or
// reads out of bounds, every item and attribute is a view inside the text,
// and the items follow one another without overlapping. The tag object cuts
// the first tag's text and writes it back without harm.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "editor/html/html_parser.h"
#include "editor/html/html_tag.h"
#include "editor/html/html_values.h"

namespace {
void Inside(const THTMLView& view, std::size_t size) {
  if (static_cast<std::size_t>(view.Start) + view.Length > size) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  THTMLParser parser;
  int errors = 0;
  parser.OnError = [&](const std::string&, const std::string&) { ++errors; };
  parser.Parse(text);
  std::size_t last = 0;
  for (const THTMLItem& item : parser.Items()) {
    Inside(item.View, size);
    // Items come in order; a tag's view starts after its "<".
    if (item.View.Length > 0 && item.View.Start < last) std::abort();
    if (item.View.Length > 0) last = item.View.Start + item.View.Length;
    if (!item.IsTag()) continue;
    Inside(item.Name, size);
    for (const THTMLParam& p : parser.Params(item)) {
      Inside(p.Whole, size);
      Inside(p.Name, size);
      Inside(p.Value, size);
      if (p.Name.Start < item.View.Start || p.Whole.Start + p.Whole.Length > item.View.Start + item.View.Length + 1)
        std::abort();
    }
    (void)parser.TagName(item);
    (void)parser.ParamValue(item, "class");
  }
  if (parser.Count() > 0 && parser.Item(0).IsTag()) {
    TTag tag;
    tag.SetText(std::string(parser.ItemText(parser.Item(0))));
    tag.SetParam("class", "\"x\"");
    (void)tag.GetText();
  }
  (void)DecodeHtmlEntities(text);
  (void)UrlEncode(text.substr(0, 256));
  return 0;
}
