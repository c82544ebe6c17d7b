#pragma once
// Conversions of Windows-1252 texts between the forms the system handles:
// topic markup, the visual editor's HTML, HTML and RTF output, WinHelp names,
// file, anchor and context names. Each routine takes a text and returns a new
// one; none fails, none keeps state. Positions count from 1.
//
// A character beyond the code page travels as "<<&" + decimal code + ">>" in
// topic markup and as a span with the id "vr-entity" in the editor's HTML.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/vcl/classes.h"
#include "services/text/param_codec.h"

// ---------------------------------------------------------------- character entities
// Every "<<&" code ">>" written for the output being published: HTML output gives
// "&#" + the code read as an integer (0 when it is not one) + ";" ("[°°]" in
// place of "&#" while a publication runs with HTML Tidy on and the output is not
// HTML Help, since Tidy would mangle the reference; the clean-up step turns it
// back); RTF output gives "\u" + the code as written + a blank + the code page's
// character for the code; any other output gives that character alone. A code
// the code page lacks (or that is not a positive number) gives a blank.
std::string ConvertEntityMarkup(std::string_view text);
// Every "<<&" code ">>" becomes <SPAN id=vr-entity vr="code">&#code;</SPAN>.
std::string EntityMarkupToEditorHtml(std::string_view text);
// Every span the editor hands back, <span id="vr-entity" vr="code">c</span>,
// becomes "<<&" code ">>": the character c is dropped (written literally or as
// a character reference), text typed after it inside the span is kept, and the
// span's own closing tag is removed. Other spans and their closing tags stay.
std::string EditorHtmlToEntityMarkup(std::string_view text);

// ---------------------------------------------------------------- brackets and markup elements
// The text between the first "(" and the last ")"; the whole text when there is
// no "(" or the last ")" does not follow it.
std::string GetParenContent(std::string_view text);
inline std::string GetParenArguments(std::string_view text) { return GetParenContent(text); }
// The same for the first "<<" and the last ">>".
std::string GetMarkupContent(std::string_view text);
inline std::string GetMarkupBody(std::string_view text) { return GetMarkupContent(text); }
// Removes every markup element "<<" ... ">>" (nested elements with their
// parent). A single ">" outside an element is kept, inside one it is part of
// it; a single "<" is dropped and, inside an element, ends it; an element that
// is not closed removes the rest of the text.
std::string StripMarkup(std::string_view text);
// From `position` (1-based) reads up to the ">" that closes as many ">>" as
// "<<" were opened, returns what it read (that ">" included) and leaves
// `position` on that ">"; at the end of the text returns the rest and leaves
// `position` on the last character. An out-of-range position reads nothing.
std::string ReadMarkupElementOfText(std::string_view text, int& position);
// The same on the current topic's text (see SetCurrentTopicTextSource).
std::string ReadMarkupElement(int& position);
// Where ReadMarkupElement finds the current topic's text, installed by its
// owner and removed (nullptr) when it goes. Without one (the program installs
// none today) the current text is empty.
class TCurrentTopicTextSource {
 public:
  virtual ~TCurrentTopicTextSource() = default;
  virtual std::string_view CurrentTopicText() const = 0;
};
void SetCurrentTopicTextSource(TCurrentTopicTextSource* source);
// An HTML tag's text as a name=value list: "tag" = the tag name (the text
// before the first blank, lower case, without "<" and ">"), then each attribute
// written name="value", with its name in lower case. Attributes without a
// quoted value are left out. No list (nullptr) for an empty text.
std::unique_ptr<TStringList> ParseTagAttributes(std::string_view tag);
// True when the tag, without "<", ">", outer blanks and a leading "/", starts
// with H1 to H6 in any letter case.
bool IsHeadingTag(std::string_view tag);

// ---------------------------------------------------------------- character substitutions
int CountChar(std::string_view text, char c);
// Occurrences of "~" plus 1.
int CountTildeParts(std::string_view text);
std::string SpacesToAt(std::string_view text);
std::string CommasToSpaces(std::string_view text);
std::string ReplaceChar(std::string_view text, char from, char to);
std::string SubstituteCharWithText(std::string_view text, char c, std::string_view replacement);
// A run of `c` becomes one `c`.
std::string CollapseRepeatedChar(std::string_view text, char c);
// Removes "/", "\", "*", "?" and ":".
std::string RemoveFileNameChars(std::string_view text);
// "(", ")", ",", ":", "<" and ">" become the non-breaking space (160).
std::string MaskMarkupDelimiters(std::string_view text);
// "(", ")", ":", "<" and ">" become a blank; the comma stays.
std::string BlankMarkupDelimiters(std::string_view text);
// Each CR becomes `c`, each LF is removed; empty when the text is blank.
std::string JoinLines(std::string_view text, char c);
// Without blanks and control characters at both ends.
std::string TrimText(std::string_view text);

// ---------------------------------------------------------------- accent folding
// The Latin-1 letters 192-255 become their base letters (Æ "AE", æ "ae", Ð "D",
// ð "o", Þ "P", þ "b", ß "B", × "x"); other characters are copied, ÷ becomes a
// blank.
std::string FoldAccents(std::string_view text);
// Also blank -> "@".
std::string FoldAccentsSpacesToAt(std::string_view text);
// Also comma -> blank.
std::string FoldAccentsCommasToSpaces(std::string_view text);
// Also blank -> "@" and comma -> "*".
std::string MakeKeywordToken(std::string_view text);
// The lower-cased title with letters, digits and "_" kept, accented letters
// folded and every other character (the apostrophe and ÷ included) replaced by
// `separator`: "L'été à Noël" with "-" gives "l-ete-a-noel".
std::string MakeFileNameFromTitle(std::string_view title, std::string_view separator);
// Letters, digits and "_" kept, accented letters folded, anything else "_".
std::string MakeIdentifier(std::string_view text);
// MakeIdentifier of the lower-cased text.
std::string MakeAnchorName(std::string_view text);
// MakeAnchorName upper-cased, with "_" in front when it starts with a digit;
// empty for an empty text ("2e partie" gives "_2E_PARTIE").
std::string MakeContextId(std::string_view text);

// ---------------------------------------------------------------- HTML, RTF and WinHelp escapes
// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", the ellipsis (133) -> "...",
// the right single quote (146) and the acute accent (180) -> "'".
std::string CharToHtml(char c);
// "&", "'", "<", ">" as references; the letters 192-255 that have one as their
// named entity (&eacute; &oslash; &Aring; &AElig; ...); every other character
// from 128 on as "&#" code ";".
std::string TextToHtmlEntities(std::string_view text);
// "&" -> "&amp;" (unless it already starts "&amp;"), "<" -> "&lt;", ">" ->
// "&gt;"; the text is returned unchanged inside a raw-HTML block of a topic.
std::string EscapeHtmlSpecials(std::string_view text);
// Plain text made safe inside HTML content and double-quoted attribute values:
// "&" -> "&amp;", "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;"; nothing else
// changes, whatever the output's state.
std::string EscapeHtmlAttribute(std::string_view text);
// A text made by the system (a field's value, a variable) for HTML content or
// a double-quoted attribute: as EscapeHtmlAttribute, but a well-formed
// character reference ("&eacute;", "&#233;", "&#xE9;") stays one, and a "["
// that would start the Tidy entity marker becomes "&#91;".
std::string EscapeHtmlText(std::string_view text);

// While a page is cleaned by HTML Tidy, numeric references that the
// interpreter writes start with this internal marker instead of "&#" (Tidy
// would turn them into characters). The page finisher turns them back, cleaned
// or not. The scanner never writes the marker from a topic's own text.
const char* TidyEntityMarker();
std::string RestoreTidyEntityMarkers(std::string_view page);
// "%", "\", "{", "}" and every character from 128 on -> "\'" + two
// hexadecimal digits: the text stays text wherever RTF holds it.
std::string EscapeRtfText(std::string_view text);
// Only the characters from 128 on -> "\'" + two hexadecimal digits.
std::string EscapeRtfHighChars(std::string_view text);
// Blank -> "@", "%" -> "%%", "\" and characters from 128 on -> "%" + two
// hexadecimal digits.
std::string EncodeWinHelpName(std::string_view text);
// As EncodeWinHelpName, and "~" -> "%0D" (a line break), "§" -> "%2C" (a comma;
// callers first turn the commas of a text into "§").
std::string EncodeWinHelpArgument(std::string_view text);

// ---------------------------------------------------------------- markup-argument escapes
// A value made safe inside the argument list of a markup code and inside the
// editor's `vr` attributes: the script-parameter codec under these names.
inline std::string EncodeMarkupArgument(std::string_view text) { return EncodeParamValue(text); }
inline std::string DecodeMarkupArgument(std::string_view text) { return DecodeParamValue(text); }
inline std::string DecodeMarkupArgumentInline(std::string_view text) { return DecodeParamValueInline(text); }

// ---------------------------------------------------------------- checksum
// CRC-16/ARC of the text's bytes ("123456789" gives 0xBB3D; empty gives 0).
std::uint16_t TextCrc16(std::string_view text);
