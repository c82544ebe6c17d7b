#include "editor/html/html_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The items as "T:text", "C:comment" and "G:name[attr=value]...", joined by " | ".
std::string Dump(const THTMLParser& parser) {
  std::string out;
  for (const THTMLItem& item : parser.Items()) {
    if (!out.empty()) out += " | ";
    switch (item.Kind) {
      case THTMLItemKind::Text:
        out += "T:" + std::string(parser.ItemText(item));
        break;
      case THTMLItemKind::Comment:
        out += "C:" + std::string(parser.ItemText(item));
        break;
      case THTMLItemKind::Tag:
        out += "G:" + parser.TagName(item);
        for (const THTMLParam& p : parser.Params(item)) {
          out += "[" + std::string(parser.View(p.Name));
          if (p.Value.Length > 0 || std::string(parser.View(p.Whole)).find('=') != std::string::npos)
            out += "=" + std::string(parser.View(p.Value));
          out += "]";
        }
        break;
    }
  }
  return out;
}

}  // namespace

TEST(HtmlParser, CutsTextsTagsAndComments) {
  const struct {
    const char* html;
    const char* items;
  } cases[] = {
      {"a<b>c", "T:a | G:b | T:c"},
      {"<!--x-->", "C:x"},
      {"<!-->", "C:"},
      {"<!DOCTYPE html>", "G:!doctype[html]"},
      {"<a title=\"x > y\" href=z>", "G:a[title=x > y][href=z]"},
      {"<td nowrap class=x>", "G:td[nowrap class=x]"},
      {"<td nowrap>", "G:td[nowrap]"},
      {"<br/>", "G:br/"},
      {"</p>", "G:/p"},
      {"<>x", "T:x"},
      {"<script>if (a<b) x();</script><p>", "G:script | T:if (a<b) x(); | G:/script | G:p"},
      {"<STYLE>p>b{}</Style>t", "G:style | T:p>b{} | G:/style | T:t"},
      // A closing "/" after a quote or a blank marks an empty element.
      {"<img src=\"a.png\"/>", "G:img[src=a.png]"},
      {"<img src=a.png/>", "G:img[src=a.png/]"},
      {"<br />", "G:br"},
      // Apostrophes and quotes around values; a stray apostrophe is a letter.
      {"<p class='a b' id=\"c\">", "G:p[class=a b][id=c]"},
      {"<a href=l'image.htm>t</a>", "G:a[href=l'image.htm] | T:t | G:/a"},
      // Blanks, line breaks and "?" between attributes; a value after "= ".
      {"<?xml version=\"1.0\" ?>", "G:?xml[version=1.0]"},
      {"<p\r\n class = x\tid=y>", "G:p[class=x][id=y]"},
  };
  for (const auto& c : cases) {
    THTMLParser parser;
    parser.Parse(c.html);
    EXPECT_EQ(Dump(parser), c.items) << c.html;
  }
}

TEST(HtmlParser, ReportsFaultsAndKeepsWhatFollows) {
  const struct {
    const char* html;
    const char* items;
    const char* message;
    const char* text;
  } cases[] = {
      // A "<" without ">" and an element left open keep the rest as text.
      {"a<b c", "T:a | T:<b c", "> not found", "<b c"},
      {"x<script>if (a) {", "T:x | G:script | T:if (a) {", "</script> not match", "if (a) {"},
      {"<style>p{}", "G:style | T:p{}", "</style> not match", "p{}"},
      {"<!-- open", "T:<!-- open", "> not found", "<!-- open"},
      // "=" with no name before it adds no attribute.
      {"<p =x class=y>t", "G:p[class=y] | T:t", "key not defined in tag", "<p =x class=y>"},
  };
  for (const auto& c : cases) {
    THTMLParser parser;
    std::vector<std::pair<std::string, std::string>> errors;
    parser.OnError = [&](const std::string& message, const std::string& text) { errors.emplace_back(message, text); };
    parser.Parse(c.html);
    EXPECT_EQ(Dump(parser), c.items) << c.html;
    ASSERT_EQ(errors.size(), 1u) << c.html;
    EXPECT_EQ(errors[0].first, c.message) << c.html;
    EXPECT_EQ(errors[0].second, c.text) << c.html;
  }
  // Without a handler the parser is silent and does the same.
  THTMLParser silent;
  silent.Parse("a<b c");
  EXPECT_EQ(Dump(silent), "T:a | T:<b c");
}

TEST(HtmlParser, ReadsAttributesByNameAndItemsStayViewsOfItsText) {
  THTMLParser parser;
  parser.Parse("<SPAN ID=one Class=\"a\" class='b'>x</SPAN>");
  ASSERT_EQ(parser.Count(), 3);
  const THTMLItem& span = parser.Item(0);
  EXPECT_EQ(parser.TagName(span), "span");
  EXPECT_EQ(parser.RawName(span), "SPAN");
  EXPECT_EQ(parser.ItemText(span), "SPAN ID=one Class=\"a\" class='b'");
  bool found = false;
  EXPECT_EQ(parser.ParamValue(span, "class", &found), "b");  // the last one counts
  EXPECT_TRUE(found);
  EXPECT_EQ(parser.ParamValue(span, "id"), "one");
  EXPECT_EQ(parser.ParamValue(span, "style", &found), "");
  EXPECT_FALSE(found);
  EXPECT_EQ(parser.LastTagName(), "/span");
  // A parse starts afresh; an empty text gives nothing.
  parser.Parse("");
  EXPECT_EQ(parser.Count(), 0);
}
