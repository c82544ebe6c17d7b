#pragma once
// The general value codec: a text that may hold line breaks, commas and equals
// signs made into one line that fits a "name=value" list, and back.
#include <string>
#include <string_view>

// CR LF -> "%13%10", "," -> "%44%", "=" -> "%$%", in this order. A lone CR or
// LF stays as it is.
std::string EncodeObjectValue(std::string_view text);
// "%$%" -> "=", "%44%" -> ",", "%13%10" -> CR LF, in this order.
std::string DecodeObjectValue(std::string_view text);
