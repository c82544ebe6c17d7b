/*
 * Converts between the core's Windows-1252 bytes and UTF-8 or UTF-16 through one 256-entry table
 * of code points. Going from a byte to Unicode is a table lookup. Going from Unicode to a byte
 * takes code points below 0x80, and from 0xA0 to 0xFF, as their own byte, and searches only table
 * entries 0x80 to 0x9F for the rest. AppendUtf8 writes UTF-8 and NextUtf8 reads it; NextUtf8
 * reports malformed sequences, so its callers can write a replacement byte.
 */
#include "services/text/encoding.h"

#include <array>

// Indexed by byte value. AnsiToUtf16, the form table of AnsiToUtf8 and UnicodeToCp1252 all read
// it.
const char16_t kCp1252ToUnicode[256] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x000E, 0x000F,
    0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015, 0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x001F,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027, 0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, 0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047, 0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057, 0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067, 0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077, 0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x007F,
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,
};

// Code points below 0x80, and from 0xA0 to 0xFF, return unchanged without a lookup. Any other code
// point is compared with the 32 entries 0x80 to 0x9F only, else the result is -1. For example, é
// (0xE9) gives 0xE9.
int UnicodeToCp1252(char32_t code) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int b = 0x80; b < 0xA0; ++b)
    if (kCp1252ToUnicode[b] == code) return b;
  return -1;
}

namespace {
// Encodes in 1 to 4 bytes by range. For example, 0xE9 gives 0xC3 (0xC0|3) and then 0xA9
// (0x80|0x29).
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at `i`; returns false on a malformed sequence
// (overlong forms, surrogates, stray continuation bytes, lead bytes 0xF8 and above).
bool NextUtf8(std::string_view s, std::size_t& i, char32_t& c) {
  unsigned char b = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (b < 0x80) { c = b; ++i; return true; }
  if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; min = 0x80; }
  else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; min = 0x800; }
  else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; min = 0x10000; }
  else { ++i; return false; }
  // A sequence cut short by the end, or broken below by a byte that is not a continuation byte,
  // advances i by one only, so the next byte is read afresh. For example, the 1252 bytes E9 41
  // read as UTF-8 give one failure, then 'A'.
  if (i + extra >= s.size()) { ++i; return false; }
  for (int k = 1; k <= extra; ++k) {
    unsigned char cb = static_cast<unsigned char>(s[i + k]);
    if ((cb & 0xC0) != 0x80) { ++i; return false; }
    c = (c << 6) | (cb & 0x3F);
  }
  i += extra + 1;
  // By this point every byte of the sequence is consumed, so an overlong E0 80 80 counts as one
  // failure for three bytes.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  return true;
}
}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
  // Each byte's UTF-8 form, made once. Every published page goes through
  // here: the output is sized exactly and filled without a check per byte,
  // and a text that is all ASCII is copied whole.
  struct TForm {
    char Bytes[4];
    unsigned char Size;
  };
  // Built once on first use, then shared by every later call.
  static const std::array<TForm, 256> forms = [] {
    std::array<TForm, 256> t{};
    for (int b = 0; b < 256; ++b) {
      std::string form;
      AppendUtf8(form, kCp1252ToUnicode[b]);
      t[static_cast<std::size_t>(b)].Size = static_cast<unsigned char>(form.size());
      form.copy(t[static_cast<std::size_t>(b)].Bytes, form.size());
    }
    return t;
  }();
  std::size_t size = 0;
  for (unsigned char b : ansi) size += forms[b].Size;
  // For example, "café" as 1252 bytes sums to 5 for 4 bytes, so the loop below runs.
  if (size == ansi.size()) return std::string(ansi);
  std::string out(size, '\0');
  char* to = out.data();
  for (unsigned char b : ansi) {
    // Below 0x80 the form is the byte itself, so the table is not read.
    if (b < 0x80) {
      *to++ = static_cast<char>(b);
    } else {
      const TForm& f = forms[b];
      for (unsigned char i = 0; i < f.Size; ++i) *to++ = f.Bytes[i];
    }
  }
  return out;
}

// ASCII bytes are copied directly and the rest are decoded by NextUtf8. Each failed decode writes
// one replacement. For example, C3 A9 gives 0xE9, while the four bytes of a character above U+FFFF
// give one replacement.
std::string Utf8ToAnsi(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b < 0x80) { out += static_cast<char>(b); ++i; continue; }
    char32_t c;
    if (!NextUtf8(utf8, i, c)) { out += replacement; continue; }
    int a = UnicodeToCp1252(c);
    out += a < 0 ? replacement : static_cast<char>(a);
  }
  return out;
}

// One unit per byte, taken straight from the table.
std::u16string AnsiToUtf16(std::string_view ansi) {
  std::u16string out;
  out.reserve(ansi.size());
  for (unsigned char b : ansi) out += kCp1252ToUnicode[b];
  return out;
}

std::string Utf16ToAnsi(std::u16string_view wide, char replacement) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    // A surrogate pair is consumed whole and written as a single replacement. A lone surrogate
    // goes through UnicodeToCp1252 like any other unit.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      ++i;  // a pair is one character, and none lies in the code page
      out += replacement;
      continue;
    }
    int a = UnicodeToCp1252(c);
    out += a < 0 ? replacement : static_cast<char>(a);
  }
  return out;
}
