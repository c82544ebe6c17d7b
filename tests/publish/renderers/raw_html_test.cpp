// The WEB code: raw HTML passed through in web output, turned into font runs,
// bullets and numbers in RTF output.
#include <gtest/gtest.h>

#include "../engine/compile_fixture.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "publish/renderers/raw_html.h"
#include "topic/markup/markup_grammar.h"

namespace {

// The two renderers stay bound to their codes for the fixture's lifetime. The destructor also
// switches the raw zone off, because the tests read it through the free variable InRawHtml, and a
// zone left on would carry into the next test.
struct RawHtml : CompileFixture {
  TTestRenderer web{mk::WEB, [](TCompileState& s, TRenderRequest& r) { return RenderRawHtml(s, r.Arguments); }};
  TTestRenderer fnt{mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); }};
  RawHtml() { ResetEngineLists(state); }
  ~RawHtml() override {
    ResetEngineLists(state);
    SetRawHtmlZone(false);
  }
};

// The cases run in order on the same state, so each expected depth depends on the rows before it.
// An opening PRE in any case raises PreDepth, a closing one lowers it, and a close at zero leaves
// it at zero. List tags come out in lower case, a tag with attributes but no brackets is returned
// as written, and body and head give nothing.
TEST_F(RawHtml, WebOutputPassesHtmlAndFollowsPreformattedText) {
  Use(TOut::Web);
  struct Case {
    std::string argument, output;
    int depth;  // preformatted depth after it
  } cases[] = {
      {"PRE", "<PRE>", 1},
      {"/PRE", "</PRE>", 0},
      {"pre", "<pre>", 1},
      {"/pre", "</pre>", 0},
      {"<Pre class=\"code\">", "<Pre class=\"code\">", 1},
      {"</PRE>", "</PRE>", 0},
      {"/PRE", "</PRE>", 0},  // never below zero
      {"ul", "<ul>", 0},
      {"UL", "<ul>", 0},
      {"/Ol", "</ol>", 0},
      {"li", "<li>", 0},
      {"ul class=\"x\"", "ul class=\"x\"", 0},
      {"<b>", "<b>", 0},
      {"body", "", 0},
      {"HEAD", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderRawHtml(state, c.argument), c.output) << c.argument;
    EXPECT_EQ(state.PreDepth, c.depth) << c.argument;
  }
}

TEST_F(RawHtml, RawZonesNest) {
  Use(TOut::Web);
  struct Step {
    std::string value;
    bool zone;
  } steps[] = {{"+", true}, {"+", true}, {"-", true}, {"-", false}, {"-", false}, {"+", true}, {"+", true}, {"0", false}};
  for (const Step& s : steps) {
    EXPECT_EQ(RenderRawHtml(state, "$HTML:" + s.value), "");
    EXPECT_EQ(InRawHtml, s.zone) << s.value;
  }
}

TEST_F(RawHtml, RtfListsNumbersAndClasses) {
  Use(TOut::WinHelp);
  // In RTF, a numbered list is a group; each item carries its own number, counted from 1, and ends
  // with a non-breaking space.
  EXPECT_EQ(RenderRawHtml(state, "<ol>"), "{");
  const std::string first = RenderRawHtml(state, "<li>");
  const std::string second = RenderRawHtml(state, "<li>");
  EXPECT_NE(first.find("1."), std::string::npos) << first;
  EXPECT_NE(second.find("2."), std::string::npos) << second;
  EXPECT_EQ(first.substr(first.size() - 4), "\\'a0");
  EXPECT_EQ(RenderRawHtml(state, "</ol>"), "}");
  // A list inside a list of class "menu", without its own class, takes "menu-2".
  RenderRawHtml(state, "<ul class=\"menu\">");
  RenderRawHtml(state, "<ul>");
  ASSERT_EQ(EngineLists().RawListClasses.size(), 2u);
  EXPECT_EQ(EngineLists().RawListClasses[1], "menu-2");
  RenderRawHtml(state, "</ul>");
  RenderRawHtml(state, "</ul>");
  EXPECT_TRUE(EngineLists().RawLists.empty());
  // An eleventh level is not followed; its closing tag still closes one.
  for (int i = 0; i < kMaxRawListDepth + 1; ++i) RenderRawHtml(state, "<ul>");
  EXPECT_EQ(static_cast<int>(EngineLists().RawLists.size()), kMaxRawListDepth);
  RenderRawHtml(state, "</ul>");
  EXPECT_EQ(static_cast<int>(EngineLists().RawLists.size()), kMaxRawListDepth - 1);
  // Text output gets nothing.
  Use(TOut::Text);
  EXPECT_EQ(RenderRawHtml(state, "<b>"), "");
}

// The heading opens with its own font control words, and its closing tag writes back the font
// state saved before it, leaving no open font run behind.
TEST_F(RawHtml, RtfHeadingWithoutRuleRestoresTheSavedState) {
  Use(TOut::WinHelp);
  state.CurrentFontState = "\\f0\\fs20";
  const std::string open = RenderRawHtml(state, "<h2>");
  EXPECT_EQ(open.rfind("\\f", 0), 0u) << open;
  EXPECT_NE(open.find("\\ul0\\strike0"), std::string::npos) << open;
  EXPECT_EQ(RenderRawHtml(state, "</h2>"), "\\f0\\fs20");
  EXPECT_TRUE(state.FontRunStack.empty());
  EXPECT_EQ(PopHeadingFont(state), "");
}

}  // namespace
