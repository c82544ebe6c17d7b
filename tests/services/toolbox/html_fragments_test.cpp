// Reading ids and classes from start tags, stripping tags, and the applet object.
#include <gtest/gtest.h>

#include "services/toolbox/html_routines.h"

namespace {

TEST(HtmlFragments, IdOrClassOfAStartTag) {
  struct Case {
    const char* tag;
    const char* expected;
  } cases[] = {
      {R"(<div class="a b" id="main">)", "#main"},  // the id wins
      {R"(<p class="note wide">)", "note wide"},
      {R"(<p id="" class="x">)", "x"},
      {R"(<span id="open)", "#open"},  // a value runs to the end of the text
      {R"(<p>)", ""},
      {R"(<p data-id="x">)", ""},  // only the attribute itself counts
  };
  for (const Case& c : cases) EXPECT_EQ(GetTagIdOrClass(c.tag), c.expected) << c.tag;
}

TEST(HtmlFragments, StripTags) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"<b>gras</b> et <i>italique</i>", "gras et italique"},
      {"fin> début <b>x</b>", " début x"},  // a ">" first ends a tag begun before the text
      {"a < b", "a < b"},
      {"<b>x</b> a < b", "x a < b"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(StripHtmlTags(c.text), c.expected) << c.text;
}

TEST(HtmlFragments, AppletObjectForEveryBrowser) {
  EXPECT_EQ(JavaAppletObjectOpen("Carte", 300, 200),
            "\r\n<!--[if !IE]>\r\n"
            "<object classid=\"java:Carte.class\" type=\"application/x-java-applet\"  height=\"200\" width=\"300\" >\r\n"
            "<![endif]-->\r\n"
            "<object classid=\"clsid:8AD9C840-044E-11D1-B3E9-00805F499D93\" height=\"200\" width=\"300\" >\r\n"
            "<param name=\"code\" value=\"Carte\" >");
  EXPECT_EQ(JavaAppletObjectClose(), "</object>\r\n<!--[if !IE]>\r\n</object>\r\n<![endif]-->");
}

}  // namespace
