#include "script/library/param_codec.h"

#include "services/text/string_routines.h"

// Each step replaces every occurrence before the next one runs: the order is
// part of the format (decoding "%61" first is what turns "_lass%61" back into
// "_lass=" for the step after it).

std::string EncodeParamValue(std::string_view text) {
  std::string s = ReplaceAllNoCase(text, "class=", "_lass=");
  s = ReplaceAll(s, "=", "%61");
  s = ReplaceAll(s, ",", "%44");
  s = ReplaceAll(s, "\r", "%13");
  s = ReplaceAll(s, "\n", "%10");
  s = ReplaceAll(s, "<", "%60");
  s = ReplaceAll(s, ">", "%62");
  s = ReplaceAll(s, "\"", "%34");
  s = ReplaceAll(s, "&lt;", "%lt;");
  return ReplaceAll(s, "&gt;", "%gt;");
}

namespace {
std::string DecodeCommon(std::string_view text, bool full) {
  std::string s = ReplaceAll(text, "%61", "=");
  s = ReplaceAllNoCase(s, "_lass=", "class=");
  s = ReplaceAll(s, "%44", ",");
  if (full) {
    s = ReplaceAll(s, "%lt;", "&lt;");
    s = ReplaceAll(s, "%gt;", "&gt;");
    s = ReplaceAll(s, "%13", "\r");
    s = ReplaceAll(s, "%10", "\n");
  }
  s = ReplaceAll(s, "%60", "<");
  s = ReplaceAll(s, "%62", ">");
  return ReplaceAll(s, "%34", "\"");
}
}  // namespace

std::string DecodeParamValue(std::string_view text) { return DecodeCommon(text, true); }

std::string DecodeParamValueInline(std::string_view text) { return DecodeCommon(text, false); }
