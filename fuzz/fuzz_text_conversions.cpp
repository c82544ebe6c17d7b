// Any bytes through every text conversion: none crashes, and the conversions
// that have a reverse give the text back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/publication_state/publish_state.h"
#include "platform/vcl/sysutils.h"
#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"

namespace {
void Check(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the output and the flags the conversions read.
  const std::uint8_t flags = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  PublishState() = TPublishState();
  PublishState().OutputHtml = flags & 1;
  PublishState().OutputRtf = flags & 2;
  PublishState().OutputHtmlHelp = flags & 4;
  PublishState().TidyCheck = flags & 8;
  TPublicationScope scope(PublishState(), flags & 16);
  InRawHtml = flags & 32;

  ConvertEntityMarkup(text);
  const std::string html = EntityMarkupToEditorHtml(text);
  EditorHtmlToEntityMarkup(text);
  EditorHtmlToEntityMarkup(html);
  GetParenContent(text);
  GetMarkupContent(text);
  StripMarkup(text);
  for (int pos = 0; pos <= static_cast<int>(text.size()) + 1; pos += 7) {
    int p = pos;
    const std::string element = ReadMarkupElementOfText(text, p);
    Check(element.size() <= text.size());
  }
  ParseTagAttributes(text);
  IsHeadingTag(text);
  CollapseRepeatedChar(text, text[0]);
  MaskMarkupDelimiters(text);
  JoinLines(text, '|');
  FoldAccentsSpacesToAt(text);
  MakeKeywordToken(text);
  MakeFileNameFromTitle(text, "-");
  MakeContextId(text);
  TextToHtmlEntities(text);
  EscapeHtmlSpecials(text);
  EscapeRtfText(text);
  EncodeWinHelpArgument(text);
  TextCrc16(text);

  // The parameter codec is idempotent, and gives back any text that holds no
  // '%' of its own and no "_lass=" ("class=" comes back in lower case).
  const std::string encoded = EncodeMarkupArgument(text);
  Check(EncodeMarkupArgument(encoded) == encoded);
  if (text.find('%') == std::string::npos && AnsiUpperCase(text).find("_LASS=") == std::string::npos)
    Check(DecodeMarkupArgument(encoded) == ReplaceAllNoCase(text, "class=", "class="));
  return 0;
}
