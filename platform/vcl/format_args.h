#pragma once
// Formatting with patterns that the code does not fix (messages that a
// language file may translate): every argument carries its kind, and the
// pattern is checked against them before anything is read. Patterns written
// in the code use Format of sysutils.h, which the compiler checks.
#include <concepts>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "platform/vcl/sysutils.h"

// One argument of a format whose pattern the code does not fix (a message that
// a language file may translate): a text or a whole number.
class TFormatArg {
 public:
  TFormatArg(std::string_view text) : text_(text), isText_(true) {}
  TFormatArg(const char* text) : TFormatArg(std::string_view(text)) {}
  TFormatArg(const std::string& text) : TFormatArg(std::string_view(text)) {}
  template <std::integral T>
  TFormatArg(T number) : number_(static_cast<long long>(number)) {}

  bool IsText() const { return isText_; }
  std::string_view Text() const { return text_; }
  long long Number() const { return number_; }

 private:
  std::string_view text_;
  long long number_ = 0;
  bool isText_ = false;
};

// The widest field and the longest precision a pattern may ask for.
inline constexpr int kMaxFormatWidth = 1024;

// Formats a pattern that the code does not fix, reading each conversion from
// the argument of its rank and checking its kind first: "%s" takes a text;
// "%d", "%i", "%u", "%x" and "%X" a number (flags, a width and a precision up
// to kMaxFormatWidth are allowed, length modifiers are ignored); "%%" gives
// '%'. Arguments beyond the pattern's conversions are left unused. A
// conversion of another kind, one beyond the arguments given, a '*' or '$', a
// wider field, or a '%' that ends the pattern raise EConvertError; no
// argument is ever read as another kind than its own.
std::string FormatArgs(std::string_view pattern, std::span<const TFormatArg> args);
inline std::string FormatArgs(std::string_view pattern, std::initializer_list<TFormatArg> args) {
  return FormatArgs(pattern, std::span<const TFormatArg>(args.begin(), args.size()));
}
