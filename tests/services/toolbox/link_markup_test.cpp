// The caption and the target of a link element.
#include <gtest/gtest.h>

#include "services/toolbox/link_markup.h"

TEST(SplitLinkMarkup, CaptionAndTargetOfEachFormOfLink) {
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
  };
  for (const auto& c : cases) {
    std::string target, caption;
    SplitLinkMarkup(c.element, target, caption);
    EXPECT_EQ(caption, c.caption) << c.element;
    EXPECT_EQ(target, c.target) << c.element;
  }
}
