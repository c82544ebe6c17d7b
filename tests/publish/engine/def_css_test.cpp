// The output style sheets: the project's sheets loaded in order, the link
// lines pages get (media, browser conditions, inclusion conditions, sheets
// the head already names), the page's own style block, and the sheets saved
// with their pictures.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/def_css.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

namespace {

// Each test gets a fresh TDefCss and a temporary folder holding a.css and b.css in the project
// folder, plus c.css in a separate folder, so loading can be checked both by bare name and by a
// path with a folder.
struct DefCss : ::testing::Test {
  TempDir dir;
  TDefCss css;
  std::string project = dir / "proj/";
  DefCss() {
    WriteBytes(project + "a.css", "p { color: red; }\r\n");
    WriteBytes(project + "b.css", "h1 { color: blue; }\r\n");
    WriteBytes(dir / "other/c.css", "em { color: green; }\r\n");
  }
  // Builds the exact line GetLinkTags is expected to give for one sheet, ending in CRLF; the
  // medium defaults to "screen", the value an empty medium is recorded as.
  static std::string Link(const std::string& name, const std::string& medium = "screen") {
    return "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + name + "\" media=\"" + medium + "\"/>\r\n";
  }
};

TEST_F(DefCss, LoadSheetsKeepsTheProjectOrderAndSkipsPageSheets) {
  // This sheet exists before LoadSheets runs, yet the expected link order puts it after every
  // project sheet.
  css.Sheet("run_vr.css");  // made by the run before: stays, after the project's
  // Each entry has four fields; the second is the medium, as the "print" link for c.css shows.
  // ".hidden.css" starts with a dot, like the page sheets ".Accueil" and ".", and is expected to
  // be skipped.
  css.LoadSheets({{"a.css", "", "", ""}, {".hidden.css", "", "", ""}, {dir / "other/c.css", "print", "", ""},
                  {"b.css", "", "", ""}},
                 project);
  EXPECT_FALSE(css.HasSheet(".hidden.css"));
  EXPECT_EQ(css.Sheet("a.css").GetPropertyValue("p", "color"), "red");
  EXPECT_EQ(css.Sheet("c.css").GetPropertyValue("em", "color"), "green");  // a path with a folder is read there
  // Project sheets keep their list order (a, c, b) and the sheet made earlier comes last.
  EXPECT_EQ(css.GetLinkTags(""), Link("a.css") + Link("c.css", "print") + Link("b.css") + Link("run_vr.css"));
}

TEST_F(DefCss, LinkLines) {
  struct Case {
    const char* what;
    std::function<void(TDefCss&)> setUp;
    std::string head;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a recorded link gives its medium", [](TDefCss& c) { c.LinkSheet("x.css", "handheld"); }, "",
       Link("x.css", "handheld")},
      {"an empty medium is recorded as screen", [](TDefCss& c) { c.LinkSheet("x.css", ""); }, "", Link("x.css")},
      {"the project's medium", [](TDefCss& c) { c.LoadSheets({{"x.css", "print", "", ""}}, ""); }, "",
       Link("x.css", "print")},
      {"a browser condition wraps the line",
       [](TDefCss& c) { c.SetBrowserCondition("x.css", "lt IE 7"); }, "",
       "<!--[if lt IE 7]>\r\n  <link rel=\"stylesheet\" type=\"text/css\" href=\"x.css\" media=\"screen\"/>\r\n"
       "<![endif]-->\r\n"},
      {"named in quotes by the head", [](TDefCss&) {}, "<link href=\"x.css\" />", ""},
      {"named in an import", [](TDefCss&) {}, "@import url(X.css);", ""},
      {"named in an import with blanks", [](TDefCss&) {}, "@import url( x.css );", ""},
      {"a longer name is another sheet", [](TDefCss&) {}, "<link href=\"ax.css\" />", Link("x.css")},
      {"a page's own sheet is never linked", [](TDefCss& c) { c.Sheet(".Accueil").AddText("p{color:red}"); }, "",
       Link("x.css")},
      {"a name made into markup stays an attribute",
       [](TDefCss& c) { c.Sheet("q\"<.css"); }, "", Link("x.css") + Link("q&quot;&lt;.css")},
  };
  // Each case starts from its own TDefCss with only x.css made. The expected text therefore holds
  // just x.css and what the case adds, or nothing when the head already names x.css in quotes or
  // in an import, matched regardless of letter case and blanks.
  for (const Case& k : cases) {
    TDefCss sheets;
    sheets.Sheet("x.css");
    k.setUp(sheets);
    EXPECT_EQ(sheets.GetLinkTags(k.head), k.expected) << k.what;
  }
}

// Inclusion conditions are the fourth field. Both publication scopes below start from the same
// TPublishState, and the second adds HTML Help output.
TEST_F(DefCss, InclusionConditionsFollowTheOutput) {
  TPublishState state;
  state.OutputHtml = true;
  TCompileState compile;
  TActiveCompileState active(compile);
  css.LoadSheets({{"web.css", "", "", "_WEB_;!_HTMLHELP_"}, {"help.css", "", "", "_HTMLHELP_"}, {"all.css", "", "", ""}},
                 project);
  {
    // The scope applies `state` only inside these braces. That is why OutputHtmlHelp is changed
    // between the two blocks and not inside one.
    TPublicationScope web(state, true);
    EXPECT_TRUE(css.IsIncluded("web.css"));
    EXPECT_FALSE(css.IsIncluded("help.css"));
    // With web output only, help.css, whose condition is "_HTMLHELP_", drops out of the links;
    // all.css has no condition and is always listed.
    EXPECT_EQ(css.GetLinkTags(""), Link("web.css") + Link("all.css"));
  }
  state.OutputHtmlHelp = true;
  {
    TPublicationScope help(state, true);
    EXPECT_FALSE(css.IsIncluded("web.css"));
    EXPECT_EQ(css.GetLinkTags(""), Link("help.css") + Link("all.css"));
  }
}

// Sheets made with Sheet() have no recorded medium and match any medium; a page sheet (leading
// dot) is never reported as linked.
TEST_F(DefCss, IsLinkedComparesNameAndMedium) {
  css.Sheet("main.css");
  css.Sheet(".page");
  EXPECT_TRUE(css.IsLinked("MAIN.css", "print"));  // no medium recorded: any
  EXPECT_FALSE(css.IsLinked("page", ""));
  EXPECT_FALSE(css.IsLinked(".page", ""));
  EXPECT_FALSE(css.IsLinked("autre.css", "screen"));
  // Once a medium is recorded, only that medium matches, compared regardless of letter case.
  css.LinkSheet("main.css", "print");
  EXPECT_TRUE(css.IsLinked("main.css", "PRINT"));
  EXPECT_FALSE(css.IsLinked("main.css", "screen"));
}

TEST_F(DefCss, PageStyleBlock) {
  // With no rules in "." or the page's sheet, the block is just the closing head tag.
  EXPECT_EQ(css.GetInlineStyle("Accueil"), "</head>");
  css.Sheet(".").SetDeclaration(".p-center", "text-align", "center");
  EXPECT_EQ(css.GetInlineStyle(""), "<style type=\"text/css\">\r\n.p-center {text-align:center}\r\n</style>\r\n</head>");
  // The page's own rules hold the text "</style>" inside a content value. The assertion below
  // requires that the only "</style>" left is the one that closes the block.
  css.Sheet(".Accueil").MergeText("p { color: red; } em { content: \"</style>\"; }");
  const std::string block = css.GetInlineStyle("Accueil");
  EXPECT_EQ(block.rfind("<style type=\"text/css\">\r\n", 0), 0u) << block;
  // Rules from the page's sheet ".Accueil" come before those of the shared "." sheet.
  EXPECT_LT(block.find("color"), block.find("text-align")) << block;
  // The element is closed once, by the block itself.
  EXPECT_EQ(block.find("</style>"), block.size() - std::string("</style>\r\n</head>").size()) << block;
}

// The pictures live in a separate images folder. The resolve callback turns each url found in a
// sheet into a path there, which SaveSheets copies into the output folder.
TEST_F(DefCss, SaveSheetsWritesNamedSheetsAndCopiesTheirPictures) {
  const std::string pictures = dir / "images/";
  for (const char* name : {"fond.png", "puce.gif", "evil.png", "drive.jpg"}) WriteBytes(pictures + name, name);
  css.Sheet("Demo_vr.css")
      .MergeText("body { background: url(fond.png); } li { list-style-image: url('img/puce.gif'); }"
                 "a { background: url(../../evil.png); } b { background: url(C:\\x\\drive.jpg); }"
                 "i { background: url(http://example.org/far.png); } u { background: url(absent.png); }");
  css.Sheet(".Accueil").MergeText("p { color: red; }");
  // A name reaching outside the output folder is expected not to be written there or in the folder
  // above.
  css.Sheet("../escape.css").MergeText("p { color: red; }");
  const std::string out = dir / "out/HTML/";
  ForceFolder(out);
  const auto resolve = [&](const std::string& name) { return pictures + name; };
  const std::vector<std::string> written = css.SaveSheets(out, resolve);
  // The name keeps its case: the pages link it so.
  EXPECT_EQ(written, std::vector<std::string>{"Demo_vr.css"});
  EXPECT_TRUE(FileExists(out + "Demo_vr.css"));
  EXPECT_FALSE(FileExists(out + ".Accueil"));
  EXPECT_FALSE(FileExists(dir / "out/escape.css"));
  EXPECT_EQ(ReadBytes(out + "fond.png"), "fond.png");
  EXPECT_EQ(ReadBytes(out + "img/puce.gif"), "puce.gif");  // where the sheet looks for it
  // Nothing is written outside the folder: such names are copied by file name.
  EXPECT_FALSE(FileExists(dir / "evil.png"));
  EXPECT_EQ(ReadBytes(out + "evil.png"), "evil.png");
  EXPECT_EQ(ReadBytes(out + "drive.jpg"), "drive.jpg");
  // Every local url is listed in the order met, after reducing names outside the folder to their
  // file name; the http url is not listed. absent.png is listed but, having no file, is not
  // copied.
  EXPECT_EQ(css.ReferencedFiles(),
            (std::vector<std::string>{"fond.png", "img/puce.gif", "evil.png", "drive.jpg", "absent.png"}));
  EXPECT_FALSE(FileExists(out + "absent.png"));
}

// The sheet's @name@ placeholders are expected to be filled from the project variable VARS_CSS as
// it reads when SaveSheets runs, not when the text was merged.
TEST_F(DefCss, SavedSheetsTakeTheProjectVariablesOfTheMomentTheyAreSaved) {
  struct Variables : TCssProjectLink {
    std::string text;
    std::string GetProjectVariable(const std::string& name) override { return name == "VARS_CSS" ? text : ""; }
  } variables;
  SetCssProjectLink(&variables);
  css.Sheet("Demo_vr.css").MergeText("body { color: @texte@; background-color: @fond@; }");
  // The variables change after the sheet was made (a script of the run).
  variables.text = "texte=#123456\r\nfond=#FEDCBA";
  const std::string out = dir / "out/";
  // No resolver is given, so no pictures are looked for; only the sheet text is written.
  css.SaveSheets(out, nullptr);
  // The link is removed so later tests do not read this local object after it goes away.
  SetCssProjectLink(nullptr);
  const std::string saved = ReadBytes(out + "Demo_vr.css");
  EXPECT_NE(saved.find("#123456"), std::string::npos) << saved;
  EXPECT_NE(saved.find("#FEDCBA"), std::string::npos) << saved;
  EXPECT_EQ(saved.find('@'), std::string::npos) << saved;
}

TEST_F(DefCss, ClearForgetsSheetsLinksAndConditions) {
  css.LoadSheets({{"a.css", "print", "lt IE 7", "_PDF_"}}, project);
  css.LinkSheet("a.css", "print");
  // After Clear, a sheet made again under the same name links with the default "screen" medium and
  // no browser wrapper, so the earlier medium and conditions are gone too.
  css.Clear();
  EXPECT_FALSE(css.HasSheet("a.css"));
  css.Sheet("a.css");
  EXPECT_EQ(css.GetLinkTags(""), Link("a.css"));
}

}  // namespace
