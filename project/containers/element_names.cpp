#include "project/containers/element_names.h"

#include <algorithm>

#include "services/text/encoding.h"

std::unique_ptr<char16_t[]> AnsiToWideName(std::string_view text, int& byteSize) {
  const std::u16string wide = AnsiToUtf16(text);
  auto buffer = std::make_unique<char16_t[]>(wide.size() + 1);  // value-initialised: zero-filled
  std::copy(wide.begin(), wide.end(), buffer.get());
  byteSize = static_cast<int>(text.size() * 2);
  return buffer;
}

std::string WideToAnsiName(std::u16string_view name) {
  // A name read from a file may carry its terminator: stop at the first zero.
  const auto end = std::find(name.begin(), name.end(), u'\0');
  return Utf16ToAnsi(std::u16string_view(name.data(), static_cast<std::size_t>(end - name.begin())));
}
