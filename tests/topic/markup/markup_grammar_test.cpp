// The kinds of codes and the code reader.
#include <gtest/gtest.h>

#include "services/text/encoding.h"
#include "topic/markup/markup_grammar.h"

namespace {

struct KindCase {
  const char* content;
  int kind;
};

bool OnlyLogo(std::string_view name) { return name == "logo"; }

}  // namespace

TEST(MarkupGrammar, EveryCodeOfTheTableHasItsKind) {
  const KindCase cases[] = {
      {"###()", 157}, {"#IF(x)", 137}, {"256(C,a.bmp)", 111}, {"3DS(1,2)", 104}, {"@@@()", 156},
      {"AVI(1,2,a.avi)", 151}, {"ANI(a.gif)", 140}, {"BAN(1,2)", 149}, {"BKG(x)", 150}, {"BMP(C,a.gif)", 109},
      {"BPG()", 9996}, {"BSP(1,2)", 110}, {"BTN(a|b)", 105}, {"CBT(a)", 107}, {"CHK(a)", 106},
      {"DBT(a)", 121}, {"DIV(x)", 150}, {"DLL(a)", 115}, {"FIG(1)", 101}, {"FNT(Arial,1,2,G)", 4},
      {"GBL()", 9982}, {"ICB(x)", 147}, {"INP(a,1)", 108}, {"JMP(a,b)", 5}, {"MAP(C,a)", 148},
      {"MCR(a:b)", 117}, {"ONG(x)", 114}, {"PDF(x)", 155}, {"REF(a.spr)", 116}, {"ROJ(x)", 120},
      {"SCR(1)", 102}, {"TAB(1)", 200}, {"TXT(a)", 112}, {"WDG(1)", 103}, {"WEB(b)", 119},
      // The first letter alone decides for these, whatever follows it.
      {"JXY(a)", 5}, {"GZZ()", 9982}, {"OAB(x)", 114}, {"PQQ(x)", 155}, {"SAB(1)", 102}, {"2AB(x)", 111},
      {"3AB(x)", 104}, {"@AB()", 156}, {"AXY(x)", 140},
      // Three characters and "(" that name no code; names are case-sensitive.
      {"XYZ(a)", 0}, {"fnt(a)", 0}, {"BZZ(a)", 0}, {"#X(()", 0},
  };
  for (const KindCase& c : cases) EXPECT_EQ(GetMarkupCode(c.content, OnlyLogo), c.kind) << c.content;
}

TEST(MarkupGrammar, KeywordFormsTakeTheFirstTestThatHolds) {
  const KindCase cases[] = {
      {"$note", 9998}, {"#ELSE", 138}, {"#ELSE()", 138}, {"#END", 139}, {"#END()", 139}, {"&233", 9983},
      {"DEBUT ZONE FIXE", 128}, {"FIN ZONE FIXE:texte", 129}, {"ALIGNE :Gauche", 130}, {"ESPACE :1,2,3", 131},
      {"RETRAIT :1,2,3", 132},  // holds "TR", but the indent comes first
      {"INTACT", 133}, {"CADRE :Boite,Double", 135}, {"/TABLE", 123},
      {"END TABLEAU", 123},  // holds "TABLE", but the long end form comes first
      {"TABLE:100,200", 122}, {"TABLEAU:100", 122}, {"/TR", 127}, {"TR.classe:", 126},
      {"CENTRE", 126},  // any word holding "TR" is a row start
      {"/TD", 125}, {"TD.c:0,1@255", 124}, {"END LIGNE", 127}, {"DEBUT LIGNE", 126}, {"END CELLULE", 125},
      {"DEBUT CELLULE", 124}, {"logo", 113}, {"  logo  ", 113}, {"inconnu", 136}, {"", 136},
      // "$" and "&" count only at the start.
      {"x$y", 136}, {"x&1", 136},
  };
  for (const KindCase& c : cases) EXPECT_EQ(GetMarkupCode(c.content, OnlyLogo), c.kind) << c.content;
  EXPECT_EQ(GetMarkupCode("\xB6", OnlyLogo), 134);
}

TEST(MarkupGrammar, TheCodeReaderBalancesItsBrackets) {
  struct ReadCase {
    const char* text;
    std::size_t end;
  };
  const ReadCase cases[] = {
      {"<<A>>tail", 5},
      {"<<FNT(<<ICB(x)>>)>>rest", 19},  // a whole inner code stays inside
      {"<<<A>>b", 6},                    // three "<" count one opening
      {"<<A><>b", 6},                    // ">" after "<" after ">" completes a closing pair
      {"<<A>b>>c", 7},                   // a single ">" does not close
      {"<<A(<)>>", 8},
      {"<<unterminated", 14},            // runs to the end of the text
      {"<<A<<B>>", 8},                   // one pair still open at the end
  };
  for (const ReadCase& c : cases) EXPECT_EQ(ReadCodeEnd(c.text, 0), c.end) << c.text;
  EXPECT_EQ(ReadCodeEnd("ab<<X>>cd", 2), 7u);
}

TEST(MarkupGrammar, NothingAfterANulIsText) {
  const std::string text("ab\0cd", 5);
  EXPECT_EQ(MarkupLength(text), 2u);
  EXPECT_EQ(MarkupLength("abc"), 3u);
}
