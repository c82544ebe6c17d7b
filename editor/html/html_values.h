#pragma once
// Values of HTML texts for the editing tools: addresses encoded for a query,
// character references decoded to Windows-1252, line breaks removed.
#include <string>
#include <string_view>

// Each byte: a blank gives "+"; "*", "-", ".", "@", "_" and the ASCII letters
// stay; every other byte, digits included, gives "%" and two capital
// hexadecimal digits. The text ends at its first zero byte.
std::string UrlEncode(std::string_view text);

// The text without its CR and LF characters.
std::string StripLineBreaks(std::string_view text);

// The character of an entity written without "&" and ";": "#" and a positive
// decimal number gives that code's character (a code above 255 gives its
// Windows-1252 character, or the markup entity "<<&" code ">>" when the code
// page has none; a number that is not positive gives the input unchanged); a
// name of the HTML table (lt, gt, nbsp, amp, quot, tilde, the Latin-1 names of
// 161 to 190, times; any case) gives its character; anything else gives "&"
// followed by the input.
std::string HtmlEntityToChar(std::string_view entity);

// The text with its entities replaced by HtmlEntityToChar: "&" starts a name
// of letters, digits and "#"; ";" ends it and goes with it; a blank, "%", "&",
// "+", "<" or ">" ends it and stays. A name ended otherwise (by another
// character or the end of the text) is kept as written, "&" included.
std::string DecodeHtmlEntities(std::string_view text);
