#pragma once
// The colouring of topic markup in the source editors: the codes ("<<" ...
// ">>", nested codes included) stand out from the text, their names in bold,
// links in their own colour and paragraph marks in grey. Each line keeps the
// depth of codes still open at its end, so a code that runs over several
// lines is coloured as one and only the lines a change affects are coloured again.
#include "platform/scintilla/qscintilla_lexer.h"

class TMarkupLexer : public QsciLexerCustom {
 public:
  enum Style { Text = 0, CodeName = 1, CodeArguments = 2, LinkName = 3, ParagraphMark = 4 };

  explicit TMarkupLexer(QObject* parent = nullptr);

  const char* language() const override { return "Varnel"; }
  QString description(int style) const override;
  QColor defaultColor(int style) const override;
  QFont defaultFont(int style) const override;
  void styleText(int start, int end) override;
};
