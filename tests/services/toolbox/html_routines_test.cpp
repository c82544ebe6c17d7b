/*
 * Checks two HTML helpers against expected strings. One builds the read-only end-marker span from
 * a marker name. The other builds id and class attributes from a space-separated word list, where
 * words starting with "#" name the id and the other words become classes.
 */
#include "services/toolbox/html_routines.h"

#include <gtest/gtest.h>

TEST(HtmlRoutines, EndMarkerSpan) {
  EXPECT_EQ(MakeEndMarkerSpan("if"), R"(<span CONTENTEDITABLE="false" class="vr-end-if" vr="if"></span>)");
  EXPECT_EQ(MakeEndMarkerSpan("expand-titre"),
            R"(<span CONTENTEDITABLE="false" class="vr-end-expand-titre" vr="expand-titre"></span>)");
}

TEST(HtmlRoutines, IdAndClassAttributes) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"#main big red", R"( id="main" class="big red")"},
      {"#a #b", R"( id="b")"},
      {"", ""},
      {"   ", ""},
      {"note", R"( class="note")"},
      {"  left   #x  wide ", R"( id="x" class="left wide")"},
      // "#" alone names an empty id, which gives no attribute.
      {"# box", R"( class="box")"},
      // A hostile word cannot leave its attribute.
      {"#a\"b x<y&z", R"( id="a&quot;b" class="x&lt;y&amp;z")"},
  };
  // When several words start with "#", the last one gives the id. Spaces around and between words
  // never reach the output.
  for (const Case& c : cases) EXPECT_EQ(BuildIdClassAttributes(c.text), c.expected) << c.text;
}
