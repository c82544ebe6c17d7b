/*
 * Cutting, splitting, replacing and number-formatting helpers for the core's 8-bit texts, plus
 * UTF-16 and UTF-8 crossings and a name=value cache. Most routines read a string_view and return
 * new strings. CutToken and CutQuotedField instead consume their input in place, and several
 * splitting helpers are built on CutToken. Case-insensitive searches upper-case both sides with
 * AnsiUpperCase, then cut the original text at the positions found. The value cache is one map for
 * the whole program, shared by GetCachedValue, SetCachedValue and ClearValueCache, and keyed by
 * list address and upper-cased name.
 */
#include "services/text/string_routines.h"

#include <cstdio>
#include <unordered_map>

#include "services/text/encoding.h"

// ---------------------------------------------------------------- cutting and splitting
std::string CutToken(std::string& text, char sep) {
  // Takes the text up to the first sep and removes it, with the sep, from text. With no sep the
  // whole text is the token and text is left empty. For example, "a;b" gives "a" and leaves "b".
  std::size_t p = text.find(sep);
  std::string token;
  if (p == std::string::npos) {
    token.swap(text);
  } else {
    token = text.substr(0, p);
    text.erase(0, p + 1);
  }
  return token;
}

// Cuts one field off the front of line into field. Line then holds what follows the ending
// separator, or is empty when none is found. A field opening with '"' is quoted: its quote marks
// are dropped, and separators between an odd count of quotes stay in the field. A backslash before
// '"', sep or '\' is dropped and the next character kept. For example, `"a,b",c` gives a,b and
// leaves c, and `"x\"y",z` gives x"y. An unquoted field keeps its quotes and backslashes.
void CutQuotedField(std::string& line, char sep, std::string& field) {
  field.clear();
  if (line.empty()) return;
  const bool quoted = line[0] == '"';
  int quotes = 0;
  bool escape = false;
  std::size_t i = 0, n = line.size();
  bool ended = false;
  for (; i < n; ++i) {
    char c = line[i];
    if (quoted && c == '"') {
      if (escape) {
        field += c;
        escape = false;
      } else {
        ++quotes;
      }
    } else if (quoted && c == '\\') {
      if (escape) {
        field += c;
        escape = false;
      } else {
        // Escape is set only while a quote is open, so after the closing quote a backslash is
        // still dropped before '"' but does not make that quote literal.
        if (quotes % 2 == 1) escape = true;
        bool drop = i + 1 < n && (line[i + 1] == '"' || line[i + 1] == sep || line[i + 1] == '\\');
        if (!drop) field += c;
      }
    } else if (c == sep) {
      if (quoted && quotes % 2 == 1) {
        field += c;
        escape = false;
      } else {
        ended = true;
        break;
      }
    } else {
      field += c;
      escape = false;
    }
  }
  // i + 1 skips the separator itself.
  line = ended ? line.substr(i + 1) : std::string();
}

// With no c, left takes the whole text, right is cleared and the result is false.
bool SplitAtChar(std::string_view text, char c, std::string& left, std::string& right) {
  std::size_t p = text.find(c);
  if (p == std::string_view::npos) {
    left = std::string(text);
    right.clear();
    return false;
  }
  left = std::string(text.substr(0, p));
  right = std::string(text.substr(p + 1));
  return true;
}

// Scans comma-separated name=value pairs and collects, in order, the value of every pair whose
// trimmed name matches by SameText. Pairs without '=' are skipped and values are not trimmed. For
// example, "a=1, b=2,A=3" with name "a" gives 1 and 3.
std::vector<std::string> NamedPairValues(std::string_view list, std::string_view name) {
  std::vector<std::string> values;
  const std::string wanted(name);
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    const std::string_view pair = list.substr(0, comma);
    list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    const std::size_t eq = pair.find('=');
    if (eq != std::string_view::npos && SameText(Trim(std::string(pair.substr(0, eq))), wanted))
      values.emplace_back(pair.substr(eq + 1));
  }
  return values;
}

// Compares each byte upper-cased by AnsiUpperChar, so a letter splits at its first occurrence in
// either case. For example, "AxB" split at 'x' or at 'X' both give A and B.
bool SplitAtCharNoCase(std::string_view text, char c, std::string& left, std::string& right) {
  unsigned char want = AnsiUpperChar(static_cast<unsigned char>(c));
  for (std::size_t p = 0; p < text.size(); ++p) {
    if (AnsiUpperChar(static_cast<unsigned char>(text[p])) == want) {
      left = std::string(text.substr(0, p));
      right = std::string(text.substr(p + 1));
      return true;
    }
  }
  left = std::string(text);
  right.clear();
  return false;
}

// Splits at the last c. Unlike SplitAtChar, a text without c goes wholly into right and left is
// cleared.
bool SplitAtLastChar(std::string_view text, char c, std::string& left, std::string& right) {
  std::size_t p = text.rfind(c);
  if (p == std::string_view::npos) {
    left.clear();
    right = std::string(text);
    return false;
  }
  left = std::string(text.substr(0, p));
  right = std::string(text.substr(p + 1));
  return true;
}

// Splits at the n-th c counted from the start. It fails, with the whole text in left, when n is
// below 1, when fewer than n are found, or when that c is the last character. For example, "a,b,c"
// with n 2 gives a,b and c, but "a,b," with n 2 fails.
bool SplitAtNthChar(std::string_view text, char c, std::string& left, int n, std::string& right) {
  std::size_t p = std::string_view::npos;
  int seen = 0;
  for (std::size_t i = 0; n >= 1 && i < text.size(); ++i) {
    if (text[i] == c && ++seen == n) {
      p = i;
      break;
    }
  }
  if (p == std::string_view::npos || p + 1 == text.size()) {
    left = std::string(text);
    right.clear();
    return false;
  }
  left = std::string(text.substr(0, p));
  right = std::string(text.substr(p + 1));
  return true;
}

// Counts c from the end. It fails, with left cleared and the whole text in right, when n is below
// 1, when too few are found, or when the n-th lies at position 0. For example, "a.b.c" with n 2
// gives a and b.c.
bool SplitAtNthLastChar(std::string_view text, char c, std::string& left, int n, std::string& right) {
  std::size_t p = std::string_view::npos;
  int seen = 0;
  for (std::size_t i = text.size(); n >= 1 && i-- > 0;) {
    if (text[i] == c && ++seen == n) {
      p = i;
      break;
    }
  }
  if (p == std::string_view::npos || p == 0) {
    left.clear();
    right = std::string(text);
    return false;
  }
  left = std::string(text.substr(0, p));
  right = std::string(text.substr(p + 1));
  return true;
}

std::string TextBeforeChar(std::string_view text, char c) {
  std::size_t p = text.find(c);
  return std::string(p == std::string_view::npos ? text : text.substr(0, p));
}

// Finds both markers ignoring case by searching an upper-cased copy, then cuts the original text
// at the same positions, so the result keeps its case. The end marker is looked for only after the
// start marker. For example, "<B>bold</b>" between "<b>" and "</B>" gives bold. An empty or
// missing marker gives an empty result.
std::string TextBetween(std::string_view text, std::string_view startMarker, std::string_view endMarker) {
  if (startMarker.empty() || endMarker.empty()) return {};
  std::string up = AnsiUpperCase(text);
  std::size_t s = up.find(AnsiUpperCase(startMarker));
  if (s == std::string::npos) return {};
  s += startMarker.size();
  std::size_t e = up.find(AnsiUpperCase(endMarker), s);
  if (e == std::string::npos) return {};
  return std::string(text.substr(s, e - s));
}

// Joins the first n pieces cut at sep with spaces, trims the result, and adds "..." when it is
// shorter than the text. An n of 0 or less returns the text whole. For example, "one two three"
// with ' ' and 2 gives "one two...", while "one two" comes back without dots.
std::string FirstWords(std::string_view text, char sep, int n) {
  if (n <= 0) return std::string(text);
  std::string rest(text), joined;
  for (int k = 0; k < n; ++k) {
    if (k > 0) joined += ' ';
    joined += CutToken(rest, sep);
  }
  std::string r = Trim(joined);
  if (r.size() < text.size()) r += "...";
  return r;
}

// Counts the non-empty pieces cut at sep, stopping at the first empty piece. For example, "a;b;;c"
// gives 2, "a;b;" gives 2 and an empty text gives 0.
int CountSeparators(std::string_view text, char sep) {
  std::string rest(text);
  int count = 0;
  while (!rest.empty()) {
    if (CutToken(rest, sep).empty()) break;
    ++count;
  }
  return count;
}

// Adds each piece cut at sep, trimmed, to list. Empty pieces between separators are added as empty
// strings, but a trailing separator adds nothing. For example, "a; b;" gives a and b, and "a;;b"
// gives a, an empty string and b.
void SplitToList(std::string_view text, char sep, TStringList& list) {
  std::string rest(text);
  while (!rest.empty()) list.Add(Trim(CutToken(rest, sep)));
}

// Unlike SplitToList, keeps every piece as found, untrimmed, with empty pieces at both ends. For
// example, "a,,b," gives a, empty, b, empty, and an empty text gives one empty piece.
std::vector<std::string> SplitText(std::string_view text, char sep) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(sep, start);
    if (at == std::string_view::npos) break;
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

void SplitToNameValueList(std::string_view text, char sep, TStringList& list) {
  std::string rest(text);
  while (!rest.empty()) {
    std::string item = Trim(CutToken(rest, sep));
    std::string name, value;
    // The piece is split at its first '='; a piece without '=' becomes a name with an empty value.
    SplitAtChar(item, '=', name, value);
    while (list.IndexOfName(name) >= 0) name += '\xA0';
    list.SetValues(name, value);
  }
}

// ---------------------------------------------------------------- replacing and reshaping
std::string AdjustLineBreaks(std::string_view text) {
  // Writes each CR, LF or CR LF as one CR LF. A CR LF pair counts once, but LF CR counts as two
  // breaks. For example, "a\nb\r\nc\r" gives a, CR LF, b, CR LF, c, CR LF.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      out += text[i];
      continue;
    }
    out += "\r\n";
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  return out;
}

// Replaces matches that do not overlap, from left to right. For example, "aaa" with "aa" replaced
// by "b" gives "ba". An empty text or find returns the text unchanged.
std::string ReplaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  if (text.empty() || find.empty()) return std::string(text);
  std::string out;
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = text.find(find, pos);
    if (p == std::string_view::npos) break;
    // Room is reserved once, at the first match, with an eighth more when the replacement is
    // longer than find.
    if (out.empty()) out.reserve(text.size() + (replacement.size() > find.size() ? text.size() / 8 : 0));
    out.append(text.substr(pos, p - pos));
    out.append(replacement);
    pos = p + find.size();
  }
  // A pos still at 0 means nothing matched, so the text is returned as it came.
  if (pos == 0) return std::string(text);
  out.append(text.substr(pos));
  return out;
}

// Match positions found in the upper-cased copy index the original text, so AnsiUpperCase must
// keep the text's length. Unlike ReplaceAll, this always builds a new string.
std::string ReplaceAllNoCase(std::string_view text, std::string_view find, std::string_view replacement) {
  if (text.empty() || find.empty()) return std::string(text);
  const std::string up = AnsiUpperCase(text);
  const std::string upFind = AnsiUpperCase(find);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  for (;;) {
    std::size_t p = up.find(upFind, pos);
    if (p == std::string::npos) break;
    out.append(text.substr(pos, p - pos));
    out.append(replacement);
    pos = p + find.size();
  }
  out.append(text.substr(pos));
  return out;
}

// Only the first match is replaced. An empty find, or no match, returns the text as it is.
std::string ReplaceFirst(std::string_view text, std::string_view find, std::string_view replacement) {
  if (find.empty()) return std::string(text);
  std::size_t p = text.find(find);
  if (p == std::string_view::npos) return std::string(text);
  std::string out(text.substr(0, p));
  out.append(replacement);
  out.append(text.substr(p + find.size()));
  return out;
}

std::string ReplaceCharByText(std::string_view text, char c, std::string_view replacement) {
  std::string out;
  out.reserve(text.size());
  for (char x : text) {
    if (x == c) out.append(replacement);
    else out += x;
  }
  return out;
}

// Drops every leading c. For example, "00012" with '0' gives "12" and "000" gives an empty text.
std::string TrimLeadingChar(std::string_view text, char c) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == c) ++i;
  return std::string(text.substr(i));
}

// Each leading and trailing byte of code 32 or less becomes one 0xA0, so the length is kept and
// inner blanks stay. For example, "  ab " gives two 0xA0, ab, then one 0xA0. A text of blanks only
// becomes all 0xA0.
std::string BlanksToNbsp(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32) --e;
  return std::string(b, '\xA0') + std::string(text.substr(b, e - b)) + std::string(text.size() - e, '\xA0');
}

// An empty text gives empty. A text already holding ':' followed by name is returned as is;
// otherwise c and name are appended. For example, "topic" with "en" and ':' gives "topic:en", and
// a second call leaves it unchanged.
std::string AddNameSuffix(std::string_view text, std::string_view name, char c) {
  if (text.empty()) return {};
  std::string marker = ":" + std::string(name);
  if (text.find(marker) != std::string_view::npos) return std::string(text);
  return std::string(text) + c + std::string(name);
}

std::string ReverseText(std::string_view text) { return std::string(text.rbegin(), text.rend()); }

std::string FastLowerCase(std::string_view text) { return AnsiLowerCase(text); }

// ---------------------------------------------------------------- numbers, sizes and colours
int StrToIntZero(std::string_view text) { return StrToIntDef(text, 0); }

int ValToIntDef(std::string_view text, int def) { return StrToIntDef(text, def); }

// Reads the number with '.' as decimal separator, giving 0 when it cannot be read.
double TextToFloatZero(std::string_view text) { return StrToFloatDef(text, 0.0, '.'); }

namespace {
// The decimal point becomes a comma, as the Ko and Mo sizes below are written.
std::string WithComma(std::string s) {
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}
}  // namespace

// A size of -1 gives empty. Below 1048576 bytes the size is shown in kilobytes with one decimal,
// otherwise in megabytes with two. For example, 1536 gives "1,5Ko" and 2097152 gives "2,00Mo".
std::string FormatFileSize(std::int64_t size) {
  if (size == -1) return {};
  if (static_cast<std::uint64_t>(size) < 1048576u) return WithComma(Format("%.1fKo", static_cast<double>(size) / 1024.0));
  return WithComma(Format("%.2fMo", static_cast<double>(size) / 1048576.0));
}

std::string FloatToTextDot(double v) { return FloatToStr(v, '.'); }

std::string FloatToPdfText(double v) {
  std::string s = Format("%.3f", v);
  if (s.back() != '5') s = Format("%.2f", v);
  std::size_t dot = s.find('.');
  if (dot != std::string::npos) {
    while (s.size() > dot + 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value rounds to "-0.00", which stripping leaves as "-0"; it is written as 0.
  if (s.empty() || s == "-0") s = "0";
  return s;
}

// Right-aligns v in at least width characters with spaces; a longer number is not cut.
std::string IntToSpacedText(int v, int width) { return Format("%*d", width, v); }

// Turns the padding spaces into zeros. For example, 7 with width 3 gives "007".
std::string IntToZeroPaddedText(int v, int width) {
  std::string s = IntToSpacedText(v, width);
  for (char& c : s) {
    if (c != ' ') break;
    c = '0';
  }
  return s;
}

// Writes the most significant bit first. With dots, each 0 bit is written as '.'. For example, 5
// gives "00000101", or ".....1.1" with dots.
std::string BitsToText(std::uint8_t b, bool dots) {
  std::string s(8, '0');
  for (int i = 0; i < 8; ++i) s[static_cast<std::size_t>(i)] = (b & (0x80 >> i)) ? '1' : (dots ? '.' : '0');
  return s;
}

std::string ByteToBinaryText(std::uint8_t v) { return BitsToText(v, false); }
// High byte first, so 0x0102 gives 0000000100000010.
std::string WordToBinaryText(std::uint16_t v) {
  return ByteToBinaryText(static_cast<std::uint8_t>(v >> 8)) + ByteToBinaryText(static_cast<std::uint8_t>(v));
}
// High word first, giving 32 digits.
std::string DWordToBinaryText(std::uint32_t v) {
  return WordToBinaryText(static_cast<std::uint16_t>(v >> 16)) + WordToBinaryText(static_cast<std::uint16_t>(v));
}

// Converts to RGB first, then writes each channel as two hex digits. When every channel's two
// digits are equal, the three-digit short form is used: channels 0x11, 0x22 and 0x33 give "#123".
// Otherwise all six digits are written.
std::string ColorToHtml(TColor color) {
  TColor c = ColorToRGB(color);
  std::string r = IntToHex(static_cast<unsigned>(GetRValue(c)), 2), g = IntToHex(static_cast<unsigned>(GetGValue(c)), 2),
              b = IntToHex(static_cast<unsigned>(GetBValue(c)), 2);
  if (r[0] == r[1] && g[0] == g[1] && b[0] == b[1]) return std::string("#") + r[0] + g[0] + b[0];
  return "#" + r + g + b;
}

// ---------------------------------------------------------------- character sets and markers
std::uint8_t UnicodeToAnsiCode(std::uint16_t code) {
  // Returns the first byte whose table entry equals code. When the code page lacks the character
  // it returns 32, a space, where UnicodeToCp1252 returns -1.
  for (int b = 0; b < 256; ++b)
    if (kCp1252ToUnicode[b] == code) return static_cast<std::uint8_t>(b);
  return 32;
}

namespace {
// Copies each UTF-16 unit below 255 as the byte of the same value. Every other character goes to
// marker with its decimal number, a surrogate pair being joined into one code point first.
template <typename Marker>
std::string WideToEntities(std::u16string_view wide, Marker marker) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    std::uint32_t u = wide[i];
    // The test is below 255, so U+00FF is also written through marker.
    if (u < 255) {
      out += static_cast<char>(u);
      continue;
    }
    // A high surrogate followed by a low one is joined. For D83D DE00, (0xD83D-0xD800)<<10 is
    // 62464, plus 0xDE00-0xDC00 (512), plus 0x10000 gives 128512. A lone surrogate is written as
    // its own number.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (static_cast<std::uint32_t>(wide[i + 1]) - 0xDC00);
      ++i;
    }
    marker(out, std::to_string(u));
  }
  return out;
}
}  // namespace

// Each such character becomes <<&number>>, as in <<&128512>>.
std::string WideToMarkupEntities(std::u16string_view wide) {
  return WideToEntities(wide, [](std::string& out, const std::string& n) { out += "<<&" + n + ">>"; });
}

// Each such character becomes a SPAN carrying its number in vr and as a numeric HTML character
// reference.
std::string WideToSpanEntities(std::u16string_view wide) {
  return WideToEntities(wide, [](std::string& out, const std::string& n) {
    out += "<SPAN id=vr-entity vr=\"" + n + "\">&#" + n + ";</SPAN>";
  });
}

std::string WideToAnsiUtf8(std::string_view text) { return AnsiToUtf8(text); }

// Decodes length bytes of UTF-8 to UTF-16. With dest null it only measures, returning the units
// needed plus one for a terminating zero. With dest it writes at most capacity-1 units, ends them
// with a zero when capacity is positive, and returns the units written plus one. Any malformed or
// cut-short sequence makes the whole call return -1. For example, "é" as C3 A9 measures 2.
int DecodeUtf8Buffer(char16_t* dest, int capacity, const char* source, int length) {
  if (source == nullptr) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(source);
  int units = 0;
  int written = 0;
  // Every unit is counted, but units are stored only while room for the terminator remains, so a
  // short dest gets a cut prefix ending in zero.
  auto emit = [&](char16_t u) {
    if (dest != nullptr && written < capacity - 1) dest[written++] = u;
    ++units;
  };
  int i = 0;
  while (i < length) {
    unsigned b = s[i];
    if (b < 0x80) {
      emit(static_cast<char16_t>(b));
      ++i;
      continue;
    }
    int extra;
    std::uint32_t c, min;
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; min = 0x10000; }
    else return -1;  // stray continuation byte, overlong lead 0xC0/0xC1, or beyond U+10FFFF
    // The last continuation byte lies at i + extra, which must be inside the buffer.
    if (i + extra >= length) return -1;  // sequence cut short
    for (int k = 1; k <= extra; ++k) {
      unsigned cb = s[i + k];
      if (cb < 0x80 || cb > 0xBF) return -1;
      c = (c << 6) | (cb & 0x3F);
    }
    // Rejects overlong forms (E0 80 80 decodes to 0, below min 0x800), values past U+10FFFF and
    // surrogate code points.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    // A character past U+FFFF becomes a surrogate pair. For example, U+1F600 gives D83D DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      emit(static_cast<char16_t>(0xD800 + (c >> 10)));
      emit(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      emit(static_cast<char16_t>(c));
    }
    i += extra + 1;
  }
  if (dest != nullptr) {
    if (capacity > 0) dest[written] = 0;
    return written + 1;
  }
  return units + 1;
}

// Runs two passes: it measures, then decodes into a buffer of exactly that size. The terminator
// counted by both passes is dropped at the end. Malformed input gives an empty result, as empty
// input does.
std::u16string DecodeUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  int len = static_cast<int>(utf8.size());
  int need = DecodeUtf8Buffer(nullptr, 0, utf8.data(), len);
  if (need <= 0) return {};
  std::u16string out(static_cast<std::size_t>(need), u'\0');
  int got = DecodeUtf8Buffer(out.data(), need, utf8.data(), len);
  out.resize(static_cast<std::size_t>(got - 1));
  return out;
}

// ---------------------------------------------------------------- name=value lookups
namespace {
// Keys: the list's identity, '.', the name; names compare with ASCII folding.
std::unordered_map<std::string, std::string>& ValueCache() {
  // One map for every list, alive for the whole program; entries are removed only by
  // ClearValueCache.
  static std::unordered_map<std::string, std::string> cache;
  return cache;
}

// The list is identified by its address alone, not by its contents or lifetime.
std::string CacheKey(const TStringList* list, const std::string& name) {
  return std::to_string(reinterpret_cast<std::uintptr_t>(list)) + "." + UpperCase(name);
}
}  // namespace

// Returns the text before the first "=value" found, searching the lines in order. The search is by
// substring, so "x=12" matches value 1 and gives x, and "a=b=c" with value c gives a=b. A null
// list, or no match, gives empty.
std::string FindNameOfValue(const TStringList* list, std::string_view value) {
  if (list == nullptr) return {};
  std::string marker = "=" + std::string(value);
  for (int i = 0; i < list->Count(); ++i) {
    const std::string& line = (*list)[i];
    std::size_t p = line.find(marker);
    if (p != std::string::npos) return line.substr(0, p);
  }
  return {};
}

// A non-empty cached value is returned without reading the list, so later changes to that name in
// the list are not seen until SetCachedValue or ClearValueCache. An empty cached value is read
// from the list again on every call.
std::string GetCachedValue(const TStringList* list, const std::string& name) {
  if (list == nullptr) return {};
  auto& cache = ValueCache();
  std::string key = CacheKey(list, name);
  auto it = cache.find(key);
  if (it != cache.end() && !it->second.empty()) return it->second;
  std::string v = list->Values(name);
  cache[key] = v;
  return v;
}

// Writes the cache only, never the list. GetCachedValue then answers value for this name while it
// is non-empty.
void SetCachedValue(const TStringList* list, const std::string& name, const std::string& value) {
  if (list == nullptr) return;
  ValueCache()[CacheKey(list, name)] = value;
}

void ClearValueCache() { ValueCache().clear(); }
