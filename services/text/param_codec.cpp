#include "services/text/param_codec.h"

#include "services/text/string_routines.h"

namespace {

// Every replacement runs over the whole text in turn, in table order.
struct Replacement {
  const char* from;
  const char* to;
  bool noCase;
  bool multiLine;  // left encoded by the one-line decoding
};

const Replacement kEncode[] = {
    {"class=", "_lass=", true, false}, {"=", "%61", false, false},  {",", "%44", false, false},
    {"\r", "%13", false, false},      {"\n", "%10", false, false}, {"<", "%60", false, false},
    {">", "%62", false, false},        {"\"", "%34", false, false}, {"&lt;", "%lt;", false, false},
    {"&gt;", "%gt;", false, false},
};

const Replacement kDecode[] = {
    {"%61", "=", false, false},       {"_lass=", "class=", true, false}, {"%44", ",", false, false},
    {"%lt;", "&lt;", false, true},    {"%gt;", "&gt;", false, true},     {"%13", "\r", false, true},
    {"%10", "\n", false, true},       {"%60", "<", false, false},        {"%62", ">", false, false},
    {"%34", "\"", false, false},
};

template <std::size_t N>
std::string Apply(std::string_view value, const Replacement (&table)[N], bool oneLine) {
  std::string s(value);
  // Only a lack of memory can stop a replacement: it reaches the caller rather
  // than a value coded half-way.
  for (const Replacement& r : table) {
    if (oneLine && r.multiLine) continue;
    // Most values hold none of the codes: a replacement with nothing to
    // replace leaves the text as it is, so it is not run (the one code found
    // in any case starts with "_", which has no other case).
    const bool absent = r.noCase ? r.from[0] == '_' && s.find('_') == std::string::npos
                                 : s.find(r.from) == std::string::npos;
    if (absent) continue;
    s = r.noCase ? ReplaceAllNoCase(s, r.from, r.to) : ReplaceAll(s, r.from, r.to);
  }
  return s;
}

}  // namespace

std::string EncodeParamValue(std::string_view value) { return Apply(value, kEncode, false); }

std::string DecodeParamValue(std::string_view value) { return Apply(value, kDecode, false); }
std::string DecodeParamValueInline(std::string_view value) { return Apply(value, kDecode, true); }
