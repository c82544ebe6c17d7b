#pragma once
// Windows-1252 and Unicode.
//
// The core holds every text as 8-bit Windows-1252 bytes in std::string. These
// routines are the only crossing points to UTF-8 (file names, files written for
// other tools) and to UTF-16; the Qt crossing lives in qtext.h.
#include <string>
#include <string_view>

// Unicode code point of each Windows-1252 byte. The five bytes that the code
// page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the same numbers.
extern const char16_t kCp1252ToUnicode[256];

// The Windows-1252 byte for a code point, or -1 when the code page lacks it.
int UnicodeToCp1252(char32_t code);

// Windows-1252 bytes to UTF-8.
std::string AnsiToUtf8(std::string_view ansi);
// UTF-8 to Windows-1252; characters outside the code page and malformed bytes
// become `replacement`.
std::string Utf8ToAnsi(std::string_view utf8, char replacement = '?');
// Windows-1252 bytes to UTF-16 and back (characters outside the code page
// become `replacement`).
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view wide, char replacement = '?');

// "créer"_a: a UTF-8 source literal as Windows-1252 bytes, for the French texts
// written in the code.
inline std::string operator""_a(const char* s, std::size_t n) { return Utf8ToAnsi(std::string_view(s, n)); }
