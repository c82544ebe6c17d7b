/*
 * Colours topic markup for QScintilla. styleText scans whole lines, counting "<<" as opening a
 * code and ">>" as closing one only while a code is open. It stores each line's depth at its end
 * as Scintilla's line state. The next call starts from the previous line's state. A line whose end
 * depth changed drags the following line into the colouring, one line at a time, until the depths
 * agree again.
 */
#include "mainwindow/markup_lexer.h"

#include <QColor>
#include <QFont>
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {
// Names of the codes that lead somewhere: jumps, popups, macros and web links.
bool IsLinkName(const std::string& name) {
  return name == "JMP" || name == "POP" || name == "MCR" || name == "LNK" || name == "WWW" || name == "URL";
}

// Bytes of 0x80 and above count as name bytes, so multi-byte characters in a code name stay in the
// name.
bool IsNameByte(unsigned char c) { return std::isalnum(c) != 0 || c == '#' || c == '@' || c == '_' || c >= 0x80; }
}  // namespace

TMarkupLexer::TMarkupLexer(QObject* parent) : QsciLexerCustom(parent) {}

QString TMarkupLexer::description(int style) const {
  switch (style) {
    case Text: return QStringLiteral("Texte");
    case CodeName: return QStringLiteral("Code");
    case CodeArguments: return QStringLiteral("Paramètres");
    case LinkName: return QStringLiteral("Lien");
    case ParagraphMark: return QStringLiteral("Paragraphe");
    default: return QString();
  }
}

QColor TMarkupLexer::defaultColor(int style) const {
  switch (style) {
    case CodeName: return QColor(0x00, 0x00, 0x90);
    case CodeArguments: return QColor(0x80, 0x40, 0x00);
    case LinkName: return QColor(0x00, 0x70, 0xC0);
    case ParagraphMark: return QColor(0x90, 0x90, 0x90);
    default: return QColor(0x00, 0x00, 0x00);
  }
}

QFont TMarkupLexer::defaultFont(int style) const {
  QFont font(QStringLiteral("Monospace"), 10);
  font.setStyleHint(QFont::TypeWriter);
  if (style == CodeName || style == LinkName) font.setBold(true);
  return font;
}

void TMarkupLexer::styleText(int start, int end) {
  QsciScintilla* ed = editor();
  if (ed == nullptr || end <= start) return;
  const int length = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLENGTH));
  // Colouring always restarts at the beginning of the line holding start, with the depth left by
  // the line before it.
  int line = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start));
  int pos = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line));
  int depth = line > 0 ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line - 1)) : 0;
  int limit = std::min(end, length);

  while (pos < limit) {
    // One line at a time: its depth at the end decides whether the lines
    // after it, already coloured, must be coloured again.
    const int lineEnd = std::min(
        static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1)) > pos
            ? static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line + 1))
            : length,
        length);
    const int count = lineEnd - pos;
    // One byte more than the line, for the terminating zero that SCI_GETTEXTRANGE writes.
    std::vector<char> buffer(static_cast<std::size_t>(count) + 1, '\0');
    ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, pos, lineEnd, buffer.data());
    const auto* text = reinterpret_cast<const unsigned char*>(buffer.data());

    startStyling(pos);
    int i = 0;
    while (i < count) {
      if (text[i] == '<' && i + 1 < count && text[i + 1] == '<') {
        // A "<<" always opens a code, even inside another one; the name is the run of name bytes
        // after it.
        ++depth;
        int j = i + 2;
        while (j < count && IsNameByte(text[j])) ++j;
        const std::string name(reinterpret_cast<const char*>(text + i + 2), static_cast<std::size_t>(j - i - 2));
        // "<<¶>>": the paragraph mark, coloured whole.
        if (name == "\xC2\xB6" && j + 1 < count && text[j] == '>' && text[j + 1] == '>') {
          setStyling(j + 2 - i, ParagraphMark);
          --depth;
          i = j + 2;
          continue;
        }
        // Only the "<<" and the name take the name style; what follows is coloured as arguments
        // until the matching ">>".
        setStyling(j - i, IsLinkName(name) ? LinkName : CodeName);
        i = j;
      } else if (text[i] == '>' && i + 1 < count && text[i + 1] == '>' && depth > 0) {
        --depth;
        setStyling(2, CodeName);
        i += 2;
      } else {
        // Plain runs stop at the next "<<" or at a ">>" that closes a code; a ">>" at depth 0 is
        // ordinary text. Example: a line "<<JMP a" ends at depth 1, so on the next line "b>>" the
        // "b" is coloured as arguments.
        int j = i + 1;
        while (j < count && !(text[j] == '<' && j + 1 < count && text[j + 1] == '<') &&
               !(text[j] == '>' && j + 1 < count && text[j + 1] == '>' && depth > 0))
          ++j;
        setStyling(j - i, depth > 0 ? CodeArguments : Text);
        i = j;
      }
    }
    const int previous = static_cast<int>(ed->SendScintilla(QsciScintillaBase::SCI_GETLINESTATE, line));
    ed->SendScintilla(QsciScintillaBase::SCI_SETLINESTATE, line, depth);
    pos = lineEnd;
    ++line;
    // When the last requested line ends at a different depth from before, the limit moves one line
    // on, and this repeats for as long as each new line's depth changes.
    if (pos >= limit && previous != depth && pos < length) {
      limit = std::min(length, pos + 1);  // colour the next line too
    }
    // An empty line at the end of the text would not move pos, so the loop stops there.
    if (count == 0) break;
  }
}
