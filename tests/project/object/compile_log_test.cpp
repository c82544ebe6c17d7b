// The compile log: its entries, the summary, the page on disk after every
// topic, escaping, and the error log.
#include <gtest/gtest.h>

#include <regex>

#include "common/test_support.h"
#include "project/object/compile_log.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

// The page is Windows-1252, as the messages in it.
std::string A(const char* utf8) { return Utf8ToAnsi(utf8); }

// Stands in for the page viewer: it keeps the visibility it is given and counts each Navigate
// call, so a test can count page reloads without a real viewer.
class RecordingViewer : public TLogViewer {
 public:
  bool visible = false;
  int navigations = 0;
  void SetVisible(bool v) override { visible = v; }
  bool IsVisible() const override { return visible; }
  void Navigate(const std::string&) override { ++navigations; }
};

// Each test starts a log for "Aide.tbx" in its own temporary folder; the page file's path comes
// from that path, as LOG.VRN/Aide.htm beside it.
class CompileLog : public ::testing::Test {
 protected:
  void SetUp() override { log.StartLog(dir.Path() + "Aide.tbx"); }
  // Reads the page file byte for byte, so it can be compared with the page the log holds in
  // memory.
  std::string OnDisk() { return ReadFileBytes(log.PageFile()); }
  TempDir dir;
  TLog log;
};

TEST_F(CompileLog, PageFileIsCompleteAfterEveryTopic) {
  EXPECT_EQ(log.PageFile(), dir.Path() + "LOG.VRN/Aide.htm");
  EXPECT_EQ(OnDisk(), log.PageText());
  for (const char* title : {"Accueil", "Usage", "Fin"}) {
    log.BeginTopic(title);
    log.AddTopicError(std::string("lien absent dans ") + title);
    log.EndTopic();
    const std::string page = OnDisk();
    EXPECT_EQ(page, log.PageText());
    // After each topic the file ends with the endlog anchor and the closing tags, so a reader
    // opening it mid-run sees a complete document.
    EXPECT_TRUE(page.ends_with("<a name=\"endlog\" id=\"endlog\"></a></body></html>"));
    // The first and last "</body>" are at the same place: the page holds exactly one, so the
    // closing tail is replaced on each write, never appended again.
    EXPECT_EQ(page.find("</body>"), page.rfind("</body>"));
  }
  log.FinishLog();
  EXPECT_EQ(OnDisk(), log.PageText());
  // Three topics with one error each give the totals "3 rubrique(s)" and "3 erreur(s)" in the
  // summary written by FinishLog.
  EXPECT_NE(OnDisk().find(A("3 rubrique(s) publiée(s) en")), std::string::npos);
  EXPECT_NE(OnDisk().find("3 erreur(s)"), std::string::npos);
}

TEST_F(CompileLog, FileChangedBehindTheLogIsWrittenWhole) {
  log.BeginTopic("A");
  log.EndTopic();
  // The file is overwritten behind the log's back; the next topic must write the whole page again
  // rather than add to what it last wrote.
  SaveTextFile(log.PageFile(), "garbage");
  log.BeginTopic("B");
  log.EndTopic();
  EXPECT_EQ(OnDisk(), log.PageText());
}

TEST_F(CompileLog, EntriesOfASection) {
  log.BeginTopic("T");
  log.AddTopicError("e1");
  log.AddTopicError("e1");  // the same entry twice in a row: once
  log.AddScriptInfo("dropped info");
  log.AddComponentEntry("nul", 0);  // 0 ms: not shown, and takes its script lines with it
  log.AddScriptInfo("info");
  log.AddScriptError("bad", 12);
  log.AddComponentEntry("menu", 1500);
  // Script lines wait for the next component entry and go into its list; lines still waiting when
  // the topic ends are dropped.
  log.AddScriptInfo("after the last component");
  log.EndTopic();
  const std::string& page = log.Page;
  EXPECT_EQ(page.find("e1"), page.rfind("e1"));
  EXPECT_EQ(page.find("dropped info"), std::string::npos);
  EXPECT_EQ(page.find("nul"), std::string::npos);
  EXPECT_EQ(page.find("after the last component"), std::string::npos);
  EXPECT_NE(page.find(A("<li class=\"menu\"><span class=\"composant\">menu</span> à généré le code en <span "
                        "class=\"time\">1.50 seconde</span><ol class=\"script\"><li class=\"script-info\">info</li>\r\n"
                        "<li class=\"script-error\"><span class=\"line-number\">en ligne n°12</span> - bad</li>\r\n"
                        "</ol>\r\n</li>\r\n")),
            std::string::npos);
}

// With no BeginTopic there is no current section: the error and EndTopic change nothing and no
// section is made.
TEST_F(CompileLog, EntriesOutsideASectionAreIgnored) {
  log.AddTopicError("lost");
  log.EndTopic();
  EXPECT_EQ(log.Page.find("lost"), std::string::npos);
  EXPECT_TRUE(log.Sections.empty());
}

// FinishLog with no topics still writes the summary: 0 topics, an average of 0.00 seconde, no
// slowest topic and no error list.
TEST_F(CompileLog, RunWithoutSections) {
  log.OutputKind = "HTML";
  log.FinishLog();
  EXPECT_NE(log.Page.find(A("Format de publication : <span class=\"format\">HTML</span><br />0 rubrique(s)")),
            std::string::npos);
  EXPECT_NE(log.Page.find(A("moyenne par rubrique <span class=\"time\">0.00 seconde</span>")), std::string::npos);
  EXPECT_EQ(log.Page.find("est la plus lente"), std::string::npos);
  EXPECT_EQ(log.Page.find("<div id=\"error-list\""), std::string::npos);
}

// Each of the two sections holds the same message twice, yet the list counts one line per section
// and message: 2 × 1 = 2 errors.
TEST_F(CompileLog, ErrorListCountsOneLinePerSectionAndMessage) {
  for (const char* title : {"A", "B"}) {
    log.BeginTopic(title);
    log.AddTopicError(A("même erreur"));
    log.AddScriptInfo("x");
    log.AddTopicError(A("même erreur"));  // not the last entry any more: kept, but one line in the list
    log.EndTopic();
  }
  log.FinishLog();
  EXPECT_NE(log.Page.find("<h3>2 erreur(s)</h3>"), std::string::npos);
}

// A title with a quote, "<", "&" and blanks: escaped in the page, and the
// error list's link still names the section's id.
TEST_F(CompileLog, TitlesAndMessagesAreEscapedAndLinksReachTheirSections) {
  const std::string title = "Say \"hi\" <now> & then";
  log.BeginTopic(title);
  log.AddTopicError("<b>bad</b> & \"quoted\"");
  log.EndTopic();
  log.FinishLog();
  const std::string& page = log.Page;
  EXPECT_EQ(page.find("<b>bad"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;bad&lt;/b&gt; &amp; &quot;quoted&quot;"), std::string::npos);
  std::smatch id, href;
  ASSERT_TRUE(std::regex_search(page, id, std::regex("<div id=\"([^\"]*)\" class=\"topic\">")));
  ASSERT_TRUE(std::regex_search(page, href, std::regex("<li><a href=\"#([^\"]*)\">")));
  // Undoes the four HTML escapes; "&amp;" comes last so that an escaped "&lt;" in the text is not
  // decoded twice.
  auto unescape = [](std::string s) {
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"},
                                   {"&amp;", "&"}})
      for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
  };
  // Turns each "%XX" into the byte with that hexadecimal value, e.g. "%20" into a blank; other
  // characters pass as they are.
  auto percentDecode = [](const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%' && i + 2 < s.size()) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  };
  // The section id is the title with HTML escapes only.
  EXPECT_EQ(unescape(id[1]), title);
  // The link's target is the title escaped for HTML and percent-encoded, so both decodings are
  // needed to get the title back.
  EXPECT_EQ(percentDecode(unescape(href[1])), title);
  EXPECT_EQ(std::string(href[1]).find(' '), std::string::npos);
}

TEST_F(CompileLog, BaseCssStartsAndEndsAsGiven) {
  const std::string css = TLog::GetBaseCss();
  EXPECT_TRUE(css.starts_with("ul {margin: 0;padding: 0;list-style: none;}\r\nul li { margin: 2px 0 6px 0;"));
  EXPECT_NE(css.find("Border-Left-Width:6px;Border-Color:#669900;"), std::string::npos);
  EXPECT_NE(css.find("#error-list a.variable  {Color:#46ACDF; Font-Weight:bold}\r\n"), std::string::npos);
  EXPECT_TRUE(css.ends_with(".final a:hover {Color:#46ACDF}"));
  // 29 line feeds between thirty rules, the last with no line end after it.
  EXPECT_EQ(std::count(css.begin(), css.end(), '\n'), 29);  // thirty rules, the last without a line end
  log.SetExtraCss(".x{}");
  // The style block wraps the base sheet and then the extra rules, each followed by CRLF, inside
  // one style element.
  EXPECT_EQ(log.StyleBlock, "<style type=\"text/css\">\r\n" + css + "\r\n.x{}\r\n</style>");
}

TEST_F(CompileLog, WriteErrorsLeaveTheRunGoing) {
  TLog blocked;
  SaveTextFile(dir.Path() + "file", "x");
  // The folder cannot be made, so every page write fails; the run must go on and still record the
  // topic's section.
  blocked.StartLog(dir.Path() + "file/Aide.tbx");  // LOG.VRN cannot be made under a file
  blocked.BeginTopic("A");
  blocked.EndTopic();
  blocked.FinishLog();
  EXPECT_EQ(blocked.Sections.size(), 1u);
}

TEST_F(CompileLog, ViewerReloadsAtMostEvery500MsAndAtTheEnd) {
  auto viewer = std::make_unique<RecordingViewer>();
  RecordingViewer* v = viewer.get();
  log.SetViewer(std::move(viewer));
  // The viewer is visible before StartLog, so starting the log loads the page once.
  log.SetViewerVisible(true);
  log.StartLog(dir.Path() + "Aide.tbx");
  EXPECT_EQ(v->navigations, 1);
  for (int i = 0; i < 50; ++i) {
    log.BeginTopic("T" + std::to_string(i));
    log.EndTopic();
  }
  // Fifty topics finish well inside 500 ms of the first load, so the viewer is not reloaded;
  // FinishLog then reloads it once more, making 2.
  EXPECT_EQ(v->navigations, 1);  // fifty quick topics: no reload yet
  log.FinishLog();
  EXPECT_EQ(v->navigations, 2);
}

TEST(ErrorLog, AddGetClear) {
  TVrErrorLog errors;
  errors.AddError(0, "T", 3, 7, "m");
  ASSERT_EQ(errors.Count(), 1);
  EXPECT_EQ(errors.Get(0)->Line, 3);
  EXPECT_EQ(errors.Get(0)->Column, 7);
  // Get returns nullptr for any index outside 0 to Count() - 1, here 1 and -1.
  EXPECT_EQ(errors.Get(1), nullptr);
  EXPECT_EQ(errors.Get(-1), nullptr);
  errors.Clear();
  EXPECT_EQ(errors.Count(), 0);
}

}  // namespace
