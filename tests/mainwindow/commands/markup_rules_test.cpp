// The text rules behind the source editor's commands, on plain texts.
#include <gtest/gtest.h>

#include <string>

#include "mainwindow/commands/markup_rules.h"

namespace {

// `text` with the edit applied.
std::string Applied(std::string text, const TTextEdit& edit) {
  // An edit whose Apply flag is off leaves the text as it was. This lets the cases that expect no
  // change compare the result against their own input.
  if (!edit.Apply) return text;
  // Replaces the range [Start, End) with the edit's Text, so it relies on Start <= End. With Start
  // 9, End 9 and Text "x", the text gets "x" inserted at 9.
  return text.replace(edit.Start, edit.End - edit.Start, edit.Text);
}

// Kinds 1 to 4 send the caret to the code's start, while kinds 109 and 122 send it past the end.
// For example, kind 109 at 10 with length 20 gives 10 + 20 = 30. Kind 0 with nothing selected
// keeps the caret where it is.
TEST(MarkupRules, TheCaretLeavesACodeBeforeARunAndAfterAnyOther) {
  // A font run selected at 10 with 20 characters: the caret goes to 10,
  // never to 10 - 20.
  struct TCase {
    int kind;
    std::size_t start, length, caret;
  };
  for (const TCase& c : {TCase{4, 10, 20, 10}, TCase{1, 3, 8, 3}, TCase{2, 0, 5, 0}, TCase{3, 5, 50, 5},
                         TCase{109, 10, 20, 30}, TCase{122, 0, 7, 7}, TCase{0, 4, 0, 4}}) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(CaretOutsideCode(c.kind, c.start, c.length), c.caret);
  }
}

// Each case gives a text and a caret, and the expected text once the alignment edit is applied.
// Trailing spaces are dropped and CR LF follows the paragraph end mark. The paragraph starts after
// the last line break or paragraph end before the caret.
TEST(MarkupRules, ParagraphsAreAlignedUpToTheCaret) {
  struct TCase {
    const char* name;
    std::string text;
    std::size_t caret;
    std::string expected;
  };
  const TCase cases[] = {
      {"a line", "Bonjour  ", 9, "<<ALIGNE : Gauche>>Bonjour<<\xB6>>\r\n"},
      {"after a line break", "Titre\r\nBonjour  ", 16, "Titre\r\n<<ALIGNE : Gauche>>Bonjour<<\xB6>>\r\n"},
      {"after a paragraph end", "<<ALIGNE : Droite>>a<<\xB6>>suite", 30,
       "<<ALIGNE : Droite>>a<<\xB6>><<ALIGNE : Gauche>>suite<<\xB6>>\r\n"},
      {"inside an aligned paragraph", "<<ALIGNE : Droite>>texte<<\xB6>>", 21, "<<ALIGNE : Droite>>texte<<\xB6>>"},
      {"at the text's start", "Bon", 3, "Bon"},
  };
  // The last two cases expect their own input back, so no alignment is written for them.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Applied(c.text, AlignParagraphEdit(c.text, c.caret, "Gauche")), c.expected);
  }
}

TEST(MarkupRules, ALineBecomesATitleComponent) {
  std::string title;
  const std::string text = "<<BMP(C,a.gif)>>Introduction";
  // The text after the leading picture code becomes the title. It is handed back through `title`
  // and written as a title reference with Niveau set to the level passed, 2 here.
  const TTextEdit edit = TitleComponentEdit(text, text.size(), 2, title);
  EXPECT_EQ(title, "Introduction");
  EXPECT_EQ(Applied(text, edit),
            "<<BMP(C,a.gif)>><<REF(title.spr:titre=Introduction,css=,Signet=true,Niveau=2)>>\r\n");
  // A line that already ends at the caret, or an empty line before it, gives no edit.
  EXPECT_FALSE(TitleComponentEdit("a\r\n", 3, 1, title).Apply);
  EXPECT_FALSE(TitleComponentEdit("ab\r\n\r\nxy", 6, 1, title).Apply);  // an empty line
}

// Only the non-empty entries of the six are written, in array order. In the second call every
// leading paragraph code, both ESPACE codes included, is replaced. The text keeps a single
// paragraph end mark.
TEST(MarkupRules, ParagraphCodesReplaceTheLeadingOnes) {
  const std::array<std::string, 6> codes{"<<ALIGNE : Centr\xE9>>", "", "<<ESPACE : 1,2,3 >>", "", "<<INTACT>>", ""};
  EXPECT_EQ(ApplyParagraphCodes("texte", codes), "<<ALIGNE : Centr\xE9>><<ESPACE : 1,2,3 >><<INTACT>>texte<<\xB6>>");
  EXPECT_EQ(ApplyParagraphCodes("<<ALIGNE : Gauche>><<ESPACE : 0,0,0 >><<ESPACE : 9,9,9 >><<CADRE : a,b>>texte<<\xB6>>",
                                codes),
            "<<ALIGNE : Centr\xE9>><<ESPACE : 1,2,3 >><<INTACT>>texte<<\xB6>>");
}

// The 20000-character line needs more than one link, because each link stays within
// kMacroLinkLimit. The blank line between the two lines survives the wrapping.
TEST(MarkupRules, LongLinesBecomeSeveralMacroLinks) {
  const std::string macro = "MCR(Next()";
  const std::string line(20000, 'a');
  const std::string wrapped = WrapLinesInMacroLinks(line + "\r\n\r\ncourt", macro);
  // Two links for the long line, an empty line, one link for the short one.
  std::size_t links = 0;
  std::size_t text = 0;
  for (std::size_t at = wrapped.find("<<MCR(Next():"); at != std::string::npos;
       at = wrapped.find("<<MCR(Next():", at + 1)) {
    const std::size_t end = wrapped.find(")>>", at) + 3;
    EXPECT_LE(end - at, kMacroLinkLimit);
    // The link minus its fixed wrapper "<<MCR(Next():)>>" is the caption. Summed over all links,
    // that gives 20000 characters for the long line plus 5 for "court".
    text += end - at - std::string("<<MCR(Next():)>>").size();
    ++links;
  }
  EXPECT_EQ(links, 3u);
  EXPECT_EQ(text, 20000u + 5u);
  EXPECT_NE(wrapped.find(")>>\r\n\r\n<<MCR(Next():court)>>"), std::string::npos);
}

TEST(MarkupRules, TypedWordsAreReplacedOrLinked) {
  // Judging by the cases below, entries come in pairs: a line of variants separated by ";", then
  // the word they become. Matching keeps case, so "Qqn" is left alone.
  TStringList pairs;
  pairs.Add("chaque;chaques");
  pairs.Add("chaque");
  pairs.Add("qqn");
  pairs.Add("quelqu'un");
  struct TCase {
    const char* word;
    const char* replacement;
    const char* link;
  };
  for (const TCase& c : {TCase{"chaques", "chaque", ""}, TCase{"qqn", "quelqu'un", ""}, TCase{"Qqn", "", ""},
                         TCase{"www.x.fr", "", "<<MCR(EF(http://www.x.fr):www.x.fr)>>"},
                         TCase{"mailto:a@b.fr", "", "<<MCR(EF(mailto:a@b.fr):mailto:a@b.fr)>>"},
                         TCase{"mot", "", ""}}) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(ReplacementFor(pairs, c.word), c.replacement);
    EXPECT_EQ(AddressLinkFor(c.word), c.link);
  }
  // The word starts after the last ">>" or line break before the caret: 18 gives 10, just past
  // "<<B>>", and 7 in "un\r\nmot" gives 4.
  EXPECT_EQ(TypedWordStart("voir <<B>>www.x.fr", 18), 10u);
  EXPECT_EQ(TypedWordStart("un\r\nmot", 7), 4u);
  for (char c : std::string(" \"',.;\xA0")) EXPECT_TRUE(IsWordSeparator(c)) << int(c);
  EXPECT_FALSE(IsWordSeparator('a'));
}

// Levels 1 to 6 have a default font, and level 7 has none.
TEST(MarkupRules, HeadingFontsHaveTheirDefaults) {
  EXPECT_EQ(DefaultHeadingFont(1), "Arial,24,0,1,0");
  EXPECT_EQ(DefaultHeadingFont(3), "Arial,14,0,1,0");
  EXPECT_EQ(DefaultHeadingFont(6), "Arial,8,0,1,0");
  EXPECT_EQ(DefaultHeadingFont(7), "");
}

// `handled` tells whether the code reshapes the selection. Codes 6 and 150 need a class, and codes
// 7 and 2 are never reshaped here.
TEST(MarkupRules, ToolbarActionsReshapeTheSelection) {
  struct TCase {
    int code;
    const char* selection;
    const char* cls;
    const char* expected;  // nullptr: not a reshaping action
  };
  const TCase cases[] = {
      {6, "texte", "note", "<<ALIGNE : note,Gauche>>texte<<\xB6>>"},
      {6, "texte", "", nullptr},
      {30, "un\r\ndeux", "boite", "<<DIV(boite)>>un\r\ndeux<<DIV(END)>>"},
      // A division selected whole: its opening code changes, its content stays.
      {30, "<<DIV(old)>>\r\nx<<DIV(END)>>", "boite", "<<DIV(boite)>>\r\nx<<DIV(END)>>"},
      {30, "un mot", "boite", "<<FNT(boite.-,-,-,-:)>>un mot<<FNT(END)>>"},
      {31, "gras", "", "<<FNT(-,-,-,G:)>>gras<<FNT(END)>>"},
      {32, "pench\xE9", "", "<<FNT(-,-,-,I:)>>pench\xE9<<FNT(END)>>"},
      {150, "x", "cadre", "<<DIV(cadre|500,100,16777215,,0,16777215,0)>>x<<DIV(END)>>"},
      {150, "x", "", nullptr},
      {160, "code", "", "<<WEB(pre)>>code<<WEB(/PRE)>>"},
      {160, "code", "src", "<<WEB(pre class=\"src\")>>code<<WEB(/PRE)>>"},
      {201, "Un\r\nDeux", "", "<<ICB(Un)>>Un<<ICB(Deux)>>Deux"},
      {501, "A\r\nB\r\nC", "t",
       "<<REF(title.spr:titre=A,css=t,Signet=true,Niveau=1)>><<REF(title.spr:titre=B,css=t,Signet=true,Niveau=1)>>"
       "<<REF(title.spr:titre=C,css=t,Signet=true,Niveau=1)>>"},
      {600, "a", "", "<<ALIGNE : Gauche>>a<<\xB6>>"},
      {601, "a", "c", "<<ALIGNE : c,Centr\xE9>>a<<\xB6>>"},
      {602, "a", "", "<<ALIGNE : Droite>>a<<\xB6>>"},
      {800, "Suite", "", "<<MCR(Next():Suite)>>"},
      {801, "Avant", "lien", "<<MCR(Prev():Avant^\xA8lien)>>"},
      {802, "Sommaire", "", "<<MCR(Contents():Sommaire)>>"},
      {804, "Haut", "", "<<MCR(up():Haut)>>"},
      {803, "Chapitre", "c", "<<REF(linktopchapter.spr:css=c,Texte=Chapitre)>>"},
      {7, "lignes", "", nullptr},
      {2, "lien", "", nullptr},
  };
  // The text is only checked when the action is handled; otherwise only the flag is.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.code);
    bool handled = false;
    const std::string text = FormatToolText(c.code, c.selection, c.cls, handled);
    EXPECT_EQ(handled, c.expected != nullptr);
    if (c.expected != nullptr) {
      EXPECT_EQ(text, c.expected);
    }
  }
}

// Each $name$ takes the value given for it, and %44 becomes character 44, a comma. A name with no
// value, such as $autre$, is left as written.
TEST(MarkupRules, TemplatesTakeTheirParameters) {
  EXPECT_EQ(FillTemplateParameters("<b>$titre$</b> $n$ $autre$", "titre=Bonjour%44 vous,n=3"),
            "<b>Bonjour, vous</b> 3 $autre$");
  // Tag numbers run from 0 to 40, and 41 gives the empty string.
  EXPECT_EQ(HtmlTagByNumber(0), "A");
  EXPECT_EQ(HtmlTagByNumber(31), "PRE");
  EXPECT_EQ(HtmlTagByNumber(40), "WBR");
  EXPECT_EQ(HtmlTagByNumber(41), "");
}

}  // namespace
