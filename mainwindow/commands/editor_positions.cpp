/*
 * Converts between character positions of the Windows-1252 text and Scintilla's UTF-8 byte
 * positions. It asks the editor to count the characters over a byte range, or to step a number of
 * characters from the start. Selection reads turn bytes into characters, while selecting and
 * replacing turn characters into bytes.
 */
#include "mainwindow/commands/editor_positions.h"

#include "platform/scintilla/qscintilla.h"
#include "services/text/qtext.h"

namespace {

long Bytes(QsciScintilla* editor, std::size_t chars) {
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  const long total = editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, length);
  // A character position at or past the end maps to the document length, so a range reaching
  // beyond the text selects up to its end.
  if (static_cast<long>(chars) >= total) return length;
  return editor->SendScintilla(QsciScintillaBase::SCI_POSITIONRELATIVE, 0UL, static_cast<long>(chars));
}

std::size_t Chars(QsciScintilla* editor, long bytes) {
  return static_cast<std::size_t>(editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0UL, bytes));
}

}  // namespace

// A null editor gives an empty string; the other functions dereference the editor and need a
// non-null one.
std::string EditorText(QsciScintilla* editor) { return editor != nullptr ? QStringToAnsi(editor->text()) : std::string(); }

std::size_t EditorSelectionStart(QsciScintilla* editor) {
  return Chars(editor, editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

std::size_t EditorSelectionEnd(QsciScintilla* editor) {
  return Chars(editor, editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void SelectEditorRange(QsciScintilla* editor, std::size_t start, std::size_t end) {
  editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(Bytes(editor, start)),
                        Bytes(editor, end));
}

void ReplaceEditorRange(QsciScintilla* editor, std::size_t start, std::size_t end, const std::string& text) {
  // The replacement goes through the selection, which is why the caret ends after the inserted
  // text.
  SelectEditorRange(editor, start, end);
  editor->replaceSelectedText(AnsiToQString(text));
}
