// The caption and the target of a link element, the same for every caller:
// the link list's splitter and the editor's form of it.
#include <gtest/gtest.h>

#include "services/toolbox/editor_commands.h"
#include "services/toolbox/link_markup.h"

TEST(SplitLinkMarkup, CaptionAndTargetOfEachFormOfLink) {
  // The tricky ones (from the nested element on) are where the editor's
  // commands once split links their own way.
  const struct {
    const char* element;
    const char* caption;
    const char* target;
  } cases[] = {
      {"<<JMP(Voir,Intro)>>", "Voir", "Intro"},
      {"<<JMP(a, b, Suite )>>", "a, b", "Suite"},
      {"<<JMP(Voir,%Intro)>>", "Voir", "Intro"},  // the plain-look mark
      {"<<MCR(Ouvrir:ExecFile(x,y))>>", "Ouvrir", "ExecFile(x,y)"},
      {"<<MCR(Ouvrir,Macro)>>", "Ouvrir", "Macro"},
      {"<<JMP(<<GLY(3)>>,Intro)>>", "<<GLY(3)>>", "Intro"},
      {"<<JMP(<<FNT(Arial,10,-,G:Gras)>>,Intro)>>", "<<FNT(Arial,10,-,G:Gras)>>", "Intro"},
      {"<<MCR(<<BMP(C,a.png)>>:<<x>>)>>", "<<BMP(C,a.png)>>", "<<x>>"},
      {"JMP(sans crochets,Cible)", "sans crochets", "Cible"},
      {"<<JMP(sans cible)>>", "sans cible", ""},
      {"<<JMP(<<GLY(<<ICO(3)>>)>>,Cible)>>", "<<GLY(<<ICO(3)>>)>>", "Cible"},
      {"<<MCR(<<GLY(<<ICO(3)>>)>>:ExecFile(a.txt))>>", "<<GLY(<<ICO(3)>>)>>", "ExecFile(a.txt)"},
      {"<<JMP(Voir,Cible>>", "Voir", "Cible"},  // no ")": the arguments run to the end
      {"<<JMP(Note : lire,Cible)>>", "Note : lire", "Cible"},
      {"<<MCR(Voir : ceci:ExecFile(a.txt))>>", "Voir : ceci", "ExecFile(a.txt)"},
      {"<<JMP(a > b,Titre > suite)>>", "a > b", "Titre > suite"},
      {"<<JMP(Voir,Titre>)>>", "Voir", "Titre>"},
      {"<<JMP(Voir (suite),Chapitre (2))>>", "Voir (suite)", "Chapitre (2)"},
      {"<<JMP(f(g(x)),h(y))>>", "f(g(x))", "h(y)"},
      {"<<MCR(<<FNT(Arial,10)>>:Macro:Suite)>>", "<<FNT(Arial,10)>>:Macro", "Suite"},
      {"<<JMP()>>", "", ""},
      {"sans code", "", ""},
  };
  for (const auto& c : cases) {
    std::string target, caption;
    SplitLinkMarkup(c.element, target, caption);
    EXPECT_EQ(caption, c.caption) << c.element;
    EXPECT_EQ(target, c.target) << c.element;
    const TLinkParts parts = SplitLinkMarkup(std::string(c.element));
    EXPECT_EQ(parts.Caption, c.caption) << c.element;
    EXPECT_EQ(parts.Target, c.target) << c.element;
    EXPECT_EQ(GetLinkCaption(c.element), c.caption) << c.element;
  }
}

