// The code under the source editor's caret: its kind and what gets selected.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/code_at_caret.h"

namespace {
// A text with its selection written in it: "[" and "]" around a selection,
// or "|" for a caret with nothing selected.
struct TMarked {
  std::string text;
  std::size_t start = 0, end = 0;
};

TMarked Parse(const std::string& marked) {
  TMarked m;
  for (char c : marked) {
    if (c == '[' || c == '|') m.start = m.text.size();
    if (c == ']' || c == '|') m.end = m.text.size();
    if (c != '[' && c != ']' && c != '|') m.text += c;
  }
  if (marked.find('[') != std::string::npos && marked.find(']') == std::string::npos) m.end = m.start;
  return m;
}

std::string Mark(const std::string& text, std::size_t start, std::size_t length) {
  if (length == 0) return text.substr(0, start) + "|" + text.substr(start);
  return text.substr(0, start) + "[" + text.substr(start, length) + "]" + text.substr(start + length);
}
}  // namespace

TEST(CodeAtCaret, KindsAndSelectionsTable) {
  struct TCase {
    const char* given;
    int kind;
    const char* selected;
  };
  // "\xB6" is the paragraph end mark.
  const TCase cases[] = {
      // Plain text keeps the author's selection.
      {"voir [ici] maintenant", 0, "voir [ici] maintenant"},
      {"voir ici| maintenant", 0, "voir ici| maintenant"},
      // A click in a font run or a picture selects the code whole.
      {"a <<FNT(Ti|tre,-,-,-,G)>> b", 4, "a [<<FNT(Titre,-,-,-,G)>>] b"},
      {"a [<<FNT(x,-,-,-,G)>>] b", 4, "a [<<FNT(x,-,-,-,G)>>] b"},
      {"<<BMP(C,im|age.png)>>", 109, "[<<BMP(C,image.png)>>]"},
      {"<<  256(C,a.bmp|)>>", 111, "[<<  256(C,a.bmp)>>]"},
      // Nested codes: the innermost around the caret, else the outer one.
      {"<<FNT(a <<BM|P(x)>> b)>>", 109, "<<FNT(a [<<BMP(x)>>] b)>>"},
      {"<<FNT(a <<BMP(x)>> b|)>>", 4, "[<<FNT(a <<BMP(x)>> b)>>]"},
      // Caret between the two ">" of the closing: still inside.
      {"x <<ICB(a)>|> y", 147, "x [<<ICB(a)>>] y"},
      // Tables and aligned paragraphs are taken whole, nested ones matched.
      {"<<TA|BLE 1>>a<<TABLE 2>>b<</TABLE>>c<</TABLE>>d", 122, "[<<TABLE 1>>a<<TABLE 2>>b<</TABLE>>c<</TABLE>>]d"},
      {"<<ALI|GNE : Centr\xE9 >>t<<ALIGNE : Gauche>>u<<\xB6>>v<<\xB6>> w", 130,
       "[<<ALIGNE : Centr\xE9 >>t<<ALIGNE : Gauche>>u<<\xB6>>v<<\xB6>>] w"},
      {"x << ALI|GNE : Droite>>t<<\xB6>> y", 130, "x [<< ALIGNE : Droite>>t<<\xB6>>] y"},
      {"<<TABLE|>>a", 122, "[<<TABLE>>]a"},
      // Paragraph codes; other codes answer 2 once selected.
      {"<<RETR|AIT : 1,2,3 >>", 5, "[<<RETRAIT : 1,2,3 >>]"},
      {"t<<\xB6|>>", 5, "t[<<\xB6>>]"},
      {"<<GR|AS>>", 2, "[<<GRAS>>]"},
      // Links and macro links are selected for their properties dialog,
      // unless they hold codes of their own (three "<<" or more).
      {"x <<JMP(lie|n,cible)>>", caret_kind::JumpLink, "x [<<JMP(lien,cible)>>]"},
      {"x <<MCR(Next():sui|te)>>", caret_kind::MacroLink, "x [<<MCR(Next():suite)>>]"},
      {"<<JMP(<<A>><<B>>,c|)>>", 2, "[<<JMP(<<A>><<B>>,c)>>]"},
      // The paragraph mark of an aligned paragraph in UTF-8 (the editor's own text).
      {"x << ALI|GNE : Droite>>t<<\xC2\xB6>> y", 130, "x [<< ALIGNE : Droite>>t<<\xC2\xB6>>] y"},
      {"<<DIV(|END)>>", 2, "[<<DIV(END)>>]"},
      // A name of the alias list.
      {"<<monal|ias >>", 113, "[<<monalias >>]"},
      // A selection that takes in whole codes stays as it is, unless it
      // starts on one: a "<<" at the caret is under it.
      {"[x<<GRAS>>]", 0, "[x<<GRAS>>]"},
      {"[<<GRAS>>x]", 2, "[<<GRAS>>]x"},
      // A selection that ends inside a code, a caret before a lone ">>".
      {"ab [cd <<G]RAS>>", 2, "ab [cd <<G]RAS>>"},
      {"ab|c>> d", 2, "ab|c>> d"},
      // A code never closed: plain text.
      {"texte <<FNT(a|b", 0, "texte <<FNT(a|b"},
  };
  const auto isAlias = [](std::string_view name) { return name == "monalias"; };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.given);
    const TMarked m = Parse(c.given);
    const TCodeAtCaret r = ClassifyCodeAtCaret(m.text, m.start, m.end, isAlias);
    EXPECT_EQ(r.Kind, c.kind);
    EXPECT_EQ(Mark(m.text, r.Start, r.Length), c.selected);
  }
  EXPECT_EQ(ClassifyCodeAtCaret("", 0, 0, isAlias).Kind, 2);
}

namespace {

// A click looks no further than the longest code: far text before the caret
// costs nothing, and a code longer than that is not taken for one.
TEST(CodeAtCaretReach, TheSearchStopsAtTheLongestCode) {
  const std::string far(kLongestCode + 100, 'x');
  const std::string text = far + "<<BMP(C,a.gif)>> y";
  const TCodeAtCaret code = ClassifyCodeAtCaret(text, far.size() + 5, far.size() + 5, {});
  EXPECT_EQ(code.Kind, 109);
  EXPECT_EQ(code.Start, far.size());
  const TCodeAtCaret plain = ClassifyCodeAtCaret(text, text.size() - 1, text.size() - 1, {});
  EXPECT_EQ(plain.Kind, 0);
  const std::string huge = "<<FNT(-,-,-,G:" + far + ")>>";
  // Only a closing ahead: the caret before a ">>", nothing selected.
  const TCodeAtCaret inside = ClassifyCodeAtCaret(huge, huge.size() - 10, huge.size() - 10, {});
  EXPECT_EQ(inside.Kind, caret_kind::BeforeClosing);
  EXPECT_EQ(inside.Length, 0u);
}

}  // namespace
