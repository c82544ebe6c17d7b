#pragma once
// The code of the topic markup under the source editor's caret: which kind it
// is and how much of the text it covers, so that a click inside a code selects
// it whole and the main window knows what the author pointed at.
#include <cstddef>
#include <string_view>

#include "topic/markup/markup_grammar.h"

// The kinds the main window tells apart at the caret, besides the object
// kinds of the markup (FNT 4, BMP 109, ...), which keep their numbers.
namespace caret_kind {
constexpr int PlainText = 0;       // no code under the caret
constexpr int OpenCode = 1;        // a "<<" before the caret that nothing closes
constexpr int BeforeClosing = 2;   // the caret before a ">>" with no code open
constexpr int OtherCode = 3;
constexpr int ParagraphCode = 5;   // ALIGNE, RETRAIT, ESPACE, CADRE, INTACT, the paragraph end
constexpr int Table = 122;         // a whole table, nested ones included
constexpr int Paragraph = 130;     // a whole aligned paragraph up to its end mark
constexpr int Alias = 113;         // a name of the project's alias list
// A link or macro-link code of fewer than three codes: not a kind of its
// own, its properties dialog opens at once.
constexpr int JumpLink = -1;
constexpr int MacroLink = -2;
}  // namespace caret_kind

// The longest code looked for around the caret, in characters: far beyond
// what the system writes (a macro link is cut at 16384).
constexpr std::size_t kLongestCode = 32768;

struct TCodeAtCaret {
  int Kind = caret_kind::PlainText;
  // What is selected afterwards (0-based, in characters of the text).
  std::size_t Start = 0;
  std::size_t Length = 0;
};

// `text` is the editor's text, `caret` the start of its selection and
// `selectionEnd` its end (equal to `caret` when nothing is selected). A code
// that encloses the caret (a "<<" at the caret counts) becomes the selection;
// TABLE and ALIGNE codes take their whole block. When the caret does not lie
// in the final selection, the answer is plain text with nothing selected at
// the caret. Names of the alias list are recognised through `isAlias`.
// The text may be Windows-1252 or UTF-8: the paragraph mark is found in
// either.
TCodeAtCaret ClassifyCodeAtCaret(std::string_view text, std::size_t caret, std::size_t selectionEnd,
                                 const TAliasTest& isAlias);

class QsciScintilla;
// The same on a source editor, in its own buffer (UTF-8, byte positions):
// nothing of the text is copied, so a click costs the same in any topic.
// The code found is selected; the answer's positions are in bytes.
TCodeAtCaret SelectCodeAtCaret(QsciScintilla* editor, const TAliasTest& isAlias);
