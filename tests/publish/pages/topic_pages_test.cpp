// Whole runs of the page writers over a small project in memory: the pages,
// the RTF and the text they write, read back by independent tools (the vnu
// validator, tidy, xmllint, node, LibreOffice), each run once over one output
// and skipped with a message when absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "common/checkers.h"
#include "common/test_support.h"
#include "publish/engine/def_css.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publish_driver.h"
#include "publish/pages/page_frame.h"
#include "publish/pages/page_scripts.h"
#include "publish/pages/topic_page_writer.h"
#include "publish/renderers/engine_lists.h"
#include "publish/tidy/tidy_html.h"
#include "platform/vcl/atomic_file.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/text_conversions.h"
#include "tests/platform/external_check.h"
#include "tests/publish/engine/compile_fixture.h"
#include "tests/publish/fake_publish_project.h"
#include "topic/markup/markup_grammar.h"

namespace fs = std::filesystem;

namespace {

class PagesProject : public FakePublishProject {
 public:
  using FakePublishProject::FakePublishProject;
  std::string TopicText(int index) override {
    auto it = texts.find(index);
    return it == texts.end() ? std::string() : it->second;
  }
  std::string TopicProperty(const std::string& title, const std::string& key) const override {
    auto it = properties.find(title + "|" + key);
    return it == properties.end() ? std::string() : it->second;
  }
  std::vector<std::string> TopicKeywords(const std::string& title) const override {
    auto it = keywords.find(title);
    return it == keywords.end() ? std::vector<std::string>() : it->second;
  }
  int PageDocType() const override { return docType; }
  std::vector<TProjectStyleSheet> StyleSheets() const override { return sheets; }
  std::string PicturePath(const std::string& name) const override { return pictures + name; }
  std::string TopicStyleText(const std::string& title, const std::string& medium) const override {
    auto it = topicStyles.find(title + "|" + medium);
    return it == topicStyles.end() ? std::string() : it->second;
  }
  std::vector<std::string> GeneratedTopics() const override {
    std::vector<std::string> names;
    for (const auto& [name, text] : generated) names.push_back(name);
    return names;
  }
  std::string GeneratedTopicText(const std::string& name) override {
    for (const auto& [n, text] : generated)
      if (n == name) return text;
    return {};
  }
  int TopicStyle(int index) const override { return index == popupAt ? 2 : FakePublishProject::TopicStyle(index); }
  int popupAt = 0;
  TTopicPageFeatures TopicPageFeatures(const std::string& title) override {
    auto it = features.find(title);
    return it == features.end() ? TTopicPageFeatures{} : it->second;
  }
  std::map<std::string, TTopicPageFeatures> features;
  std::vector<std::pair<std::string, std::string>> generated;  // name, markup
  std::map<std::string, std::string> topicStyles;
  std::vector<TProjectStyleSheet> sheets;
  std::string pictures;
  std::map<int, std::string> texts;
  std::map<std::string, std::string> properties;
  std::map<std::string, std::vector<std::string>> keywords;
  int docType = 3;
};

bool HasPageTool(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().extension() == extension) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Quoted(const std::vector<std::string>& files) {
  std::string t;
  for (const std::string& f : files) t += " " + ShellQuote(f);
  return t;
}

struct Pages : ::testing::Test {
  TempDir dir;
  std::string p = dir / "Proj/";
  PagesProject project{p};
  TPageTopicWriter writer;
  TScanContext context;
  TInstalled<TTopicContext> installed{DefaultTopicContext, SetDefaultTopicContext, &context};
  // A WEB code asks for an onload handler, as a box renderer does.
  TTestRenderer web{mk::WEB, [](TCompileState&, TRenderRequest&) {
                      PageOnLoadList().Add("", "", "initialise()");
                      return std::string();
                    }};
  std::string savedWork = WorkFolder();

  Pages() {
    SetWorkFolder(dir / "work/");
    project.texts[2] =
        "Bienvenue <b>& \"guillemets\" &#169; {accolades} \\ fin\r\n<<ALIGNE : ,Gauche>>Un paragraphe<<\xB6>>"
        "<<WEB(x)>>";
    project.texts[3] =
        "<<TABLE:150,300!BORDER>><<TR:>><<TD:1,1>>a1<</TD>><<TD:2,1>>b1<</TD>><</TR>><</TABLE>>"
        "Entit\xE9s <<&8364>> caf\xE9<<WEB(x)>>";
    project.texts[4] = "Fin du texte caf\xE9<<WEB(x)>>_END_MAINBODY_";
    project.keywords["Accueil"] = {"accueil", "A%d\xE9" "but", "B%autre", "cl\xE9>signet"};
    project.properties["Fin|_TITLE_"] = "La <fin>";
    // The project's sheets: one with a picture, one for print, one for old
    // browsers only and one for HTML Help only.
    WriteBytes(p + "projet.css", "body { background: url(fond.png); }\r\n");
    project.pictures = p + "IMAGES.VRN/";
    WriteBytes(project.pictures + "fond.png", "png");
    project.sheets = {{"projet.css", "screen", "", ""},
                      {"imprime.css", "print", "", ""},
                      {"ancien.css", "screen", "lt IE 8", ""},
                      {"aide.css", "screen", "", "_HTMLHELP_"}};
  }
  ~Pages() override { SetWorkFolder(savedWork); }

  TPublishRun Run(const TPublishState& state, const std::string& file = "") {
    TPublishRun run(project);
    run.State = state;
    CompileProject(run, writer, file, 0);
    return run;
  }
  static TPublishState Web() {
    TPublishState s;
    s.OutputHtml = true;
    s.PagesByName = true;
    s.NoContentsPage = true;
    s.JavaScript = true;
    s.HtmlLevel = 3;
    return s;
  }
};

TEST_F(Pages, WebPagesInHtml5PassTheValidator) {
  project.unpublished = 3;
  project.generated = {{"Termes du site", "Les <<WEB(x)>>termes & d\xE9" "finitions"}};
  project.properties["Fin|_FILEEXT_"] = "html";
  // The last topic keeps its heading in view while its body scrolls.
  project.texts[4] = "<<DEBUT ZONE FIXE>><b>En-t\xEAte fixe</b><<FIN ZONE FIXE>>" + project.texts[4];
  TTopicPageFeatures zone;
  zone.FixedZone = true;
  zone.FixedZoneColour = "C0C0C0";
  zone.MainBodyColour = "FFFFFF";
  project.features["Fin"] = zone;
  WriteBytes(dir / "work/SYSTEM.VRN/nonscroll.js", "function resizeSplitWndw(){}\r\n");
  TPublishState state = Web();
  state.FixedZone = true;
  const TPublishRun run = Run(state);
  EXPECT_EQ(run.RunCompleted, 1) << run.ErrorText;
  const std::string html = p + "HTML/";
  EXPECT_FALSE(FileExists(html + "page3.htm"));  // unpublished: no page
  EXPECT_FALSE(FileExists(html + "page4.htm"));
  ASSERT_TRUE(FileExists(html + "page4.html"));
  const std::string home = ReadBytes(html + "page2.htm");
  // UTF-8, declared; title, keywords and text escaped; the literal reference stays literal.
  EXPECT_NE(home.find("charset=UTF-8"), std::string::npos);
  EXPECT_NE(home.find("<title>Accueil</title>"), std::string::npos);
  EXPECT_NE(home.find("content=\"accueil, d\xC3\xA9" "but, cl\xC3\xA9\""), std::string::npos) << home;
  EXPECT_NE(home.find("&amp;#169;"), std::string::npos);
  EXPECT_EQ(home.find("$OKDBT$"), std::string::npos);
  EXPECT_EQ(home.find("KASKSOFT"), std::string::npos);
  EXPECT_NE(ReadBytes(html + "page4.html").find("<title>La &lt;fin&gt;</title>"), std::string::npos);
  const std::string last = ReadBytes(html + "page4.html");
  EXPECT_EQ(last.find("_END_MAINBODY_"), std::string::npos);
  // The fixed zone, then the scrolling body that the page's end closes.
  const std::size_t fixed = last.find("<div id=\"nsr2\">");
  ASSERT_NE(fixed, std::string::npos) << last;
  EXPECT_LT(fixed, last.find("</div><div id=\"mainbody\">"));
  EXPECT_NE(last.find("onload=\"resizeSplitWndw();"), std::string::npos) << last;
  EXPECT_NE(last.find("src=\"nonscroll.js\""), std::string::npos);
  EXPECT_EQ(home.find("nsr"), std::string::npos);
  // Two pages with the same handlers share one script file.
  const std::vector<std::string> scripts = FilesIn(html, ".js");
  std::size_t shared = 0;
  for (const std::string& s : scripts) shared += ExtractFileName(s).rfind("vr", 0) == 0;
  EXPECT_EQ(shared, 1u);
  EXPECT_NE(home.find("src=\"Demo.js\""), std::string::npos);
  EXPECT_EQ(ReadBytes(ChangedPagesFile(project.ProjectFile(), "")).find("page3"), std::string::npos);

  std::vector<std::string> pages = FilesIn(html, ".htm");
  for (const std::string& f : FilesIn(html, ".html")) pages.push_back(f);
  ASSERT_EQ(pages.size(), 4u);  // the two topic pages, the generated page and the index page
  EXPECT_NE(ReadBytes(html + "termes_du_site.htm").find("<title>Termes du site</title>"), std::string::npos);
  EXPECT_TRUE(FileExists(html + "glossary.htm"));
  if (HasPageTool("node")) {
    for (const std::string& s : scripts) {
      const TCommandResult r = RunCapture("node --check " + ShellQuote(s));
      EXPECT_EQ(r.exitCode, 0) << s << "\n" << r.output;
    }
  }
  if (const auto r = RunVnu(pages)) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
  }
}

TEST_F(Pages, WebTopicsLinkToTheContentsAndTheIndex) {
  project.generated = {{"Termes du site", "Les termes"}};
  const std::string div = "<div id=\"toc-index\">\r\n";
  const std::string contents = "<a class=\"toc-glossary-link\" href=\"sommaire.htm\">Table des Mati\xC3\xA8res</a>\r\n";
  const std::string index = "<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>\r\n";
  struct Case {
    bool contents, index, noIndexPage;
    std::string links;  // after the body tag; empty: no division
  };
  const Case cases[] = {
      {true, true, false, div + contents + index + "</div>"},
      {true, false, false, div + contents + "</div>"},
      {false, true, false, div + index + "</div>"},
      {false, true, true, ""},
      {false, false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.contents) + std::to_string(c.index) + std::to_string(c.noIndexPage));
    TPublishState s = Web();
    s.NoContentsPage = false;
    s.StartPage = "Sommaire";
    s.WebContents = c.contents;
    s.WebIndex = c.index;
    s.NoIndexPage = c.noIndexPage;
    Run(s);
    // Topic pages and generated pages alike.
    for (const char* page : {"page3.htm", "termes_du_site.htm"}) {
      const std::string text = ReadBytes(p + "HTML/" + page);
      const std::size_t body = text.find("<body");
      ASSERT_NE(body, std::string::npos) << page;
      const std::size_t after = text.find('\n', body) + 1;
      if (c.links.empty()) {
        EXPECT_EQ(text.find("toc-index"), std::string::npos) << page << "\n" << text;
      } else {
        EXPECT_EQ(text.compare(after, c.links.size(), c.links), 0) << page << "\n" << text;
      }
    }
  }
  // The single page: one division per topic, each without an id (which
  // cannot repeat), and one contents anchor although the contents list
  // brings its own.
  TPublishState single = Web();
  single.PagesByName = single.NoContentsPage = false;
  single.StartPage = "Sommaire";
  single.WebContents = single.WebIndex = true;
  Run(single);
  const std::string whole = ReadBytes(p + "HTML/sommaire.htm");
  const std::string singleLinks = "<div class=\"toc-index\">\r\n<a class=\"toc-glossary-link\" href=\"#SUMMARY\">";
  std::size_t divisions = 0;
  for (std::size_t at = whole.find(singleLinks); at != std::string::npos; at = whole.find(singleLinks, at + 1))
    ++divisions;
  EXPECT_EQ(divisions, 4u) << whole;  // three topics and the generated one
  EXPECT_EQ(whole.find("id=\"toc-index\""), std::string::npos);
  const std::size_t summary = whole.find("id=\"SUMMARY\"");
  ASSERT_NE(summary, std::string::npos) << whole;
  EXPECT_EQ(whole.find("id=\"SUMMARY\"", summary + 1), std::string::npos) << whole;
  // HTML Help pages have the viewer's own contents and index.
  TPublishState help = Web();
  help.OutputHtmlHelp = true;
  help.WebContents = help.WebIndex = true;
  Run(help);
  EXPECT_EQ(ReadBytes(p + "HTMLHELP/html/page3.htm").find("toc-index"), std::string::npos);
}

// Each web page links to the contents and the index when the author asks
// for them; HTML Help pages never do.
TEST_F(Pages, WebPagesLinkTheContentsAndTheIndex) {
  struct Case {
    bool contents, index, noIndexPage, help, single;
    const char* block;  // nullptr: no block
  };
  const Case cases[] = {
      {true, true, false, false, false,
       "<div id=\"toc-index\">\r\n<a class=\"toc-glossary-link\" href=\"1.htm\">Table des Mati\xC3\xA8res</a>\r\n"
       "<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>\r\n</div>"},
      {false, true, false, false, false,
       "<div id=\"toc-index\">\r\n<a class=\"toc-glossary-link\" href=\"glossary.htm\">Index </a>\r\n</div>"},
      {false, true, true, false, false, nullptr},
      {false, false, false, false, false, nullptr},
      {true, true, false, true, false, nullptr},
      // The single page: a class, as an id cannot repeat there.
      {false, true, false, false, true,
       "<div class=\"toc-index\">\r\n<a class=\"toc-glossary-link\" href=\"#GLOSSARY\">Index</a>\r\n</div>"},
  };
  for (const Case& c : cases) {
    fs::remove_all(p + "HTML");
    fs::remove_all(p + "HTMLHELP");
    TPublishState s = Web();
    s.WebContents = c.contents;
    s.WebIndex = c.index;
    s.NoIndexPage = c.noIndexPage;
    s.OutputHtmlHelp = c.help;
    s.PagesByName = !c.single;
    Run(s);
    std::string page;
    const std::string folder = p + (c.help ? "HTMLHELP/html/" : "HTML/");
    for (const std::string& f : FilesIn(folder, ".htm"))
      if (ExtractFileName(f) != "glossary.htm") page += ReadBytes(f);
    ASSERT_FALSE(page.empty()) << folder;
    if (c.block == nullptr) {
      EXPECT_EQ(page.find("toc-index"), std::string::npos) << c.contents << c.index << c.help;
    } else {
      EXPECT_NE(page.find(c.block), std::string::npos) << c.contents << c.index << c.single << "\n" << page;
    }
  }
}

TEST_F(Pages, GeneratedTopicsArePublishedAfterTheOutline) {
  project.generated = {{"Termes du site", "Les termes {et} d\xE9" "finitions<<WEB(x)>>"}, {" ", "vide"}};
  // A web page of its own, in the changed pages, with the page head and frame.
  Run(Web());
  const std::string page = ReadBytes(p + "HTML/termes_du_site.htm");
  EXPECT_NE(page.find("<title>Termes du site</title>"), std::string::npos) << page;
  EXPECT_NE(page.find("Les termes {et} d\xC3\xA9" "finitions"), std::string::npos) << page;
  EXPECT_NE(page.find("<script type=\"text/javascript\" src=\"vr"), std::string::npos);  // the handlers, as on any page
  EXPECT_EQ(page.find("$OKDBT$"), std::string::npos);
  EXPECT_NE(ReadBytes(ChangedPagesFile(project.ProjectFile(), "")).find("termes_du_site.htm"), std::string::npos);
  // HTML Help: listed for the help compiler, with its alias.
  TPublishState help = Web();
  help.OutputHtmlHelp = true;
  const TPublishRun chm = Run(help);
  EXPECT_TRUE(FileExists(p + "HTMLHELP/html/termes_du_site.htm"));
  EXPECT_NE(chm.AliasText.find("IDH_termes_du_site=html/termes_du_site.htm"), std::string::npos) << chm.AliasText;
  EXPECT_NE(std::find(chm.FileList.begin(), chm.FileList.end(), "html/termes_du_site.htm"), chm.FileList.end());
  // WinHelp: its context and title only, then the text and a page break.
  TPublishState winhelp;
  winhelp.OutputRtf = true;
  winhelp.NoContentsPage = true;
  Run(winhelp, p + "RTF/aide.rtf");
  const std::string rtf = ReadBytes(p + "RTF/aide.rtf");
  const std::size_t head = rtf.find("#{\\footnote # termes_du_site }${\\footnote $ Termes du site }\r\n");
  ASSERT_NE(head, std::string::npos) << rtf;
  EXPECT_LT(rtf.find("Fin du texte"), head);
  EXPECT_NE(rtf.find("Les termes \\'7bet\\'7d d\\'e9finitions", head), std::string::npos) << rtf.substr(head);
  EXPECT_NE(rtf.find("\\plain\\page", head), std::string::npos);
  EXPECT_EQ(rtf.find("K{\\footnote", head), std::string::npos);
}

TEST_F(Pages, TopicScriptsAndFixedZoneReachThePage) {
  TTopicPageFeatures f;
  f.FixedZone = f.Animations = f.Rollovers = f.Expand = true;
  f.HeadLines = {"<meta name=\"auteur\" content=\"moi\" />"};
  f.OnLoad = "demarre()";
  f.FixedZoneColour = "ABCDEF";
  project.features["Accueil"] = f;
  project.properties["Accueil|#nsr2-padding"] = "false";
  WriteBytes(dir / "work/SYSTEM.VRN/nonscroll.js", "function resizeSplitWndw(){}\r\n");
  // A picture renderer asks for a picture to be preloaded.
  TTestRenderer preload(mk::WEB, [](TCompileState&, TRenderRequest&) {
    EngineLists().PreloadCalls.push_back("MM_preloadImages('survol.gif');");
    return std::string();
  });
  TPublishState s = Web();
  s.FixedZone = true;
  Run(s);
  const std::string html = p + "HTML/";
  const std::string home = ReadBytes(html + "page2.htm");
  EXPECT_NE(home.find(FixedZoneStyleBlock("ABCDEF")), std::string::npos) << home;
  EXPECT_NE(home.find("<meta name=\"auteur\" content=\"moi\" />"), std::string::npos);
  EXPECT_NE(home.find("onload=\"resizeSplitWndw();demarre();jIA();\""), std::string::npos) << home;
  // The padding rule is off; the colour rule stays.
  EXPECT_NE(home.find("#nsr2 {\r\nbackground-color : #ABCDEF;\r\n}"), std::string::npos);
  EXPECT_NE(home.find("<script type=\"text/javascript\" src=\"LoadImgaccueil.js\"></script>"), std::string::npos);
  EXPECT_NE(home.find("src=\"Demo.js\""), std::string::npos);
  EXPECT_EQ(home.find("KASKSOFT"), std::string::npos);
  EXPECT_EQ(home.find("$OKDBT$"), std::string::npos);
  EXPECT_EQ(ReadBytes(html + "LoadImgaccueil.js"), "function LoadImg(){MM_preloadImages('survol.gif');\r\n}\r\n");
  EXPECT_TRUE(FileExists(html + "nonscroll.js"));
  // Each set of functions is in the project script once.
  const std::string script = ReadBytes(html + "Demo.js");
  for (const char* marker : {"function MM_swapImgRestore()", "function jIA()", "function doExpand(", "/* domloadevent */"})
    EXPECT_EQ(script.find(marker), script.rfind(marker)) << marker << "\n" << script;
  EXPECT_NE(script.find("function jIA()"), std::string::npos) << script;
  EXPECT_NE(script.find("function MM_swapImgRestore()"), std::string::npos);
  // The other pages ask for none of it.
  const std::string other = ReadBytes(html + "page3.htm");
  EXPECT_EQ(other.find("jIA()"), std::string::npos);
  EXPECT_EQ(other.find("nsr"), std::string::npos);
  EXPECT_EQ(other.find("LoadImg"), std::string::npos);
  // The page with its scripts, zone rules and head lines is valid HTML 5.
  if (const auto r = RunVnu({html + "page2.htm"})) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
  }
  if (!HasPageTool("node")) {
    NoteCheckerMissing("node is not installed: the scripts are not checked");
    return;
  }
  for (const std::string& file : FilesIn(html, ".js")) {
    const TCommandResult r = RunCapture("node --check " + ShellQuote(file));
    EXPECT_EQ(r.exitCode, 0) << file << "\n" << r.output;
  }
}

TEST_F(Pages, PopupTopicsBecomeScriptsThatLinkingPagesLoad) {
  const std::string popup = "Caf\xE9 cr\xE8me";
  project.popupAt = 3;
  project.texts[3] = "Une <b>note</b> l'apostrophe \\ caf\xE9\r\nsur deux lignes";
  TTopicPageFeatures f;
  f.PopupTargets = {popup, popup};
  project.features["Accueil"] = f;
  WriteBytes(dir / "work/SYSTEM.VRN/popup_code.js", "function popup(){}\r\n");
  TPublishState s = Web();
  s.ShowPopups = true;
  Run(s);
  const std::string html = p + "HTML/";
  EXPECT_FALSE(FileExists(html + "page3.htm"));  // no page of its own
  const std::string anchor = MakeAnchorName(popup);
  const std::string file = html + LowerCase(anchor) + ".js";
  const std::string script = ReadBytes(file);
  EXPECT_EQ(script.rfind(anchor + "='", 0), 0u) << script;
  EXPECT_NE(script.find("note"), std::string::npos);
  EXPECT_NE(script.find("caf\xC3\xA9"), std::string::npos);
  EXPECT_EQ(script.substr(script.size() - 4), "';\r\n");
  // The linking page loads the popup code and the popup's script once.
  const std::string home = ReadBytes(html + "page2.htm");
  const std::string tag = "<script type=\"text/javascript\" src=\"" + LowerCase(anchor) + ".js\"></script>";
  EXPECT_NE(home.find("<script type=\"text/javascript\" src=\"popup_code.js\"></script>"), std::string::npos) << home;
  EXPECT_NE(home.find(tag), std::string::npos);
  EXPECT_EQ(home.find(tag), home.rfind(tag));
  EXPECT_NE(home.find("<div id=\"popup\" style=\"position:absolute; z-index:1; visibility: hidden\"></div>"),
            std::string::npos);
  EXPECT_NE(home.find("<div id=\"tooltip\""), std::string::npos);
  EXPECT_TRUE(FileExists(html + "popup_code.js"));
  EXPECT_EQ(ReadBytes(html + "page4.htm").find("popup"), std::string::npos);
  // The linking page with its divisions is valid HTML 5.
  if (const auto r = RunVnu({html + "page2.htm"})) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
  }
  if (!HasPageTool("node")) {
    NoteCheckerMissing("node is not installed: the popup script is not checked");
    return;
  }
  const TCommandResult r = RunCapture("node --check " + ShellQuote(file));
  EXPECT_EQ(r.exitCode, 0) << r.output << "\n" << script;
}

TEST_F(Pages, XhtmlPagesAreWellFormedAndTidy) {
  project.docType = 0;
  TPublishState s = Web();
  s.XmlProlog = true;
  Run(s);
  const std::vector<std::string> pages = FilesIn(p + "HTML/", ".htm");
  ASSERT_EQ(pages.size(), 4u);  // three topic pages and the index page
  EXPECT_EQ(ReadBytes(pages[0]).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE html PUBLIC", 0), 0u);
  if (HasPageTool("xmllint")) {
    const TCommandResult r = RunCapture("xmllint --noout --nonet" + Quoted(pages));
    EXPECT_EQ(r.exitCode, 0) << r.output;
  } else {
    NoteCheckerMissing("xmllint is not installed");
  }
  if (HasPageTool("tidy")) {
    for (const std::string& page : pages) {
      const TCommandResult r = RunCapture("tidy -e -q -utf8 " + ShellQuote(page));
      EXPECT_LE(r.exitCode, 1) << page << "\n" << r.output;
    }
  } else {
    NoteCheckerMissing("tidy is not installed");
  }
}

TEST_F(Pages, HtmlHelpPagesStayWindows1252) {
  project.windows = {{"main", "Aide", false, 0, 0, 400, 300}};
  TPublishState s = Web();
  s.OutputHtmlHelp = true;
  s.HhContents = true;
  const TPublishRun run = Run(s);
  const std::string page = ReadBytes(p + "HTMLHELP/html/page3.htm");
  EXPECT_NE(page.find("caf\xE9"), std::string::npos);
  EXPECT_NE(page.find("charset=windows-1252"), std::string::npos);
  EXPECT_NE(page.find(DocTypeLine(1)), std::string::npos);
  EXPECT_EQ(page.find("meta name=\"keywords\""), std::string::npos);
  EXPECT_NE(run.AliasText.find("=html/page3.htm"), std::string::npos);
  // The shared onload script is listed among the project's files.
  bool listed = false;
  for (const std::string& f : run.FileList) listed |= f.rfind("html/vr", 0) == 0;
  EXPECT_TRUE(listed);
  ASSERT_TRUE(FileExists(p + "HTMLHELP/demo.hhc"));
  if (!HasPageTool("chmcmd")) {
    NoteCheckerMissing("chmcmd (fp-utils) is not installed: the pages are not compiled");
    return;
  }
  // The help compiler takes every page and script the project lists.
  const TCommandResult r = RunCapture("cd " + ShellQuote(p + "HTMLHELP") + " && chmcmd demo.hhp");
  EXPECT_EQ(r.output.find("Error:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("does not exist"), std::string::npos) << r.output;
  EXPECT_GT(FileSizeOf(p + "HTMLHELP/demo.chm"), 0);
}

TEST_F(Pages, HeaderAndFooterApplyToThePagesOfTheRun) {
  project.properties["Accueil|_FILEHEADER_"] = "<!DOCTYPE html><html lang%$%\"fr\"><head><title>t</title></head><body>";
  project.properties["Accueil|_FILEFOOTER_"] = "<p>pied</p></body></html>";
  Run(Web());
  const std::string home = ReadBytes(p + "HTML/page2.htm");
  EXPECT_EQ(home.rfind("<!DOCTYPE html><html lang=\"fr\"><head><title>t</title></head><body>", 0), 0u) << home;
  EXPECT_NE(home.find("Bienvenue"), std::string::npos);
  EXPECT_NE(home.rfind("<p>pied</p></body></html>"), std::string::npos);
}

TEST_F(Pages, TidyCheck) {
  TPublishState s = Web();
  s.TidyCheck = true;
  // Without its option file the check is skipped and said so.
  const TPublishRun first = Run(s);
  EXPECT_EQ(first.RunCompleted, 1);
  EXPECT_TRUE(project.LogHas("Validation Html Tidy non faite : fichier d'options absent (" + dir.Path() +
                             "work/tidy-standard-settings.txt)"));
  // A blocking error: the page is written, then the run stops after it.
  WriteBytes(dir / "work/tidy-standard-settings.txt", "wrap: 0\n");
  TTestRenderer unknown(mk::WEB, [](TCompileState&, TRenderRequest&) { return std::string("<inconnu>x</inconnu>"); });
  project.texts[2] = "<<WEB(x)>>";
  const TPublishRun run = Run(s);
  EXPECT_EQ(run.RunCompleted, 0);
  EXPECT_EQ(run.ErrorText, "Le validateur Html Tidy a d\xE9tect\xE9 une ou plusieurs erreurs bloquantes");
  EXPECT_TRUE(FileExists(p + "HTML/page2.htm"));
  EXPECT_FALSE(FileExists(p + "HTML/page3.htm"));
}

// With Tidy on, each page is cleaned before it is written: the page on disk
// is what the check of a written page makes of it, and the run flushes no
// page of its own (the output is made durable once, at its end), however
// many pages it writes.
TEST_F(Pages, TidyCleansEachPageBeforeItIsWrittenWithoutAFlushPerPage) {
  const std::string options = dir / "work/tidy-standard-settings.txt";
  WriteBytes(options, "wrap: 0\ntidy-mark: no\nshow-warnings: yes\n");
  project.texts[2] = "Un <<FNT(-,-,-,G:texte)>> en gras\r\net une seconde ligne.";
  // The pages as written without Tidy, each cleaned by the check of a written page.
  Run(Web());
  std::vector<std::string> expected;
  for (int page = 2; page <= 4; ++page) {
    const std::string file = p + "HTML/page" + std::to_string(page) + ".htm";
    TTidyCounts counts;
    ASSERT_TRUE(TidyHtmlFile(file, DocTypeLine(project.docType), true, options, nullptr, counts));
    expected.push_back(ReadBytes(file));
  }
  TPublishState s = Web();
  s.TidyCheck = true;
  const auto syncsOfRun = [&](int topics) {
    project.titles.resize(3);
    for (int i = 3; i < topics; ++i) project.titles.push_back("Rubrique " + std::to_string(i));
    const std::uint64_t before = AtomicFileSyncCount();
    const TPublishRun run = Run(s);
    EXPECT_EQ(run.RunCompleted, 1) << run.ErrorText;
    return AtomicFileSyncCount() - before;
  };
  EXPECT_EQ(syncsOfRun(3), syncsOfRun(24));
  project.titles.resize(3);
  Run(s);
  for (int page = 2; page <= 4; ++page)
    EXPECT_EQ(ReadBytes(p + "HTML/page" + std::to_string(page) + ".htm"), expected[static_cast<std::size_t>(page - 2)])
        << page;
}

// The option file is read again when the author changes it between runs.
TEST_F(Pages, TidyFollowsItsOptionFile) {
  const std::string options = dir / "work/tidy-standard-settings.txt";
  TPublishState s = Web();
  s.TidyCheck = true;
  const auto page = [&](const std::string& settings) {
    WriteBytes(options, settings);
    const TPublishRun run = Run(s);
    EXPECT_EQ(run.RunCompleted, 1) << run.ErrorText;
    return ReadBytes(p + "HTML/page2.htm");
  };
  EXPECT_NE(page("wrap: 0\n").find("<!--"), std::string::npos);
  EXPECT_EQ(page("wrap: 0\nhide-comments: yes\n").find("<!--"), std::string::npos);
  EXPECT_NE(page("wrap: 0\nhide-comments: no\n").find("<!--"), std::string::npos);
}

TEST_F(Pages, RtfOutputsReadBackInLibreOffice) {
  project.headingAt = 3;
  project.titles = {"Accueil", "Chapitre {1}", "Fin"};
  TPublishState help;
  help.OutputRtf = true;
  help.NoContentsPage = true;
  Run(help, p + "RTF/aide.rtf");
  const std::string aide = ReadBytes(p + "RTF/aide.rtf");
  EXPECT_NE(aide.find("#{\\footnote # accueil }${\\footnote $ Accueil }A{\\footnote A d\\'E9but}B{\\footnote B autre}"
                      "K{\\footnote K accueil}+{\\footnote + 00000 }"),
            std::string::npos)
      << aide;
  EXPECT_NE(aide.find("#{\\footnote # chapitre__1_ }\r\n"), std::string::npos);  // a heading: "#" only
  EXPECT_NE(aide.find("+{\\footnote + 00001 }"), std::string::npos);
  TPublishState word = help;
  word.OutputWord = true;
  word.NumberHeadings = true;
  Run(word, p + "RTF/word.rtf");
  const std::string doc = ReadBytes(p + "RTF/word.rtf");
  EXPECT_NE(doc.find("{\\v{\\xe {accueil}}}{\\v{\\xe {d\\'E9but}}}"), std::string::npos) << doc;
  // The heading is the second entry under the project: numbered "2". Without
  // the fixed zones every topic is titled by its name.
  EXPECT_NE(doc.find("\\s1\\keepn\\tx1200\\b\\f0\\fs36 2\\tab Chapitre \\'7B1\\'7D \\par \\pard\\plain "),
            std::string::npos);
  EXPECT_NE(doc.find("\\s1\\keepn\\tx1200\\b\\f0\\fs36 1\\tab Accueil \\par \\pard\\plain "), std::string::npos);
  TPublishState zones = word;
  zones.FixedZone = true;
  zones.NumberHeadings = false;
  Run(zones, p + "RTF/zones.rtf");
  const std::string kept = ReadBytes(p + "RTF/zones.rtf");
  EXPECT_EQ(kept.find("Accueil \\par \\pard\\plain "), std::string::npos);
  EXPECT_NE(kept.find("\\s1\\keepn\\tx1200\\b\\f0\\fs36 Chapitre \\'7B1\\'7D \\par \\pard\\plain "),
            std::string::npos);
  // The style sheet and the first page come before the first topic.
  const std::size_t sheet = doc.find("{\\stylesheet\r\n{\\widctlpar \\f0\\fs20 \\snext0 Normal;}");
  EXPECT_NE(sheet, std::string::npos);
  EXPECT_LT(sheet, doc.find("{\\v{\\xe {accueil}}}"));
  EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fnil arial;}"), std::string::npos);
  int open = 0;
  for (char c : doc) open += c == '{' ? 1 : c == '}' ? -1 : 0;
  for (std::size_t at = doc.find("\\{"); at != std::string::npos; at = doc.find("\\{", at + 1)) --open;
  for (std::size_t at = doc.find("\\}"); at != std::string::npos; at = doc.find("\\}", at + 1)) ++open;
  EXPECT_EQ(open, 0);
  if (!HasPageTool("soffice")) {
    NoteCheckerMissing("LibreOffice (soffice) is not installed: the RTF is not read back");
    return;
  }
  const TCommandResult r = RunCapture("cd " + ShellQuote(p + "RTF") + " && soffice --headless --norestore "
                                      "-env:UserInstallation=file://" + dir.Path() + "profil --convert-to txt:Text "
                                      "--outdir out aide.rtf word.rtf");
  for (const char* name : {"out/aide.txt", "out/word.txt"}) {
    const std::string text = ReadBytes(p + "RTF/" + name);
    EXPECT_NE(text.find("Bienvenue"), std::string::npos) << name << "\n" << r.output;
    EXPECT_NE(text.find("Fin du texte"), std::string::npos) << name;
    EXPECT_NE(text.find("caf\xC3\xA9"), std::string::npos) << name;
  }
  const std::string wordText = ReadBytes(p + "RTF/out/word.txt");
  EXPECT_NE(wordText.find("2\tChapitre {1}"), std::string::npos) << wordText;
  EXPECT_NE(wordText.find("1\tAccueil"), std::string::npos);
  EXPECT_NE(wordText.find("Pour ins\xC3\xA9rer la table des mati\xC3\xA8res et l'index sous Word, allez dans : "
                          "Menu Insertion|Tables et index"),
            std::string::npos);
}

TEST_F(Pages, TextOutputHoldsTheTopicTexts) {
  TPublishState s;
  s.OutputText = true;
  s.NoContentsPage = true;
  Run(s, p + "TXT/demo.txt");
  const std::string text = ReadBytes(p + "TXT/demo.txt");
  EXPECT_NE(text.find("Bienvenue"), std::string::npos);
  EXPECT_NE(text.find("Fin du texte"), std::string::npos);
  EXPECT_EQ(text.find("_END_MAINBODY_"), std::string::npos);
}

// A table in the text output: the caption on its own line, the cells of a
// row separated by a tab, one line per row (a nested table's rows inside the
// cell that holds it), and the text after the table on the next line.
TEST_F(Pages, TextOutputLaysTablesOutInRowsAndTabs) {
  project.texts[3] =
      "Avant\r\n"
      "<<TABLE:100,200,300!BORDER,LEFT,,Tarifs=Les prix@TOP,1>>\r\n"
      "<<TR>><<TD>>Article<</TD>><<TD>>Prix<</TD>><<TD>><</TD>><</TR>>\r\n"
      "<<TR>><<TD>>Pomme<</TD>><<TD>>1,20<</TD>><<TD>>fruit<</TD>><</TR>>\r\n"
      "<</TABLE>>\r\n"
      "<<TABLE:50,100>><<TR>><<TD>>a<</TD>><<TD>>b<</TD>><</TR>><<TR>><<TD>>c<</TD>><<TD>>d<</TD>><</TR>><</TABLE>>\r\n"
      "Apr\xE8s";
  TPublishState s;
  s.OutputText = true;
  s.NoContentsPage = true;
  Run(s, p + "TXT/demo.txt");
  const std::string text = ReadBytes(p + "TXT/demo.txt");
  EXPECT_NE(text.find("Avant\r\nTarifs\r\nArticle\tPrix\t\r\nPomme\t1,20\tfruit\r\na\tb\r\nc\td\r\nApr\xE8s"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Les prix"), std::string::npos) << "the summary is for screen readers of the web pages";
}

}  // namespace

namespace {

std::string SheetLink(const std::string& name, const std::string& medium) {
  return "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + name + "\" media=\"" + medium + "\" />";
}

TEST_F(Pages, PagesLinkTheSheetsAndCarryTheirOwnRules) {
  // Rules of the page: the alignment class of the first topic, and a rule
  // the topic's own sheet gets on every page.
  TTestRenderer rules(mk::WEB, [](TCompileState& cs, TRenderRequest&) {
    if (cs.Topic.Title == "Accueil") OutputSheets().SetCssValue(".", ".p-center", "center", "text-align");
    OutputSheets().SetCssValue("." + cs.Topic.Title, "p", "red", "color");
    OutputSheets().SetCssValue("Demo_vr.css", "h1", "blue", "color");
    return std::string();
  });
  Run(Web());
  const std::string home = ReadBytes(p + "HTML/page2.htm");
  const std::size_t screen = home.find(SheetLink("projet.css", "screen"));
  const std::size_t print = home.find(SheetLink("imprime.css", "print"));
  ASSERT_NE(screen, std::string::npos) << home;
  ASSERT_NE(print, std::string::npos) << home;
  EXPECT_LT(screen, print);
  EXPECT_NE(home.find("<!--[if lt IE 8]>\r\n  " + SheetLink("ancien.css", "screen") + "\r\n<![endif]-->"),
            std::string::npos)
      << home;
  EXPECT_EQ(home.find("aide.css"), std::string::npos) << home;
  // The sheet the run made is linked too, once, before "</head>".
  const std::size_t made = home.find("href=\"Demo_vr.css\"");
  ASSERT_NE(made, std::string::npos) << home;
  EXPECT_EQ(home.find("href=\"Demo_vr.css\"", made + 1), std::string::npos);
  EXPECT_LT(made, home.find("</head>"));
  // The page's own rules, in its head.
  const std::size_t style = home.find("<style type=\"text/css\">");
  ASSERT_NE(style, std::string::npos) << home;
  EXPECT_LT(style, home.find("</head>"));
  EXPECT_NE(home.find("text-align:center", style), std::string::npos) << home;
  EXPECT_NE(home.find("color:red", style), std::string::npos) << home;
  // Another page has its own rules but not the first page's.
  const std::string next = ReadBytes(p + "HTML/page3.htm");
  EXPECT_NE(next.find("color:red"), std::string::npos) << next;
  EXPECT_EQ(next.find("text-align"), std::string::npos) << next;
  // The sheets are saved beside the pages, with their picture; pages' own are not.
  EXPECT_NE(ReadBytes(p + "HTML/projet.css").find("url(fond.png)"), std::string::npos);
  EXPECT_EQ(ReadBytes(p + "HTML/fond.png"), "png");
  EXPECT_NE(ReadBytes(p + "HTML/Demo_vr.css").find("blue"), std::string::npos);
  EXPECT_FALSE(FileExists(p + "HTML/.Accueil"));

  // HTML Help takes its own sheet and lists the sheets and their picture.
  TPublishState s = Web();
  s.OutputHtmlHelp = true;
  const TPublishRun help = Run(s);
  const std::string page = ReadBytes(p + "HTMLHELP/html/page2.htm");
  EXPECT_NE(page.find(SheetLink("aide.css", "screen")), std::string::npos) << page;
  for (const char* file : {"html/projet.css", "html/aide.css", "html/fond.png"})
    EXPECT_NE(std::find(help.FileList.begin(), help.FileList.end(), file), help.FileList.end()) << file;
}

TEST_F(Pages, TopicsOwnSheetsAreWrittenUnderSafeNames) {
  project.titles[2] = "../Fin";
  project.topicStyles["Accueil|screen"] = "h1 { color: green; }";
  project.topicStyles["Caf\xE9 cr\xE8me|screen"] = "@topic:Accueil";  // shares the first topic's
  project.topicStyles["../Fin|print"] = "p { color: gray; }";
  Run(Web());
  EXPECT_EQ(ReadBytes(p + "HTML/Accueil-screen.css"), "h1 { color: green; }");
  const std::string link = "<link rel=\"stylesheet\" type=\"text/css\" href=\"Accueil-screen.css\" media=\"screen\" />";
  EXPECT_NE(ReadBytes(p + "HTML/page2.htm").find(link), std::string::npos) << ReadBytes(p + "HTML/page2.htm");
  EXPECT_NE(ReadBytes(p + "HTML/page3.htm").find(link), std::string::npos);
  EXPECT_FALSE(FileExists(p + "HTML/Caf\xE9 cr\xE8me-screen.css"));
  // A title cannot lead the file out of the pages' folder.
  EXPECT_FALSE(FileExists(p + "Fin-print.css"));
  EXPECT_EQ(ReadBytes(p + "HTML/__Fin-print.css"), "p { color: gray; }");
  EXPECT_NE(ReadBytes(p + "HTML/page4.htm").find("href=\"__Fin-print.css\" media=\"print\""), std::string::npos);
  // A blank of the title is no blank of the address.
  project.topicStyles["Caf\xE9 cr\xE8me|print"] = "p { color: black; }";
  Run(Web());
  EXPECT_NE(ReadBytes(p + "HTML/page3.htm").find("href=\"Caf\xC3\xA9%20cr\xC3\xA8me-print.css\""), std::string::npos)
      << ReadBytes(p + "HTML/page3.htm");
}

}  // namespace
