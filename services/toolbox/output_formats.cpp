/*
 * Recognises the six output-format symbols and turns those found in a text into a readable list:
 * commas between words, and the message table's word for "and" before the last one.
 */
#include "services/toolbox/output_formats.h"

#include "platform/vcl/sysutils.h"
#include "services/messages/message_table.h"

bool IsOutputFormatSymbol(const std::string& text) {
  for (const char* symbol : {"_HLP_", "_HTML_", "_HTMLHELP_", "_PDF_", "_RTF_", "_TXT_"})
    if (SameText(text, symbol)) return true;
  return false;
}

std::string DescribeOutputFormats(const std::string& text) {
  auto has = [&text](const char* symbol) { return text.find(symbol) != std::string::npos; };
  std::string out;
  if (has("_HLP_")) out = "hlp";
  if (!out.empty()) out += ",";
  for (const auto& [symbol, word] : {std::pair{"_HTML_", " html"}, std::pair{"_HTMLHELP_", " htmlhelp"},
                                     std::pair{"_PDF_", " pdf"}, std::pair{"_RTF_", " rtf"}}) {
    if (has(symbol)) out += word;
    // A comma follows each word and is never doubled. Example: "_HTML__PDF_" builds " html, pdf,",
    // which the trim and the dropped trailing comma make "html, pdf". The last comma then becomes
    // the "and" word.
    if (!out.empty() && out.back() != ',') out += ",";
  }
  if (has("_TXT_")) out += " txt";
  if (out.empty()) return out;
  out = Trim(out);
  if (!out.empty() && out.back() == ',') out.pop_back();
  const std::size_t comma = out.rfind(',');
  if (comma != std::string::npos)
    out = Trim(out.substr(0, comma)) + " " + MsgAnd() + " " + Trim(out.substr(comma + 1));
  return out;
}
