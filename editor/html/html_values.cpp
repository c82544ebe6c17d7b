/*
 * Converts between editor HTML and topic markup text: percent-encoding for URLs, removal of line
 * breaks, and decoding of HTML character references into single code-page bytes.
 * DecodeHtmlEntities finds each "&" and passes the name to HtmlEntityToChar, which maps numeric
 * and named entities and returns unknown ones as text.
 */
#include "editor/html/html_values.h"

#include <cstdint>

#include "services/text/encoding.h"

namespace {
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string UrlEncode(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 2);
  for (const char c : text) {
    // Encoding stops at the first NUL byte, and the rest of the view is dropped.
    if (c == '\0') break;
    if (c == ' ') {
      out += '+';
    } else if (IsAsciiLetter(c) || c == '*' || c == '-' || c == '.' || c == '@' || c == '_') {
      out += c;
    } else {
      const auto b = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string StripLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

std::string HtmlEntityToChar(std::string_view entity) {
  if (!entity.empty() && entity[0] == '#') {
    const std::string_view digits = entity.substr(1);
    std::uint64_t code = 0;
    // With at most ten digits the value cannot overflow uint64_t. An empty, longer or non-numeric
    // reference is returned without its "&".
    bool number = !digits.empty() && digits.size() <= 10;
    for (const char c : digits) {
      if (!IsDigit(c)) {
        number = false;
        break;
      }
      code = code * 10 + static_cast<unsigned>(c - '0');
    }
    if (!number || code == 0) return std::string(entity);
    // Codes 1 to 255 are used directly as the byte.
    if (code <= 255) return std::string(1, static_cast<char>(code));
    // A character beyond the code page stays what the topic markup calls it.
    const int byte = code <= 0x10FFFF ? UnicodeToCp1252(static_cast<char32_t>(code)) : -1;
    if (byte >= 0) return std::string(1, static_cast<char>(byte));
    // For example, &#9731; with no code-page byte becomes "<<&9731>>".
    return "<<&" + std::to_string(code) + ">>";
  }
  static const char* const kLatin1[] = {"iexcl", "cent",   "pound", "curren", "yen",    "brvbar", "sect",  "uml",
                                        "copy",  "ordf",   "laquo", "not",    "shy",    "reg",    "macr",  "deg",
                                        "plusmn", "sup2",  "sup3",  "acute",  "micro",  "para",   "middot", "cedil",
                                        "sup1",  "ordm",   "raquo", "frac14", "frac12", "frac34"};
  std::string name(entity);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  if (name == "lt") return "<";
  if (name == "gt") return ">";
  if (name == "nbsp") return "\xA0";
  if (name == "amp") return "&";
  if (name == "quot") return "\"";
  if (name == "tilde") return "~";
  if (name == "times") return "\xD7";
  // The table is in Latin-1 order from 161, so "iexcl" gives 161 and "frac34" gives 190. Names are
  // lower-cased first, so "COPY" also matches.
  for (int i = 0; i < 30; ++i)
    if (name == kLatin1[i]) return std::string(1, static_cast<char>(161 + i));
  return "&" + std::string(entity);
}

std::string DecodeHtmlEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] != '&') {
      out += text[i++];
      continue;
    }
    std::size_t end = i + 1;
    while (end < text.size() && (IsAsciiLetter(text[end]) || IsDigit(text[end]) || text[end] == '#')) ++end;
    const std::string_view name = text.substr(i + 1, end - i - 1);
    if (end < text.size() && text[end] == ';') {
      out += HtmlEntityToChar(name);
      i = end + 1;
      continue;
    }
    if (end < text.size()) {
      const char c = text[end];
      // A reference without ";" is still decoded when one of these characters follows it. That
      // character is kept, because i stops on it: "&amp " gives "& ".
      if (c == ' ' || c == '%' || c == '&' || c == '+' || c == '<' || c == '>') {
        out += HtmlEntityToChar(name);
        i = end;
        continue;
      }
    }
    // Not an entity: kept as written.
    out += text.substr(i, end - i);
    i = end;
  }
  return out;
}
