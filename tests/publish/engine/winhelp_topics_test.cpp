// What a WinHelp run adds around its topics: the contents topic and its
// lines, the glossary popups and the keyword index in letter pages; and the
// search pages of a web help run.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../engine/compile_fixture.h"
#include "common/test_support.h"
#include "publish/engine/contents_page.h"
#include "publish/engine/glossary_links.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/winhelp_index.h"
#include "publish/renderers/font_runs.h"
#include "topic/markup/markup_grammar.h"
#include "services/files/paths.h"
#include "tests/platform/external_check.h"
#include "tests/publish/engine/outline_fixture.h"

namespace {

class HelpProject : public OutlineProject {
 public:
  using OutlineProject::OutlineProject;
  std::string TopicWindowName(const std::string& title) const override {
    auto it = topicWindows.find(title);
    return it == topicWindows.end() ? std::string() : it->second;
  }
  TGlossary GlossaryTerms() const override { return glossary; }
  // Plain markers stand for the bullets, so the lines show where each goes.
  std::string ProjectStyleName(int index) const override {
    static const char* const names[11] = {"Arial,18,0,G", "Arial,10,0,-", "[L]", "[O]", "[P]", "", "", "Titre 2",
                                          "Normal", "*", ""};
    return names[index];
  }
  std::map<std::string, std::string> topicWindows;
  TGlossary glossary;
};

size_t CountOf(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

struct WinHelp : ::testing::Test {
  // The font runs of the titles.
  TTestRenderer fnt{mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); }};
  TempDir dir;
  std::string p = dir / "proj/";
  HelpProject project{p};
  KeywordWriter writer;

  TPublishRun Run(const TPublishState& state) {
    TPublishRun run(project);
    run.State = state;
    CompileProject(run, writer, p + "RTF/demo.rtf", 0);
    return run;
  }
  static TPublishState Help() {
    TPublishState s;
    s.OutputRtf = true;
    return s;
  }
};

// Contents lines: "\par" before a top entry, four blanks a level below it,
// open and closed bullets by sub-entries, a heading without jump, hidden
// topics and popups left out, braces of titles escaped, a window named.
TEST_F(WinHelp, ContentsLinesFollowTheOutline) {
  project.titles = {"Accueil", "Guide {1}", "Popup", "Cach\xE9", "D\xE9tail", "Fin", "Titre"};
  project.levels = {2, 3, 4, 4, 5, 2, 2};
  project.styles = {{4, 2}, {8, 3}};
  project.hidden = {5};
  project.topicWindows = {{"Fin", "second"}};
  TPublishRun run(project);
  run.State = Help();
  TPublicationScope scope(run.State, false);
  // The contents topic: its footnotes, then the title in its font, escaped once.
  const std::string head = WinHelpContentsTopic(run);
  EXPECT_EQ(head.rfind("#{\\footnote # table_des_matieres }\r\n${\\footnote $ Table des Mati\\'E8res }\r\n"
                       "K{\\footnote K Table des Mati\\'E8res }\r\n+{\\footnote + 00000 }\r\n\\keepn\\line\r\n{",
                       0),
            0u)
      << head;
  EXPECT_NE(head.find("Mati\\'e8res}}\\line\\par\\pard\\keep {\\f0\\fs20"), std::string::npos) << head;
  EXPECT_EQ(run.BrowseCounter, 1);
  for (int i = 2; i <= project.OutlineCount(); ++i) EXPECT_TRUE(WriteWinHelpContentsEntry(run, i)) << i;
  EXPECT_EQ(run.RtfBody,
            "\\par\r\n[L] {\\uldb Accueil}{\\v %accueil}\\par\r\n"
            "    [O] {\\uldb Guide \\'7B1\\'7D}{\\v %guide__1_}\\par\r\n"
            "            [P] {\\uldb D\\'E9tail}{\\v %detail}\\par\r\n"
            "\\par\r\n[L] {\\uldb Fin}{\\v %fin > second}\\par\r\n"
            "\\par\r\n[L] {Titre}\\par\r\n");
  // An entry the outline does not hold stops the loop.
  EXPECT_FALSE(WriteWinHelpContentsEntry(run, project.OutlineCount() + 1));
  EXPECT_TRUE(run.RunAborted);
  EXPECT_EQ(run.ErrorText, "Rubrique Inconnue");
}

TEST_F(WinHelp, DefinitionTopicsAreWinHelpPopups) {
  RunGlossary() = {{"Mot cl\xE9", "[css:x][url:http://a.fr]Un {sens}"}, {"Vide", ""}};
  TPublishRun run(project);
  run.State = Help();
  EXPECT_EQ(WinHelpDefinitionTopics(run),
            "#{\\footnote # IDEF_mot_cle_ }\r\nUn \\'7Bsens\\'7D\r\n\\plain\\page\r\n"
            "#{\\footnote # IDEF_vide_ }\r\n\r\n\\plain\\page\r\n");
  run.State.OutputWord = true;
  EXPECT_EQ(WinHelpDefinitionTopics(run), "");
  RunGlossary().clear();
}

// 450 keywords under B fill the pages B, B1 and B2, joined by their
// "previous" and "next" hotspots; the other letters keep one page each.
TEST_F(WinHelp, IndexPagesHold201LinesEach) {
  project.titles = {"Accueil", "Fin"};
  project.levels = {2, 2};
  project.styles = {{3, 2}};
  TPublishRun run(project);
  run.State = Help();
  for (int i = 0; i < 450; ++i) run.Keywords.insert("B" + std::to_string(1000 + i) + ":Accueil");
  run.Keywords.insert("\xC9t\xE9>ete:Fin");  // accented capital: page E, the popup's hotspot, the bookmark
  run.Keywords.insert("2e partie:Accueil");
  run.Keywords.insert("orphelin:");
  run.Keywords.insert("inconnu:Ailleurs");
  const std::string t = WinHelpIndex(run);
  EXPECT_EQ(CountOf(t, "#{\\footnote # __"), 29u);  // 27 letter pages and two continuations
  for (const char* head : {"#{\\footnote # ____ }", "#{\\footnote # __B_ }", "#{\\footnote # __B1_ }",
                           "#{\\footnote # __B2_ }", "#{\\footnote # __Z_ }"})
    EXPECT_EQ(CountOf(t, head), 1u) << head;
  const size_t b1 = t.find("# __B1_ "), b2 = t.find("# __B2_ "), c = t.find("# __C_ ");
  EXPECT_EQ(CountOf(t.substr(t.find("# __B_ "), b1 - t.find("# __B_ ")), "{\\v %accueil}\\line"), 201u);
  EXPECT_EQ(CountOf(t.substr(b1, b2 - b1), "{\\v %accueil}\\line"), 201u);
  EXPECT_EQ(CountOf(t.substr(b2, c - b2), "{\\v %accueil}\\line"), 48u);
  EXPECT_NE(t.find("\\line\r\n[ {\\uldb Page suivante }{\\v __B1_ } ]\r\n\\plain\\page\r\n#{\\footnote # __B1_ }"),
            std::string::npos);
  EXPECT_NE(t.find("[ {\\uldb Page pr\\'E9c\\'E9dente}{\\v __B_ } |  {\\uldb Page suivante }{\\v __B2_ } ]"),
            std::string::npos);
  EXPECT_NE(t.find("[ {\\uldb Page pr\\'E9c\\'E9dente}{\\v __B1_ } ]\r\n\\plain\\page\r\n#{\\footnote # __C_ }"),
            std::string::npos);
  // The accented keyword under E, the popup underlined once, its bookmark the jump.
  const size_t e = t.find("# __E_ ");
  EXPECT_NE(t.find("* {\\ul \\'C9t\\'E9}{\\v %ete}\\line", e), std::string::npos);
  EXPECT_LT(t.find("* {\\uldb 2e partie}{\\v %accueil}\\line"), t.find("# __A_ "));
  EXPECT_EQ(t.find("orphelin"), std::string::npos);
  EXPECT_EQ(t.find("inconnu"), std::string::npos);
  EXPECT_EQ(t.substr(t.size() - 13), "\\plain\\pard\r\n");
  // The letter bar: hotspots, or the extension DLL's window with the first colour.
  EXPECT_NE(t.find("{\\uldb *}{\\v ____} {\\uldb A}{\\v __A_} "), std::string::npos);
  run.State.UseExtensionDll = true;
  run.State.Use32BitCompiler = true;
  EXPECT_NE(WinHelpIndexPageHead(run, "A", 2).find("\\{ewc TEBRX32.DLL,IXHLP,16777215 \\}"), std::string::npos);
}

// A whole WinHelp run: the contents topic first, then the topics, the
// glossary popups and the index at the end of the RTF.
TEST_F(WinHelp, RunWritesContentsGlossaryAndIndex) {
  project.levels = {2, 3, 2};
  project.glossary = {{"caf\xE9", "Boisson"}};
  writer.keywords = {"Boisson:Fin"};
  Run(Help());
  const std::string rtf = ReadBytes(p + "RTF/demo.rtf");
  const size_t contents = rtf.find("#{\\footnote # table_des_matieres }");
  const size_t first = rtf.find("{\\uldb Accueil}{\\v %accueil}\\par");
  const size_t topic = rtf.find("{\\b Accueil}\\par\\page");
  const size_t popup = rtf.find("#{\\footnote # IDEF_cafe_ }\r\nBoisson\r\n");
  const size_t index = rtf.find("#{\\footnote # ____ }");
  ASSERT_NE(contents, std::string::npos) << rtf;
  // The entries' font is closed with the contents topic: the groups balance.
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{') - CountOf(rtf, "\\{"),
            std::count(rtf.begin(), rtf.end(), '}') - CountOf(rtf, "\\}"));
  EXPECT_LT(contents, first);
  EXPECT_LT(first, topic);
  EXPECT_LT(topic, popup);
  EXPECT_LT(popup, index);
  EXPECT_NE(rtf.find("{\\uldb Boisson}{\\v %fin}\\line", index), std::string::npos);
  // No index page asked for: no index topics.
  TPublishState s = Help();
  s.NoIndexPage = true;
  Run(s);
  EXPECT_EQ(ReadBytes(p + "RTF/demo.rtf").find("# ____ }"), std::string::npos);
}

// A project without keywords has an empty index: the RTF holds none of its
// 27 letter topics, and still ends with the topics and the glossary popups.
TEST_F(WinHelp, ProjectWithoutKeywordsHasNoIndexTopics) {
  project.levels = {2, 3, 2};
  project.glossary = {{"caf\xE9", "Boisson"}};
  Run(Help());
  const std::string rtf = ReadBytes(p + "RTF/demo.rtf");
  ASSERT_NE(rtf.find("#{\\footnote # IDEF_cafe_ }"), std::string::npos) << rtf;
  EXPECT_EQ(CountOf(rtf, "#{\\footnote # __"), 0u) << rtf;
  EXPECT_EQ(rtf.find("{\\uldb *}{\\v ____}"), std::string::npos);
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{') - CountOf(rtf, "\\{"),
            std::count(rtf.begin(), rtf.end(), '}') - CountOf(rtf, "\\}"));
  TPublishRun run(project);
  run.State = Help();
  EXPECT_EQ(WinHelpIndex(run), "");
  // Keywords that name no topic of the outline make no entry either.
  run.Keywords.insert("orphelin:");
  run.Keywords.insert("inconnu:Ailleurs");
  EXPECT_EQ(WinHelpIndex(run), "");
}

}  // namespace
