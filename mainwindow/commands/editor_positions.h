#pragma once
// Positions of a source editor in characters of its Windows-1252 text, as
// the markup rules count them (Scintilla counts bytes of UTF-8).
#include <cstddef>
#include <string>

class QsciScintilla;

std::string EditorText(QsciScintilla* editor);
std::size_t EditorSelectionStart(QsciScintilla* editor);
std::size_t EditorSelectionEnd(QsciScintilla* editor);
void SelectEditorRange(QsciScintilla* editor, std::size_t start, std::size_t end);
// [start, end) becomes `text`; the caret ends after it.
void ReplaceEditorRange(QsciScintilla* editor, std::size_t start, std::size_t end, const std::string& text);
