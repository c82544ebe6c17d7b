// The keyword index (web page, single page, HTML Help ".hhk"), the HTML Help
// contents (".hhc"), the web contents page and the contents and index links,
// checked as text and, where the tools are there, by the help compiler and
// the HTML validator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "common/checkers.h"
#include "common/test_support.h"
#include "publish/engine/contents_page.h"
#include "publish/engine/index_pages.h"
#include "publish/engine/publish_driver.h"
#include "services/files/paths.h"
#include "tests/platform/external_check.h"
#include "tests/publish/engine/outline_fixture.h"
#include "tests/services/toolbox/fake_toolbox_project.h"

namespace fs = std::filesystem;

namespace {

// Runs "command -v" through the shell and treats exit code 0 as "the program is on the path". The
// tests use it to skip the xmllint and help-compiler checks on machines that lack those tools.
bool Has(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

// Counts non-overlapping matches, because each search resumes after the whole piece. For example,
// Count("aaaa", "aa") finds positions 0 and 2 and returns 2. The tests use it to check that
// opening and closing tags come in equal numbers.
size_t Count(const std::string& text, const std::string& piece) {
  size_t n = 0;
  for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
  return n;
}

// Each test gets a fresh temporary folder. Members are built in declaration order, so the folder
// must come before p, and p before the project rooted in it. The writer is handed to
// CompileProject by Run, so keywords set on it before a run reach that run's index.
struct Index : ::testing::Test {
  TempDir dir;
  std::string p = dir / "proj/";
  OutlineProject project{p};
  KeywordWriter writer;

  // Five topics at outline levels 2, 4, 3, 3, 2. In the expectations below, Fruits comes out as
  // page2.htm, Bulle as page5.htm and Fin as page6.htm.
  Index() {
    project.titles = {"Fruits", "Caf\xE9 \"cr\xE8me\" & lait", "Cach\xE9", "Bulle", "Fin"};
    project.levels = {2, 4, 3, 3, 2};
  }
  // Compiles the whole project with the fixture's keyword writer and returns the run. The caller
  // can then inspect what it wrote, such as ChangedPages.
  TPublishRun Run(const TPublishState& state) {
    TPublishRun run(project);
    run.State = state;
    CompileProject(run, writer, "", 0);
    return run;
  }
  // The base web state: pages named after topics, a web contents page and web index, and the start
  // page "Accueil". The expectations find that start page as the lowercase file accueil.htm.
  static TPublishState Web() {
    TPublishState s;
    s.OutputHtml = true;
    s.PagesByName = true;
    s.NoContentsPage = true;
    s.WebContents = true;
    s.WebIndex = true;
    s.StartPage = "Accueil";
    return s;
  }
  // Adds the HTML Help outputs on top of the web state, so the web flags stay on as well.
  static TPublishState HtmlHelp() {
    TPublishState s = Web();
    s.OutputHtmlHelp = true;
    s.HhContents = true;
    s.HhIndex = true;
    return s;
  }
};

TEST_F(Index, LettersGroupByBaseLetter) {
  const struct {
    const char* keyword;
    char letter;
  } cases[] = {{"apple", 'A'}, {"Zoo", 'Z'}, {"\xC9" "clair", 'E'}, {"\xE9t\xE9", 'E'}, {"2e partie", '*'},
               {"", '*'},      {"[x]", '*'}, {"_tiret", '*'},        {"\xD7", '*'}};
  // Accented capitals and small letters group under their base letter. Digits, the empty keyword,
  // brackets, the underscore and \xD7 all fall into the '*' group; \xD7 sits among the accented
  // capitals but is not a letter.
  for (const auto& c : cases) EXPECT_EQ(IndexLetter(c.keyword), c.letter) << c.keyword;
}

// Web entries: trimmed, upper-cased, one group per letter in letter order,
// bookmarks after the page, lines without a topic dropped.
TEST_F(Index, WebEntriesGroupedAndLinked) {
  // Keywords have the form "keyword>bookmark:topic". "orphelin:" has no topic and "sans
  // deux-points" has no colon, so both are dropped. ":Fin" keeps an empty keyword. "Inconnue"
  // names no topic, so "pomme>sec" leads to the start page plus its bookmark.
  TPublishRun run(project);
  run.State = Web();
  run.Keywords = {"apple:Fruits", "Abricot>def:Fruits", "banane:Fin", "  \xE9" "clair :Fin", "2 pommes:Fruits",
                  "orphelin:", "sans deux-points", ":Fin", "pomme>sec:Inconnue"};
  const std::vector<TIndexEntry> entries = IndexEntries(run);
  std::vector<std::string> got;
  for (const TIndexEntry& e : entries) got.push_back(std::string(1, e.Letter) + " " + e.Keyword + " -> " + IndexTarget(run, e));
  // The '*' group comes first and the empty keyword sorts ahead of "2 POMMES". The \x45 before
  // \xC9CLAIR is the group letter E, and the keyword itself is trimmed and upper-cased.
  const std::vector<std::string> expected = {
      "*  -> page6.htm", "* 2 POMMES -> page2.htm",       "A ABRICOT -> page2.htm#def", "A APPLE -> page2.htm",
      "B BANANE -> page6.htm",   "\x45 \xC9" "CLAIR -> page6.htm", "P POMME -> accueil.htm#sec"};
  EXPECT_EQ(got, expected);

  std::string out;
  WriteIndexEntries(run, out);
  // The empty keyword is dropped; a group separator is written between groups only.
  EXPECT_EQ(Count(out, "class=\"websearch-letter\""), 5u);
  EXPECT_EQ(Count(out, "<br /><hr /><br />"), 4u);
  EXPECT_EQ(out.find("<hr>"), std::string::npos);
  // The '*' group is written before the letters.
  EXPECT_LT(out.find("<a id=\"ID_*\""), out.find("<a id=\"ID_A\""));
  EXPECT_NE(out.find("<a href=\"page2.htm#def\">ABRICOT</a><br />"), std::string::npos) << out;
  // In a frameset the topics open in the right-hand frame.
  run.State.FrameSet = true;
  out.clear();
  WriteIndexEntries(run, out);
  EXPECT_NE(out.find("<a href=\"page6.htm\" target=\"VueRubrique\">BANANE</a>"), std::string::npos);
}

// With SinglePage set, entries point at anchors on the same page. A topic becomes its upper-cased
// title (#FRUITS), while a bookmark is written in lower case (#marque).
TEST_F(Index, SinglePageEntriesLeadToAnchors) {
  TPublishRun run(project);
  run.State = Web();
  run.State.PagesByName = false;
  run.SinglePage = true;
  run.Keywords = {"Pomme:Fruits", "Sec>Marque:Fruits"};
  std::string out;
  WriteIndexEntries(run, out);
  EXPECT_NE(out.find("<a href=\"#FRUITS\">POMME</a>"), std::string::npos) << out;
  EXPECT_NE(out.find("<a href=\"#marque\">SEC</a>"), std::string::npos) << out;
  // The list is closed: the single page has no page end of its own.
  EXPECT_EQ(Count(out, "<div"), Count(out, "</div>"));
}

// Unlike the web index, help keywords keep their case. In "fruit,pomme,poire", the first keyword
// is the top entry and the others go, on one line, into a nested list under it. Attribute values
// escape & as &amp; and the quote as &quot;. Local paths are prefixed with html/.
TEST_F(Index, HelpIndexKeepsKeywordsAndSplitsAtCommas) {
  TPublishRun run(project);
  run.State = HtmlHelp();
  run.Keywords = {"fruit,pomme,poire:Fruits", "Caf\xE9 & \"th\xE9\":Fin", "sans:"};
  std::string out;
  WriteIndexEntries(run, out);
  const std::string expected =
      "\t<li> <object type=\"text/sitemap\">\r\n\t\t<param name=\"Keyword\" value=\"Caf\xE9 &amp; &quot;th\xE9&quot;\">\r\n"
      "\t\t<param name=\"Local\" value=\"html/page6.htm\">\r\n</object>\r\n"
      "\t<li> <object type=\"text/sitemap\">\r\n\t\t<param name=\"Keyword\" value=\"fruit\">\r\n"
      "\t\t<param name=\"Local\" value=\"html/page2.htm\">\r\n</object>\r\n"
      "<ul>\t<li> <object type=\"text/sitemap\"><param name=\"Keyword\" value=\"pomme\"><param name=\"Local\" "
      "value=\"html/page2.htm\"></object>\t<li> <object type=\"text/sitemap\"><param name=\"Keyword\" value=\"poire\">"
      "<param name=\"Local\" value=\"html/page2.htm\"></object></ul>\r\n";
  EXPECT_EQ(out, expected);
  // A bookmark follows the page.
  run.Keywords = {"Bulle>ici:Bulle"};
  out.clear();
  WriteIndexEntries(run, out);
  EXPECT_NE(out.find("<param name=\"Local\" value=\"html/page5.htm#ici\">"), std::string::npos) << out;
}

// Entries of level 1 are skipped; a popup and a topic out of the contents
// are missing; a heading opens the page after it; the lists stay balanced
// whatever the jumps in level; names and pages are attribute-escaped.
TEST_F(Index, HelpContentsFromTheOutline) {
  // Levels jump from 2 to 4, and two topics (a hidden one and a popup) leave a place with nothing
  // in it. The expected text shows this as an empty "<ul></ul>" pair, so the list depth still
  // closes correctly.
  project.titles = {"Chapitre", "Caf\xE9 \"cr\xE8me\" & lait", "Cach\xE9", "Bulle", "Fin", "Profond"};
  project.levels = {2, 4, 3, 3, 2, 5};
  project.styles = {{2, 3}, {5, 2}};
  project.hidden = {4};
  project.images = {{"Fin", 0}, {"Chapitre", 4}};
  TPublishRun run(project);
  run.State = HtmlHelp();
  const std::string t = HtmlHelpContentsText(run);
  const std::string item = "<li> <object type=\"text/sitemap\">\r\n";
  // ImageNumber is the project image index plus one: Chapitre's 4 becomes 5 and Fin's 0 becomes 1.
  // Chapitre, as a heading, points at page3.htm, the page after it. In names, the quote is escaped
  // as &#34; rather than the index's &quot;.
  const std::string expected =
      "<html>\r\n<head>\r\n</head>\r\n<body>\r\n<object type=\"text/site properties\">\r\n"
      "<param name=\"Font\" value=\"Verdana,10,0\">\r\n</object>\r\n<ul>\r\n" +
      item + "<param name=\"Name\" value=\"Chapitre\">\r\n<param name=\"Local\" value=\"html/page3.htm\">\r\n"
             "<param name=\"ImageNumber\" value=\"5\">\r\n</object>\r\n"
             "<ul>\r\n" +
      item + "<param name=\"Name\" value=\"Caf\xE9 &#34;cr\xE8me&#34; &amp; lait\">\r\n"
             "<param name=\"Local\" value=\"html/page3.htm\">\r\n</object>\r\n"
             "</ul>\r\n<ul>\r\n</ul>\r\n" +
      item + "<param name=\"Name\" value=\"Fin\">\r\n<param name=\"Local\" value=\"html/page6.htm\">\r\n"
             "<param name=\"ImageNumber\" value=\"1\">\r\n</object>\r\n"
             "<ul>\r\n" +
      item + "<param name=\"Name\" value=\"Profond\">\r\n<param name=\"Local\" value=\"html/page7.htm\">\r\n</object>\r\n"
             "</ul>\r\n</ul></body></html>\r\n";
  EXPECT_EQ(t, expected);
  EXPECT_EQ(Count(t, "<ul>"), Count(t, "</ul>"));
}

TEST_F(Index, ContentsAndIndexLinks) {
  // Each row gives the run flags followed by the exact contents link, index link and break
  // expected. The break is written only when at least one link is.
  const struct {
    bool single, noContents, frameSet, webContents, webIndex, noIndex;
    const char* contents;
    const char* index;
    const char* brk;
  } cases[] = {
      {false, false, false, true, true, false, "<a class=\"toc-glossary-link\" href=\"accueil.htm\">Sommaire</a>\r\n",
       "<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>\r\n", "<br />\r\n"},
      {false, true, false, true, false, false, "<a class=\"toc-glossary-link\" href=\"page1.htm\">Sommaire</a>\r\n", "",
       "<br />\r\n"},
      {true, false, false, true, true, false, "<a class=\"toc-glossary-link\" href=\"#SUMMARY\">Sommaire</a>\r\n",
       "<a class=\"toc-glossary-link\" href=\"#GLOSSARY\">Index</a>\r\n", "<br />\r\n"},
      {false, false, false, false, true, true, "", "", ""},
  };
  // Maps the "Table des Matières" label to "Sommaire", which becomes the text of the contents
  // link.
  project.keys = {{"Table des Mati\xE8res", "Sommaire"}};
  for (const auto& c : cases) {
    TPublishRun run(project);
    run.State = Web();
    // Without a contents page, the contents link falls back to the first page under PageRoot
    // "page", which is page1.htm in the second row. On the single page, both links become the
    // #SUMMARY and #GLOSSARY anchors.
    run.State.PageRoot = c.noContents ? "page" : "";
    run.State.NoContentsPage = c.noContents;
    run.State.FrameSet = c.frameSet;
    run.State.WebContents = c.webContents;
    run.State.WebIndex = c.webIndex;
    run.State.NoIndexPage = c.noIndex;
    run.SinglePage = c.single;
    EXPECT_EQ(WriteContentsLink(run), c.contents);
    EXPECT_EQ(WriteIndexLink(run), c.index);
    EXPECT_EQ(WriteContentsIndexBreak(run), c.brk);
  }
}

// The contents page of web help is the start page's, not a fixed name.
TEST_F(Index, WebHelpTopLinksFollowTheStartPage) {
  TPublishRun run(project);
  run.State = Web();
  run.State.OutputWebHelp = true;
  run.State.StartPage = "Maison";
  project.keys = {{"Infos Projet", "Le <guide>"}};
  // The second argument picks the current page: 0 bolds Sommaire, 1 bolds Index and 2 bolds
  // Rechercher. The project title is HTML-escaped in the heading.
  EXPECT_EQ(WebHelpTopLinks(run, 0),
            "<h2 id=\"webhelp-title\">Le &lt;guide&gt;</h2><br /><div id=\"webhelp-top-link\"><b>Sommaire</b> | "
            "<a href=\"glossary.htm\">Index</a> | <a href=\"webhelp-search.htm\">Rechercher</a></div>");
  EXPECT_NE(WebHelpTopLinks(run, 1).find("<a href=\"maison.htm\">Sommaire</a> | <b>Index</b>"), std::string::npos);
  run.State.FrameSet = true;
  // In a frameset, the contents link goes to the contents file beside the frameset, which is the
  // start page name with "2" appended.
  EXPECT_NE(WebHelpTopLinks(run, 2).find("<a href=\"maison2.htm\">Sommaire</a> | <a href=\"glossary.htm\">Index</a> | "
                                         "<b>Rechercher</b>"),
            std::string::npos);
}

// A web run writes "glossary.htm": UTF-8, declared so, well-formed, valid.
TEST_F(Index, WebRunWritesTheIndexPage) {
  writer.keywords = {"\xE9t\xE9:Fruits", "a<b & c:Fin", "Abricot>DEF:Fruits"};
  project.copyright = "\xA9 Moi & co";
  project.keys = {{"Infos Projet", "Guide"}};
  TPublishRun run = Run(Web());
  const std::string path = p + "HTML/glossary.htm";
  ASSERT_TRUE(FileExists(path));
  const std::string page = ReadBytes(path);
  EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
  // Keywords are upper-cased and written as UTF-8: \xE9 becomes \xC3\x89, the two-byte É. In "a<b
  // & c", both < and & are escaped after upper-casing.
  EXPECT_NE(page.find(">\xC3\x89T\xC3\x89</a>"), std::string::npos) << page;
  EXPECT_NE(page.find(">A&lt;B &amp; C</a>"), std::string::npos);
  EXPECT_NE(page.find("<h2 class=\"glossary-sub-title\">Index</h2>"), std::string::npos);
  EXPECT_NE(page.find("<div class=\"glossary-copyright\">\xC2\xA9 Moi &amp; co</div>"), std::string::npos);
  EXPECT_EQ(Count(page, "<div"), Count(page, "</div>"));
  EXPECT_NE(std::find(run.ChangedPages.begin(), run.ChangedPages.end(), path), run.ChangedPages.end());
  // With no index page asked for, none is written.
  TPublishState s = Web();
  s.NoIndexPage = true;
  // Removes the earlier output so that the absence check cannot be satisfied by a file left by the
  // first run. The following Web() run writes the page again for the external checkers.
  fs::remove_all(p);
  Run(s);
  EXPECT_FALSE(FileExists(path));
  Run(Web());
  if (Has("xmllint")) {
    const TCommandResult r = RunCapture("xmllint --noout --nonet --html " + ShellQuote(path));
    EXPECT_EQ(r.output.find("error"), std::string::npos) << r.output;
  }
  // The validator is run only when RunVnu yields a result, so a machine without it still passes on
  // the text checks above.
  if (const auto r = RunVnu({path})) { EXPECT_EQ(r->exitCode, 0) << r->output; }
}

// The single page gets its index at its end.
TEST_F(Index, SinglePageRunAppendsTheIndex) {
  writer.keywords = {"Pomme:Fruits"};
  TPublishState s = Web();
  s.PagesByName = false;
  // With PagesByName off, the whole output is one page and no glossary.htm is written. The loop
  // keeps the last .htm found, which relies on the single page being the only one.
  Run(s);
  EXPECT_FALSE(FileExists(p + "HTML/glossary.htm"));
  std::string single;
  for (const auto& e : fs::directory_iterator(p + "HTML/"))
    if (e.path().extension() == ".htm") single = ReadBytes(e.path().string());
  ASSERT_FALSE(single.empty());
  const size_t glossary = single.find("<a id=\"GLOSSARY\"></a>");
  ASSERT_NE(glossary, std::string::npos) << single;
  // The index must follow its GLOSSARY anchor and end before the page's closing body tag.
  EXPECT_LT(glossary, single.find("<a href=\"#FRUITS\">POMME</a>"));
  EXPECT_LT(single.find("<a href=\"#FRUITS\">POMME</a>"), single.rfind("</body>"));
}

// An HTML Help run writes the ".hhc" and ".hhk" that the help compiler takes;
// its own reader finds the contents and the keywords in the compiled file.
TEST_F(Index, HelpFilesCompile) {
  project.windows = {{"main", "Aide", false, 0, 0, 400, 300}};
  project.styles = {{5, 2}};
  writer.keywords = {"Pomme,verte,rouge:Fruits", "Caf\xE9 & \"th\xE9\":Fin", "Bulle:Bulle"};
  Run(HtmlHelp());
  const std::string hhk = ReadBytes(p + "HTMLHELP/demo.hhk");
  EXPECT_EQ(hhk.rfind("<html>\r\n<!-- Sitemap 1.0 -->\r\n<OBJECT type=\"text/site properties\">\r\n<param", 0), 0u);
  // The .hhk must carry no \x7f byte. The .hhc must leave out the popup Bulle even though the
  // index still links to its page5.htm.
  EXPECT_EQ(hhk.find('\x7f'), std::string::npos);
  EXPECT_NE(hhk.find("value=\"html/page5.htm\""), std::string::npos) << hhk;
  const std::string hhc = ReadBytes(p + "HTMLHELP/demo.hhc");
  EXPECT_EQ(hhc.find("Bulle"), std::string::npos);  // a popup
  EXPECT_EQ(Count(hhc, "<ul>"), Count(hhc, "</ul>"));
  // Without chmcmd and chmls, the missing checker is noted and the test ends on the text checks
  // alone.
  if (!Has("chmcmd") || !Has("chmls")) {
    NoteCheckerMissing("chmcmd (fp-utils) is not installed");
    return;
  }
  // The compiler runs from the HTMLHELP folder so that demo.hhp is found by its bare name. An
  // "Error" anywhere in its output fails the test.
  const TCommandResult built = RunCapture("cd " + ShellQuote(p + "HTMLHELP") + " && chmcmd demo.hhp");
  EXPECT_EQ(built.output.find("Error"), std::string::npos) << built.output;
  ASSERT_TRUE(FileExists(p + "HTMLHELP/demo.chm")) << built.output;
  const std::string chm = p + "HTMLHELP/demo.chm";
  // chmls reads the contents and keyword index back out of the compiled file. The names must
  // survive compiling with their escapes, for example &#34; in the café title.
  RunCapture("chmls extracttoc " + ShellQuote(chm) + " " + ShellQuote(dir / "toc.txt"));
  RunCapture("chmls extractindex " + ShellQuote(chm) + " " + ShellQuote(dir / "index.txt"));
  const std::string toc = ReadBytes(dir / "toc.txt");
  const std::string index = ReadBytes(dir / "index.txt");
  for (const char* name : {"value=\"Fruits\"", "value=\"Caf\xE9 &#34;cr\xE8me&#34; &amp; lait\"", "value=\"Fin\""})
    EXPECT_NE(toc.find(name), std::string::npos) << name << "\n" << toc;
  for (const char* name : {"\"Pomme\"", "\"verte\"", "\"rouge\"", "\"Bulle\""})
    EXPECT_NE(index.find(name), std::string::npos) << name << "\n" << index;
}

// The contents pages, with a contents script that shows what it is asked for.
struct Contents : Index {
  // A separate project toolbox and a plain topic writer. This Run hides Index::Run so that
  // CompileProject uses the plain writer.
  TFakeToolboxProject toolbox{p};
  TTitleTopicWriter plain;

  Contents() {
    // The contents script echoes its 'name' and 'target' parameters, with defaults 'toc' and
    // 'aucune'. The written page therefore shows exactly what the contents page passed to it.
    WriteBytes(p + "SCRIPT/listoftopic.spr",
               "begin\r\n  Write('<ul id=\"' + GetParam('name', 'toc') + '\"><li>' + GetParam('target', 'aucune') + "
               "'</li></ul>');\r\nend.\r\n");
    project.levels = {2, 2, 2, 2, 2};
  }
  TPublishRun Run(const TPublishState& state) {
    TPublishRun run(project);
    run.State = state;
    CompileProject(run, plain, "", 0);
    return run;
  }
  // Hides Index::Web. It turns the contents page back on and sets HTML level 3.
  static TPublishState Web() {
    TPublishState s = Index::Web();
    s.NoContentsPage = false;
    s.HtmlLevel = 3;
    return s;
  }
};

TEST_F(Contents, ListParametersFollowTheFrameset) {
  TPublishRun run(project);
  run.State = Web();
  EXPECT_EQ(ContentsListParameters(run), "expandable=false,name=webhelp-toc,cssclass=webhelp-toc-list,maxlevel=8,all=true");
  run.State.FrameSet = true;
  // In a frameset, target=VueRubrique is inserted before all=true so that topics open in the
  // right-hand frame.
  EXPECT_EQ(ContentsListParameters(run),
            "expandable=false,name=webhelp-toc,cssclass=webhelp-toc-list,maxlevel=8,target=VueRubrique,all=true");
}

// A frameset run writes the frameset under the start page's name and the
// contents beside it with "2" appended.
TEST_F(Contents, FramesetWritesTwoFiles) {
  TPublishState s = Web();
  s.FrameSet = true;
  const TPublishRun run = Run(s);
  ASSERT_EQ(run.RunCompleted, 1) << run.ErrorText;
  // The frameset is accueil.htm. Its left frame loads accueil2.htm and its right frame opens the
  // first topic, page2.htm.
  const std::string frames = ReadBytes(p + "HTML/accueil.htm");
  EXPECT_NE(frames.find("<frame src=\"accueil2.htm\" name=\"VueSommaire\">"), std::string::npos) << frames;
  EXPECT_NE(frames.find("<frame src=\"page2.htm\" name=\"VueRubrique\">"), std::string::npos) << frames;
  const std::string page = ReadBytes(p + "HTML/accueil2.htm");
  EXPECT_NE(page.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(page.find("<body class=\"toc-body\">"), std::string::npos);
  EXPECT_NE(page.find("<title>Table des Mati\xC3\xA8res</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("<ul id=\"webhelp-toc\"><li>VueRubrique</li></ul>"), std::string::npos) << page;
  // In a frameset the index link is not in the contents header.
  EXPECT_EQ(page.find("href=\"glossary.htm\""), std::string::npos);
  // 18 is the length of "</body>\r\n</html>\r\n": 7 + 2 + 7 + 2. The page must therefore end
  // exactly there.
  EXPECT_EQ(page.rfind("</body>\r\n</html>\r\n"), page.size() - 18);
  for (const std::string& f : {p + "HTML/accueil.htm", p + "HTML/accueil2.htm"})
    EXPECT_NE(std::find(run.ChangedPages.begin(), run.ChangedPages.end(), f), run.ChangedPages.end()) << f;
}

// At HTML level 1, no separate contents file is written and the body has no class. The index link
// stays in place, and the script gets no target, so it prints its 'aucune' default.
TEST_F(Contents, PlainPageAndLevelOneBody) {
  TPublishState s = Web();
  s.HtmlLevel = 1;
  Run(s);
  EXPECT_FALSE(FileExists(p + "HTML/accueil2.htm"));
  const std::string page = ReadBytes(p + "HTML/accueil.htm");
  EXPECT_NE(page.find("<body>"), std::string::npos);
  EXPECT_EQ(page.find("toc-body"), std::string::npos);
  EXPECT_NE(page.find("<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>"), std::string::npos) << page;
  EXPECT_NE(page.find("<ul id=\"webhelp-toc\"><li>aucune</li></ul>"), std::string::npos) << page;
  EXPECT_NE(page.find("<h1>Demo</h1>"), std::string::npos);
}

// On the single page the contents are its top, where its contents link leads.
TEST_F(Contents, SinglePageStartsWithTheContents) {
  // On the single page, the SUMMARY anchor comes before the contents list, which in turn comes
  // before the first topic heading.
  TPublishState s = Web();
  s.PagesByName = false;
  Run(s);
  const std::string page = ReadBytes(p + "HTML/accueil.htm");
  const size_t summary = page.find("<a id=\"SUMMARY\"></a>");
  ASSERT_NE(summary, std::string::npos) << page;
  EXPECT_LT(summary, page.find("<ul id=\"webhelp-toc\">"));
  EXPECT_LT(page.find("<ul id=\"webhelp-toc\">"), page.find("<h1>Fruits</h1>"));
  EXPECT_NE(page.find("href=\"#SUMMARY\""), std::string::npos);
}

}  // namespace

// Web help: the contents, index and both search pages carry the title and
// link bar and the project's web help styles in their heads; the result page
// loads the search data before the search script. Each page passes the HTML
// checker.
TEST_F(Contents, WebHelpPagesWithSearch) {
  // Both stub scripts echo their parameters, so the checks below see the result page name, the
  // search caption and the results class that were passed to them.
  WriteBytes(p + "SCRIPT/webhelp-search.spr",
             "begin\r\n  Write('<form action=\"' + GetParam('TopicResult', '') + '\"><p>' + GetParam('Legende', '') + "
             "'</p></form>');\r\nend.\r\n");
  WriteBytes(p + "SCRIPT/search_result.spr",
             "begin\r\n  Write('<div id=\"webhelp-results\" class=\"' + GetParam('cssResults', '') + '\"></div>');\r\nend.\r\n");
  project.webHelpStyles = "<style type=\"text/css\">\r\nbody {color: red}\r\n</style>\r\n";
  project.keys = {{"Infos Projet", "Guide <1>"}};
  TPublishState s = Web();
  s.OutputWebHelp = true;
  const TPublishRun run = Run(s);
  ASSERT_EQ(run.RunCompleted, 1) << run.ErrorText;
  const std::string html = p + "HTML/";
  const std::string search = ReadBytes(html + "webhelp-search.htm");
  const std::string result = ReadBytes(html + "webhelp-result.htm");
  for (const std::string* page : {&search, &result}) {
    EXPECT_NE(page->find("<title>Rechercher</title>"), std::string::npos) << *page;
    EXPECT_NE(page->find("<h2 id=\"webhelp-title\">Guide &lt;1&gt;</h2>"), std::string::npos);
    EXPECT_NE(page->find("<a href=\"glossary.htm\">Index</a> | <b>Rechercher</b>"), std::string::npos);
    EXPECT_NE(page->find("<form action=\"webhelp-result.htm\"><p>Chercher dans le site</p></form>"), std::string::npos);
    // The style block is part of the head.
    EXPECT_LT(page->find("<head>"), page->find("body {color: red}"));
    EXPECT_LT(page->find("body {color: red}"), page->find("</head>"));
  }
  // Only the result page loads the search data, and it must do so before the search script that
  // reads it. The results list is placed after the search form.
  EXPECT_EQ(search.find("tip_data.js"), std::string::npos);
  EXPECT_LT(result.find("src=\"tip_data.js\""), result.find("src=\"tipue.js\""));
  EXPECT_LT(result.find("</form>"), result.find("<div id=\"webhelp-results\" class=\"resume\"></div>"));
  // The contents and index pages of web help also carry the style block in their heads.
  for (const std::string name : {"accueil.htm", "glossary.htm"}) {
    const std::string page = ReadBytes(html + name);
    EXPECT_LT(page.find("body {color: red}"), page.find("</head>")) << name;
  }
  std::vector<std::string> pages;
  for (const char* name : {"accueil.htm", "glossary.htm", "webhelp-search.htm", "webhelp-result.htm"}) {
    pages.push_back(html + name);
    EXPECT_NE(std::find(run.ChangedPages.begin(), run.ChangedPages.end(), pages.back()), run.ChangedPages.end()) << name;
  }
  if (const auto r = RunVnu(pages)) { EXPECT_EQ(r->exitCode, 0) << r->output; }
  // Other outputs write no search page.
  fs::remove_all(html);
  Run(Web());
  EXPECT_FALSE(FileExists(html + "webhelp-search.htm"));
}
