#pragma once
// Names of compound-file elements between the ANSI code page (Windows-1252)
// and the UTF-16 that the compound-file format stores.
#include <memory>
#include <string>
#include <string_view>

// A fresh zero-filled buffer holding the text in UTF-16 and a terminating zero
// character; `byteSize` receives twice the text's length.
std::unique_ptr<char16_t[]> AnsiToWideName(std::string_view text, int& byteSize);
// The UTF-16 name in the ANSI code page; characters outside it become '?'.
std::string WideToAnsiName(std::u16string_view name);
