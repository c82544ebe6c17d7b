#pragma once
// The value codec of component-script parameters. A parameter value travels
// inside topic markup, inside the argument list of a code and inside the `vr`
// attribute of the editor's HTML; the encoder removes every character that
// would end one of those ("=", ",", line breaks, "<", ">", the double quote),
// and hides "class=" so that an HTML sanitiser never takes the value for an
// attribute. "%" and "&" are not escaped, so encoding twice changes nothing.
#include <string>
#include <string_view>

// "class=" (any letter case) becomes "_lass="; then "=" -> "%61", "," -> "%44",
// CR -> "%13", LF -> "%10", "<" -> "%60", ">" -> "%62", '"' -> "%34",
// "&lt;" -> "%lt;" and "&gt;" -> "%gt;".
std::string EncodeParamValue(std::string_view text);
// The reverse, in this order: "%61", "_lass=" (any letter case), "%44", "%lt;",
// "%gt;", "%13", "%10", "%60", "%62", "%34".
std::string DecodeParamValue(std::string_view text);
// As DecodeParamValue, but line breaks and "&lt;"/"&gt;" stay encoded, for
// one-line displays.
std::string DecodeParamValueInline(std::string_view text);
