#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "common/test_support.h"
#include "editor_html_test_support.h"
#include "services/files/work_folder.h"

namespace {

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  if (from.empty()) return text;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The case-table escapes, for a readable failure message.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const unsigned char c : text) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string Convert(TEditorHtmlContext& context, const std::string& markup) {
  TImageTopic topic(&context);
  return topic.ToEditorHtml(markup);
}

}  // namespace

TEST(EditorHtml, CaseTable) {
  const auto cases = ReadEditorHtmlCases(TestDataDir() + "topic/editor_html_cases.txt");
  ASSERT_GT(cases.size(), 40u);
  for (const TEditorHtmlCase& c : cases) {
    TEditorHtmlContext context;
    const std::string html = Convert(context, c.Markup);
    EXPECT_EQ(Escaped(html), Escaped(Replace(c.Html, "{WORK}", WorkFolder())))
        << "line " << c.Line << ": " << c.Name;
    EXPECT_EQ(context.PreviewDepth, 0) << c.Name;
    EXPECT_TRUE(context.LoggedErrors.empty()) << c.Name;
  }
}

// A code whose conversion fails keeps the HTML made so far, is logged as a
// topic error and flags the topic; the walk goes on and the preview mode is
// closed again.
TEST(EditorHtml, FailingCodeIsLoggedAndTheWalkGoesOn) {
  struct TFailingContext : TEditorHtmlContext {
    std::string TopicTextToPreviewHtml(const std::string& markup) override {
      if (markup.find("BOOM") != std::string::npos) throw std::runtime_error("preview failed");
      return TEditorHtmlContext::TopicTextToPreviewHtml(markup);
    }
  } context;
  TImageTopic topic(&context);
  const std::string html = topic.ToEditorHtml("a<<BTN(BOOM)>>b");
  EXPECT_EQ(html,
            "a<span class=\"vr-balise\" CONTENTEDITABLE=\"false\" style=\"background-image:url()\" "
            "vr=\"BTN(BOOM)\">b");
  ASSERT_EQ(context.LoggedErrors.size(), 1u);
  EXPECT_EQ(context.LoggedErrors[0], "BTN(BOOM)");
  EXPECT_TRUE(topic.ErrorFlag);
  EXPECT_EQ(context.PreviewDepth, 0);
  EXPECT_EQ(context.PreviewCalls, 1);
  // The next conversion starts with the flag down.
  topic.ToEditorHtml("x");
  EXPECT_FALSE(topic.ErrorFlag);
}

// The conversion clears what an earlier parse left and fills the topic's
// table list as it goes.
TEST(EditorHtml, ClearsTheTopicAndListsItsTables) {
  TEditorHtmlContext context;
  TImageTopic topic(&context);
  topic.SetText("texte <<FNT(G)>>gras<<FNT(END)>>");
  ASSERT_GT(topic.GetItemCount(), 0);
  topic.ToEditorHtml("<<TABLE:10,20>><<TR>><<TD>>a<</TD>><</TR>><<TR>><</TR>><</TABLE>><<TABLE:5>><</TABLE>>");
  EXPECT_EQ(topic.GetItemCount(), 0);
  ASSERT_EQ(topic.GetTableCount(), 2);
  EXPECT_EQ(topic.GetTable(0)->RowCount, 2);
  EXPECT_EQ(topic.GetTable(0)->GetColumnCount(), 2);
  EXPECT_EQ(topic.GetTable(1)->RowCount, 0);
}

// Aliases, links with codes in their text and component values convert
// through nested conversions: a self-referring alias or a deep nest ends.
TEST(EditorHtml, NestingEnds) {
  TEditorHtmlContext context;
  EXPECT_EQ(Convert(context, "a<<boucle>>b"), "ab");
  std::string link = "x";
  for (int i = 0; i < 200; ++i) link = "<<MCR(P:<<FNT(G:" + link + ")>>)>>";
  const std::string html = Convert(context, link);
  EXPECT_TRUE(html.starts_with("<a class=\"vr-link\""));
  EXPECT_EQ(context.PreviewDepth, 0);
}

// In plain-text output an alias gives nothing.
TEST(EditorHtml, AliasInPlainTextMode) {
  TEditorHtmlContext context;
  context.PlainText = true;
  EXPECT_EQ(Convert(context, "a<<logo>>b"), "ab");
}

// One code on its own, as the editor converts a fragment.
TEST(EditorHtml, OneCode) {
  TEditorHtmlContext context;
  TImageTopic topic(&context);
  EXPECT_EQ(topic.CodeToEditorHtml("<<PDF(break)>>"),
            "<div class=\"vr-pdf-page-break\" CONTENTEDITABLE=\"false\" vr=\"valide\">PAGE Break</div>");
  EXPECT_EQ(topic.CodeToEditorHtml("<<ICB(a b)>>"), "<a class=\"vr-signet-link\" name=\"a_b\" vr=\"icb:\"></a>");
}

// Prints the table's markup with the HTML the conversion gives now, in the
// table's own format, to extend the table. A tool rather than a test, so it
// is disabled (a skip would mark the whole executable as skipped in CTest):
//   test_topic --gtest_also_run_disabled_tests --gtest_filter='*PrintCaseTable'
TEST(EditorHtml, DISABLED_PrintCaseTable) {
  for (const TEditorHtmlCase& c : ReadEditorHtmlCases(TestDataDir() + "topic/editor_html_cases.txt")) {
    TEditorHtmlContext context;
    std::printf("case: %s\nmarkup: %s\nhtml: %s\n", c.Name.c_str(), Escaped(c.Markup).c_str(),
                Escaped(Replace(Convert(context, c.Markup), WorkFolder(), "{WORK}")).c_str());
  }
}
