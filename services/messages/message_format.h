#pragma once
// Messages that are format patterns. A language file may translate such a
// message, so its pattern is not fixed in the code: the kinds of its arguments
// are part of its type instead, and a call with other arguments (another
// count, a number for a text, a text for a number) does not compile:
//   Format(MsgCellFmt(), row, column)        // TMessageFormat<TFormatNumber, TFormatNumber>
//   Format(MsgInternalNameFmt(), name)       // TMessageFormat<TFormatText>
// At run time each conversion is checked again against its argument (the
// FormatArgs of platform/vcl), and the translation itself is refused when
// its conversions differ from the French text's (TranslateConstant).
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/vcl/format_args.h"

// The argument of a "%s".
struct TFormatText {
  TFormatText(std::string_view text) : Value(text) {}
  TFormatText(const char* text) : Value(text) {}
  TFormatText(const std::string& text) : Value(text) {}
  std::string_view Value;
};

// The argument of a "%d": whole numbers only.
struct TFormatNumber {
  template <std::integral T>
  TFormatNumber(T number) : Value(static_cast<long long>(number)) {}
  long long Value;
};

template <class... Kinds>
struct TMessageFormat {
  static_assert(((std::is_same_v<Kinds, TFormatText> || std::is_same_v<Kinds, TFormatNumber>) && ...),
                "a message argument is a TFormatText or a TFormatNumber");
  // The pattern, translated.
  std::string Pattern;
};

// The message's pattern filled with the arguments; EConvertError when the
// pattern asks for other arguments (never for a translation that
// TranslateConstant accepted of a correct French text).
template <class... Kinds>
std::string Format(const TMessageFormat<Kinds...>& message, std::type_identity_t<Kinds>... args) {
  return FormatArgs(message.Pattern, {TFormatArg(args.Value)...});
}
