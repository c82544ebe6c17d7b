// The page frame's pieces on their own: the finishing of a page's
// placeholders, the page names, the header and footer of a page, the shared
// onload scripts, the WinHelp footnotes and the glossary-term register.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "publish/engine/page_injection.h"
#include "publish/pages/def_link.h"
#include "publish/pages/onload_scripts.h"
#include "publish/pages/page_frame.h"
#include "publish/pages/rtf_footnotes.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/text/text_conversions.h"
#include "tests/platform/external_check.h"

namespace {

// Table-driven: each case runs FinishPageText on one page text with one TPageFinish and compares
// the whole result. The case name is printed on a mismatch.
TEST(PageFinish, Placeholders) {
  struct Case {
    const char* name;
    std::string page;
    TPageFinish finish;
    std::string expected;
  };
  // A default TPageFinish. In the cases it removes the placeholders ($OKDBT$, the preload mark,
  // the main-body marks) and puts nothing in their place.
  TPageFinish none;
  TPageFinish links;
  // The head texts carry spaces and a line break around them; the expected output shows each one
  // trimmed before it replaces its placeholder.
  links.StyleLinks = "<link rel=\"stylesheet\" href=\"a.css\" />";
  links.FirstHead = "  <script src=\"x.js\"></script>\r\n";
  links.TopFirstHead = " <meta name=\"a\" content=\"b\" /> ";
  TPageFinish rollovers;
  rollovers.Rollovers = true;
  rollovers.RolloverScriptTag = "<script src=\"p.js\"></script>";
  rollovers.PreloadScriptTag = "<script src=\"LoadImgA.js\"></script>";
  TPageFinish php;
  // The expected output writes the include for "b" before the one for "a", and both go ahead of
  // the page.
  php.PhpIncludes = {"a", "b"};
  TPageFinish overrides;
  // The page's XML prolog is dropped, its doctype line is swapped for DocTypeOverride, and the
  // charset in its meta tag becomes CharSetOverride.
  overrides.RunDocType = "<!DOCTYPE html>";
  overrides.DocTypeOverride = "<!DOCTYPE html PUBLIC \"x\">";
  overrides.NoXmlProlog = true;
  overrides.CharSetOverride = "iso-8859-1";
  TPageFinish end;
  end.EndOfBody = "<p>fin</p>";
  TPageFinish help;
  help.HtmlHelp = true;
  TPageFinish mainBody;
  mainBody.MainBody = true;
  mainBody.ZoneStyle = "<style>#nsr2{}</style>";
  // Per the entity case below, the marker followed by "8364;" comes back as "&#8364;", while the
  // author's "&amp;#169;" stays escaped.
  const std::string marker = TidyEntityMarker();
  const Case cases[] = {
      {"no rollovers: no preload placeholder left", "<head>$OKDBT$</head><body>_PRE_LOAD_IMAGES_KASKSOFT_</body>", none,
       "<head></head><body></body>"},
      {"links and head texts, trimmed", "$TOPFIRSTHEAD$|$TOPCSS$|$FIRSTHEAD$", links,
       "<meta name=\"a\" content=\"b\" />|<link rel=\"stylesheet\" href=\"a.css\" />|<script src=\"x.js\"></script>"},
      {"rollovers load their script and the preload", "<head>$OKDBT$</head>", rollovers,
       "<head><script src=\"p.js\"></script><script src=\"LoadImgA.js\"></script></head>"},
      {"two includes: b first", "<html></html>", php,
       "<?php include(\"b\"); ?><?php include(\"a\"); ?><html></html>"},
      {"overrides", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE html>\r\n<meta content=\"text/html; charset=UTF-8\" />",
       overrides, "<!DOCTYPE html PUBLIC \"x\">\r\n<meta content=\"text/html; charset=iso-8859-1\" />"},
      {"end of body", "<body>x</body>", end, "<body>x<p>fin</p></body>"},
      {"an author's literal reference stays literal; the interpreter's comes back",
       "&amp;#169; " + marker + "8364;", none, "&amp;#169; &#8364;"},
      {"HTML Help pages name their neighbours", "<a href=\"html\\a.htm\"><img src=\"HTML/b.png\" />", help,
       "<a href=\"a.htm\"><img src=\"b.png\" />"},
      {"main body zone", "_USE_MAIN_BODY_<div id=\"mainbody\">x_END_MAINBODY_</body>", mainBody,
       "<style>#nsr2{}</style><div id=\"mainbody\">x</div></body>"},
      {"without main body the zone style and mark go", "_USE_MAIN_BODY_x_END_MAINBODY_", none, "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(FinishPageText(c.page, c.finish), c.expected) << c.name;
}

// The header replaces the page from its start through the body tag, which matches in any case. The
// footer replaces the page from the closing body tag to its end. In the header and footer, "%$%"
// becomes "=" and "%13%10" becomes CRLF, as the expected text shows.
TEST(PageFinish, HeaderAndFooterOfThePage) {
  const std::string page = "<html><head></head>\r\n<BODY class=\"x\">\r\ntexte\r\n</Body>\r\n</html>\r\n";
  EXPECT_EQ(ApplyPageHeaderFooter(page, "<html><body id%$%\"h\">", "<p>pied</p>%13%10</body></html>"),
            "<html><body id=\"h\">\r\ntexte\r\n<p>pied</p>\r\n</body></html>");
  // Empty header and footer return the page unchanged.
  EXPECT_EQ(ApplyPageHeaderFooter(page, "", ""), page);
  // A page without a body tag is left alone.
  EXPECT_EQ(ApplyPageHeaderFooter("texte", "<h>", "<f>"), "texte");
}

TEST(PageNames, ExtensionIsSanitisedAndCached) {
  // Page names are cached for the run, so the cache is cleared first to keep earlier tests' names
  // out.
  ClearTopicPageFileNames();
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  } cases[] = {
      {"/o/HTML/a.htm", "php", "/o/HTML/a.php"},
      {"/o/HTML/b.htm", ".php", "/o/HTML/b.php"},
      {"/o/HTML/c.htm", "", "/o/HTML/c.htm"},
      {"/o/HTML/d.htm", "../../x", "/o/HTML/d.____x"},
      {"/o/HTML/e.htm", "a/b:c", "/o/HTML/e.a_b_c"},
  };
  // The extension may be given with or without its dot. An empty one keeps ".htm". "/" and ":"
  // become "_", as "a/b:c" giving "a_b_c" shows, and "../../x" gives "____x".
  for (const Case& c : cases) EXPECT_EQ(GetTopicPageFileName(c.path, c.extension), c.expected) << c.extension;
  // The name decided first holds for the run.
  EXPECT_EQ(GetTopicPageFileName("/o/HTML/a.htm", "asp"), "/o/HTML/a.php");
  // Clearing the cache lets the same page take a new extension, so "asp" now applies to a.htm.
  ClearTopicPageFileNames();
  EXPECT_EQ(GetTopicPageFileName("/o/HTML/a.htm", "asp"), "/o/HTML/a.asp");
  ClearTopicPageFileNames();
  // Whatever the input, SafeFileNamePart keeps no slash, backslash or colon.
  for (const char* bad : {"..", "a/../b", "c:\\x", "/etc/passwd"})
    EXPECT_EQ(SafeFileNamePart(bad).find_first_of("/\\:"), std::string::npos) << bad;
  // It also leaves no ".." inside a name.
  EXPECT_EQ(SafeFileNamePart("a..b").find(".."), std::string::npos);
}

// With DocType 3 the page opens with the HTML 5 doctype and an html tag carrying lang and
// xml:lang. The title goes into an HTML comment, with "--" written as "- -" because "--" may not
// appear inside a comment.
TEST(PageOpening, DocTypesAndLanguage) {
  TPageOpening o;
  o.DocType = 3;
  o.Language = "en";
  o.Title = "Aide -- titre";
  EXPECT_EQ(PageOpeningText(o),
            "<!DOCTYPE html>\r\n<html lang=\"en\" xml:lang=\"en\" xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
            "<!--Aide - - titre-->\r\n");
  o.XmlProlog = true;
  o.DocType = 1;
  o.Title.clear();
  // DocType 1 with XmlProlog puts the prolog first, then an XHTML 1.0 Strict PUBLIC doctype.
  EXPECT_EQ(PageOpeningText(o).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE html PUBLIC", 0), 0u);
  EXPECT_NE(PageOpeningText(o).find("XHTML 1.0 Strict"), std::string::npos);
  // HTML Help: no prolog, always XHTML 1.0 Strict.
  o.HtmlHelp = true;
  o.DocType = 3;
  // Once HtmlHelp is set, the page opens with DocTypeLine(1) even though DocType is 3.
  EXPECT_EQ(PageOpeningText(o).rfind(DocTypeLine(1), 0), 0u);
  std::string tags;
  AddProjectScriptTag(tags, "Demo");
  // A second call with the same project name adds no second tag.
  AddProjectScriptTag(tags, "Demo");
  EXPECT_EQ(tags, "<script type=\"text/javascript\" src=\"Demo.js\"></script>\r\n");
}

// Handlers are keyed by element id and event. Each handler becomes a function f0, f1… that
// vrTopicOnLoad binds through getElementById; code without an id runs inline. "bouton"/"click"
// gives the variable vboutonclick bound to f0.
TEST(OnLoadScripts, SharedByContentAndWrittenOnce) {
  TempDir dir;
  TjsOnLoadList a, b, c;
  for (TjsOnLoadList* list : {&a, &b}) {
    list->Add("bouton", "click", "montre('x');");
    list->Add("bouton", "click", "autre()");  // same key: the first code stays
    list->Add("", "", "init()");
    list->Add("", "", "init();");  // the same code without identifier runs once
  }
  // An apostrophe in an element id must come out escaped as \' in the getElementById call.
  c.Add("it's", "click", "go()");
  std::string pathA, pathB, pathC;
  const std::string tagA = WriteOnLoadScript(a, dir.Path(), &pathA);
  const std::string script = ReadBytes(pathA);
  EXPECT_EQ(script,
            "addDOMLoadEvent(vrTopicOnLoad);\r\nfunction vrTopicOnLoad(){var vboutonclick=document.getElementById("
            "'bouton'); if (vboutonclick) vboutonclick.onclick=f0;\r\ninit();\r\n}\r\nfunction f0(){montre('x');}\r\n");
  // A file in use is never rewritten: a second page with the same handlers
  // shares it, one with others gets its own.
  WriteBytes(pathA, script + "// gardé\r\n");
  // List b has the same handlers as a, so it gets a's file and tag back.
  EXPECT_EQ(WriteOnLoadScript(b, dir.Path(), &pathB), tagA);
  EXPECT_EQ(pathB, pathA);
  // List c's handlers differ, so it is written to a file of its own.
  WriteOnLoadScript(c, dir.Path(), &pathC);
  EXPECT_NE(pathC, pathA);
  EXPECT_NE(ReadBytes(pathC).find("getElementById('it\\'s')"), std::string::npos);
  EXPECT_EQ(tagA, "<script type=\"text/javascript\" src=\"" + ExtractFileName(pathA) + "\"></script>");
  // An empty list writes nothing and returns an empty tag.
  EXPECT_TRUE(WriteOnLoadScript(TjsOnLoadList{}, dir.Path()).empty());
  // The node syntax check runs only when node is installed. pathB is a's file with the appended
  // comment line.
  if (RunCapture("command -v node").exitCode == 0) {
    for (const std::string& p : {pathB, pathC}) {
      const TCommandResult r = RunCapture("node --check " + ShellQuote(p));
      EXPECT_EQ(r.exitCode, 0) << r.output;
    }
  }
  // The loader goes into the project script once, from the work folder's
  // file, or a definition of our own when it is missing.
  const std::string savedWork = WorkFolder();
  // EnsureDomLoadEvent reads the loader from the work folder's SYSTEM.VRN/adddomloadevent.js.
  // Pointing the work folder at the temp dir makes that file first absent, then present.
  SetWorkFolder(dir / "work/");
  std::string project;
  // It returns true when it adds the loader and false when the script already defines it.
  EXPECT_TRUE(EnsureDomLoadEvent(project));
  EXPECT_FALSE(EnsureDomLoadEvent(project));
  EXPECT_NE(project.find("function addDOMLoadEvent"), std::string::npos);
  WriteBytes(dir / "work/SYSTEM.VRN/adddomloadevent.js", "function addDOMLoadEvent(f){/*fourni*/}\r\n");
  std::string fromFile = "var a=1;\r\n";
  EnsureDomLoadEvent(fromFile);
  EXPECT_EQ(fromFile, "var a=1;\r\n/* domloadevent */\r\nfunction addDOMLoadEvent(f){/*fourni*/}\r\n");
  SetWorkFolder(savedWork);
}

// Heading style 3 and popup style 2 get only the # context footnote. Style 0 adds $ title, keyword
// footnotes, ! macros and + browse code. Braces in the title and keywords become \'7B and \'7D.
TEST(WinHelpFootnotes, ByStyleKindAndLength) {
  struct Case {
    const char* name;
    int style;
    std::vector<std::string> keywords;
    std::string expected;
  } cases[] = {
      {"heading: the context only", 3, {"mot"}, "#{\\footnote # ctx }"},
      {"popup: no browse footnote", 2, {"mot"}, "#{\\footnote # ctx }"},
      {"kinds by letter; a kind that is no letter is listed only", 0, {"B%bleu", "x%ex", "1%un", "k{x}"},
       "#{\\footnote # ctx }${\\footnote $ Titre \\'7B1\\'7D }B{\\footnote B bleu}K{\\footnote K k\\'7Bx\\'7D}"
       "X{\\footnote X ex}!{\\footnote ! Macro() }+{\\footnote + 00001 }"},
  };
  for (const Case& c : cases) {
    TWinHelpTopicHead t;
    t.Context = "ctx";
    t.Title = "Titre {1}";
    t.Name = "nom";
    t.Style = c.style;
    t.Keywords = c.keywords;
    t.Macros = "Macro()";
    t.BrowseCode = "00001";
    std::vector<std::string> list, anchored;
    EXPECT_EQ(WinHelpFootnotes(t, list, anchored), c.expected) << c.name;
  }
  // A K footnote over the limit ends at the last whole keyword.
  TWinHelpTopicHead big;
  big.Context = "c";
  // 2000 keywords overflow the K footnote. It must end within 20 characters of
  // kMaxKeywordFootnote, and its last entry must be a whole keyword.
  for (int i = 0; i < 2000; ++i) big.Keywords.push_back("mot-cle-" + std::to_string(i));
  std::vector<std::string> list, anchored;
  const std::string notes = WinHelpFootnotes(big, list, anchored);
  const std::size_t k = notes.find("K{\\footnote K ");
  const std::size_t close = notes.find('}', k);
  ASSERT_NE(close, std::string::npos);
  const std::string footnote = notes.substr(k, close - k);
  EXPECT_LE(footnote.size(), kMaxKeywordFootnote);
  EXPECT_GT(footnote.size(), kMaxKeywordFootnote - 20);
  const std::string last = footnote.substr(footnote.rfind(';') + 1);
  EXPECT_EQ(last.rfind("mot-cle-", 0), 0u) << last;
  EXPECT_EQ(list.size(), 2001u);  // every keyword still reaches the run's list
  // Keywords with an anchor go to the anchored list.
  TWinHelpTopicHead a;
  // A keyword holding ">" counts as anchored and is added to the anchored list.
  a.Keywords = {"terme>signet"};
  list.clear();
  WinHelpFootnotes(a, list, anchored);
  EXPECT_EQ(anchored.back(), "terme>signet");
  // For Word, only K, A and kindless keywords become \xe index entries. B is left out, an A
  // keyword loses its ">x" anchor, and braces are escaped.
  EXPECT_EQ(WordIndexEntries({"K%un", "A%deux>x", "B%trois", "{4}"}),
            "{\\v{\\xe {un}}}{\\v{\\xe {deux}}}{\\v{\\xe {\\'7B4\\'7D}}}");
}

// Terms match regardless of case. A page that differs from one already stored only by case is not
// added again, so "Bit" has the two pages A and B. An index outside 0..count-1 gives an empty page
// name.
TEST(DefinitionLinks, OneTermPerCaseAndOnePagePerTopic) {
  TDefLink links;
  links.AddLink("Bit", "Page A");
  links.AddLink("bit", "page a");
  links.AddLink("BIT", "Page B");
  EXPECT_EQ(links.GetCount("bIt"), 2);
  EXPECT_EQ(links.GetPage("bit", 0), "Page A");
  EXPECT_EQ(links.GetPage("bit", 1), "Page B");
  EXPECT_EQ(links.GetPage("bit", 2), "");
  EXPECT_EQ(links.GetPage("bit", -1), "");
  EXPECT_EQ(links.GetCount("octet"), 0);
  links.Clear();
  EXPECT_EQ(links.GetCount("bit"), 0);
}

}  // namespace
