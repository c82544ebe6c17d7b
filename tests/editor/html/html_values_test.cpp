/*
 * Checks the editor's small HTML helpers against tables of inputs and expected outputs: URL
 * encoding, stripping line breaks, turning an entity into Windows-1252 text, decoding the entities
 * in a run of text, splitting a CSS rule, writing a colour as hex digits, and TTag's reading,
 * editing and rewriting of one tag's text. Each table loop streams the input after a failing
 * expectation, so a failure names the case that broke.
 */
#include "editor/html/html_values.h"

#include <gtest/gtest.h>

#include "editor/html/css_values.h"
#include "editor/html/html_tag.h"
#include "platform/vcl/graphics.h"

TEST(HtmlValues, UrlEncodingAndLineBreaks) {
  // A blank becomes "+", "/" becomes %2F and even the digit "1" is percent-encoded as %31, while
  // the letters stay as they are.
  EXPECT_EQ(UrlEncode("a b/1"), "a+b%2F%31");
  // These punctuation marks pass through unchanged, and a byte above 127 is written as two
  // upper-case hex digits.
  EXPECT_EQ(UrlEncode("x*-.@_Z\xE9"), "x*-.@_Z%E9");
  // The length 5 keeps the NUL inside the input; the encoding stops at it, so "cd" is lost.
  EXPECT_EQ(UrlEncode(std::string("ab\0cd", 5)), "ab");
  // A \r\n pair, a lone \r and a lone \n are all removed, with nothing put in their place.
  EXPECT_EQ(StripLineBreaks("a\r\nb\rc\nd"), "abcd");
}

TEST(HtmlValues, EntitiesToWindows1252) {
  const struct {
    const char* entity;
    const char* text;
  } cases[] = {
      {"AMP", "&"},   {"lt", "<"},     {"gt", ">"},       {"quot", "\""},     {"tilde", "~"},
      {"#233", "\xE9"}, {"#65", "A"},   {"iexcl", "\xA1"}, {"frac34", "\xBE"}, {"Times", "\xD7"},
      // A no-break space is the code page's no-break space, not a blank.
      {"nbsp", "\xA0"},
      // Above 255: the code page's character, else the topic markup's entity code.
      {"#8364", "\x80"}, {"#8217", "\x92"}, {"#12354", "<<&12354>>"}, {"#99999999999", "#99999999999"},
      {"#0", "#0"},     {"#x41", "#x41"}, {"zzz", "&zzz"},   {"", "&"},
  };
  // Names are given without "&" and ";". An unknown name comes back with its "&" put back, while a
  // numeric form that is zero, too large or hex comes back as written, without the "&".
  for (const auto& c : cases) EXPECT_EQ(HtmlEntityToChar(c.entity), c.text) << c.entity;
}

TEST(HtmlValues, DecodesEntitiesInText) {
  const struct {
    const char* text;
    const char* decoded;
  } cases[] = {
      {"a&lt;b&gt;", "a<b>"},
      {"x &amp; y", "x & y"},
      {"a&lt b", "a< b"},          // ended by a blank, which stays
      {"1&lt%", "1<%"},
      {"&amp&amp;", "&&"},
      {"a & b", "a & b"},          // a bare "&"
      {"AT&T", "AT&T"},            // ended by the end of the text: kept
      {"fin&", "fin&"},
      {"&#233;t&#233;", "\xE9t\xE9"},
      {"&nbsp;", "\xA0"},
      {"x&unknown;y", "x&unknowny"},
      {"&-x", "&-x"},
  };
  // An entity can end at ";" or at the first character that cannot be part of its name, and that
  // character stays. A "&" with nothing readable after it is kept, and an unknown name loses its
  // ";" but keeps the "&".
  for (const auto& c : cases) EXPECT_EQ(DecodeHtmlEntities(c.text), c.decoded) << c.text;
}

TEST(HtmlValues, CssRulesAndColourDigits) {
  std::string selector = "old", body = "old";
  // The selector is the trimmed text before "{" and the body is the trimmed text inside the
  // braces; whatever follows "}" is dropped.
  SplitCssRule("  p.note { color:red; margin:0 } reste", selector, body);
  EXPECT_EQ(selector, "p.note");
  EXPECT_EQ(body, "color:red; margin:0");
  // With no closing brace, the body runs to the end of the text.
  SplitCssRule("h1 {color:blue;", selector, body);
  EXPECT_EQ(selector, "h1");
  EXPECT_EQ(body, "color:blue;");
  SplitCssRule("sans accolade", selector, body);  // both left as they were
  EXPECT_EQ(selector, "h1");
  EXPECT_EQ(body, "color:blue;");
  // The colour is written red, green, blue, each as two zero-padded upper-case hex digits: 1 gives
  // "01", 0x2B gives "2B" and 255 gives "FF".
  EXPECT_EQ(ColorToHexDigits(RGB(1, 0x2B, 255)), "012BFF");
  EXPECT_EQ(ColorToHexDigits(clWhite), "FFFFFF");
}

TEST(HtmlTag, CutsChangesAndWritesATag) {
  TTag tag;
  // The text is cut at blanks into the name and the parameters, and a quoted value keeps its
  // quotes in the stored parameter.
  tag.SetText("option value=\"1\" selected");
  EXPECT_EQ(tag.GetName(), "option");
  ASSERT_EQ(tag.Params().Count(), 2);
  EXPECT_EQ(tag.Params()[0], "value=\"1\"");
  EXPECT_EQ(tag.Params()[1], "selected");
  EXPECT_EQ(tag.GetText(), "option value=\"1\" selected");
  // The parameter name is compared without regard to case and the value comes back without its
  // quotes; a bare attribute gives its own name, and an absent one gives an empty string.
  EXPECT_EQ(tag.GetParamValue("VALUE"), "1");
  EXPECT_EQ(tag.GetParamValue("selected"), "selected");
  EXPECT_EQ(tag.GetParamValue("absent"), "");
  // A bare attribute is set once, whatever it was before.
  tag.SetParam("selected", "\"selected\"");
  tag.SetParam("selected", "\"selected\"");
  // A value equal to the parameter's own name is written as a bare attribute, and the parameter
  // keeps its place before "selected".
  tag.SetParam("value", "\"value\"");
  EXPECT_EQ(tag.GetText(), "option value selected");
  tag.SetParam("class", "'x y'");
  tag.SetParam("value", "\"\"");  // removes it
  // A new parameter goes at the end, and an empty quoted value removes "value" instead of writing
  // value="".
  EXPECT_EQ(tag.GetText(), "option selected class='x y'");
  tag.RemoveParam("selected");
  // Removing a parameter that is not there changes nothing.
  tag.RemoveParam("none");
  EXPECT_EQ(tag.GetText(), "option class='x y'");
  // The stored name is lower-cased, whatever case it is given in.
  tag.SetName("OPTGROUP");
  EXPECT_EQ(tag.GetName(), "optgroup");
}

TEST(HtmlTag, ReadsAwkwardTags) {
  const struct {
    const char* text;
    const char* name;
    const char* written;
  } cases[] = {
      // Control characters become one blank per run; names of values are lower-cased.
      {"IMG\r\n\tSRC=\"a b.png\"\tALT='x'", "img", "IMG src=\"a b.png\" alt='x'"},
      {"br /", "br", "br/"},
      {"/p", "/p", "/p"},
      {"!-- note -- ", "!--", "!-- note --"},
      {"p class=\"\" id=p", "p", "p id=p"},
      {"td nowrap=nowrap", "td", "td nowrap"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    TTag tag;
    tag.SetText(c.text);
    // GetName is lower-cased, while GetText keeps the tag name as written. "/ " is joined to the
    // name, an empty value is dropped, and nowrap=nowrap is written bare.
    EXPECT_EQ(tag.GetName(), c.name) << c.text;
    EXPECT_EQ(tag.GetText(), c.written) << c.text;
  }
}
