#pragma once
// The text rules behind the source editor's commands: what a command turns
// the text or the selection into. No widget here; the commands read the
// editor, apply a rule and write the answer back, so the rules are tested on
// plain texts. Positions are 0-based, in characters of the text.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/classes.h"

// A change of the text: [Start, End) becomes Text.
struct TTextEdit {
  bool Apply = false;
  std::size_t Start = 0;
  std::size_t End = 0;
  std::string Text;
};

// Where the caret goes when it leaves the code selected at [start, start +
// length) of kind `kind`: before a code that opens a run (kinds 1 to 4),
// after any other.
std::size_t CaretOutsideCode(int kind, std::size_t start, std::size_t length);

// Ctrl+Enter: the paragraph that ends at the caret aligned with `word`
// ("Gauche", "Centré", "Droite"); no change at the text's first 3 characters
// or inside a paragraph already aligned.
TTextEdit AlignParagraphEdit(std::string_view text, std::size_t caret, std::string_view word);
// Ctrl+1 to Ctrl+6: the line up to the caret as a title component of that
// level; `title` receives the line's text. No change at the text's first 3
// characters or on an empty line.
TTextEdit TitleComponentEdit(std::string_view text, std::size_t caret, int level, std::string& title);

// The selection with the six paragraph codes in front: codes at its start
// that the new ones replace are removed, and it ends with its paragraph mark.
std::string ApplyParagraphCodes(std::string selection, const std::array<std::string, 6>& codes);

// Each line of `text` (CR LF) in macro links "<<" macro ":" piece ")>>", a
// line cut into pieces so that no link is longer than 16384 characters (a
// code or a field is never cut in two). Empty lines stay empty.
std::string WrapLinesInMacroLinks(std::string_view text, std::string_view macro);
constexpr std::size_t kMacroLinkLimit = 16384;

// ---- typing corrections
// The replacement of a typed word from the list of pairs (even lines: wrong
// forms separated by ";"; next line: the right form), compared exactly; ''
// when none.
std::string ReplacementFor(const TStringList& pairs, std::string_view word);
// A web or mail address typed as a word becomes its link macro; '' for any
// other word.
std::string AddressLinkFor(std::string_view word);
// The start of the word that ends at `end` (the separator's position):
// after the last control character, blank or ">" before it.
std::size_t TypedWordStart(std::string_view text, std::size_t end);
// The characters after which a typed word is corrected.
bool IsWordSeparator(char c);

// ---- start-up lists
// The default of an empty heading font "h1" to "h6" of "Web Options".
std::string DefaultHeadingFont(int level);

// ---- the floating toolbar's actions that only reshape the selection
// The new text of the selection for toolbar action `code` with the class
// `cls` (empty when none applies); `handled` false for the actions that open
// a dialog or run a command instead.
std::string FormatToolText(int code, const std::string& selection, const std::string& cls, bool& handled);

// The text of a ".tvr:" template reference: the template's text with every
// "$name$" replaced by its value from the encoded parameter text.
std::string FillTemplateParameters(std::string templateText, std::string_view encodedParameters);

// The HTML tag of the tag buttons, by number; '' outside the table.
std::string HtmlTagByNumber(int n);
