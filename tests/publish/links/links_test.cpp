// Link targets, link pieces, jumps and macro links, through the code
// interpreter, against a small project given by a fake.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "common/checkers.h"
#include "../engine/compile_fixture.h"
#include "platform/external_check.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/published_pictures.h"
#include "publish/links/jumps.h"
#include "publish/links/link_targets.h"
#include "publish/pages/onload_scripts.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/font_runs.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/output_styles.h"
#include "topic/markup/markup_grammar.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An attribute value as the browser reads it.
std::string Unescaped(std::string text) {
  // The entities are replaced in order, with "&amp;" last, so "&amp;lt;" ends as "&lt;" rather
  // than "<". The search resumes after the inserted text, so that text is never rescanned.
  for (const auto& [from, to] : {std::pair<std::string, std::string>{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"},
                                 {"&amp;", "&"}})
    for (std::size_t p = 0; (p = text.find(from, p)) != std::string::npos; p += to.size()) text.replace(p, from.size(), to);
  return text;
}

// One topic as the fake reports it. Style 2 is what the fixture gives its popup topic, and a
// nonzero Window is a slot in TFakeLinks::Windows.
struct TFakeTopic {
  int Style = 0;
  bool Published = true;
  int Window = 0;
  std::string Page, AccessKey;
};

// Answers each question the link code asks from plain maps. An unknown topic yields 0, false or an
// empty string rather than an error.
class TFakeLinks : public TLinkProject {
 public:
  std::map<std::string, TFakeTopic> Topics;
  std::map<std::string, std::string> Macros;        // macro -> converted target
  // Keyed by project and reference joined with '|', as in "Autre|Départ>Détail".
  std::map<std::string, std::string> OtherPages;    // "project|reference" -> page
  std::map<int, TLinkWindow> Windows;
  bool Thickbox = false, FileMacro = false;

  std::string ProjectName() override { return "Guide"; }
  bool TopicExists(const std::string& t) override { return Topics.count(t) != 0; }
  int TopicStyle(const std::string& t) override { return TopicExists(t) ? Topics[t].Style : 0; }
  bool IsPublished(const std::string& t) override { return TopicExists(t) && Topics[t].Published; }
  int TopicWindow(const std::string& t) override { return TopicExists(t) ? Topics[t].Window : 0; }
  // operator[] inserts a default window for an unknown slot, so a missing slot reads as an empty
  // window.
  TLinkWindow Window(int slot) override { return Windows[slot]; }
  // Returns 0 when no window has the name, the same value a topic with no window reports.
  int WindowIndex(const std::string& name) override {
    for (const auto& [slot, w] : Windows)
      if (w.Name == name) return slot;
    return 0;
  }
  std::string AccessKey(const std::string& t) override { return TopicExists(t) ? Topics[t].AccessKey : std::string(); }
  std::string TopicPage(const std::string& t) override { return TopicExists(t) ? Topics[t].Page : std::string(); }
  // An unknown pair returns an empty page, and as a side effect adds the key to the map.
  std::string OtherProjectPage(const std::string& p, const std::string& r) override { return OtherPages[p + "|" + r]; }
  std::string UrlBase(const std::string& p) override { return "https://aide.example/" + p + "/"; }
  std::string DisplayTitle(const std::string& t) override { return t; }
  // An unknown macro converts to an empty target. MacroHrefs shows that such a target ends up as
  // "#".
  std::string ConvertMacroToLink(const std::string& m, const std::string&) override {
    const auto it = Macros.find(m);
    return it == Macros.end() ? std::string() : it->second;
  }
  bool MacroOpensFile() override { return FileMacro; }
  // The "copie-" prefix makes it visible in the expected hrefs that a media link points to the
  // copy.
  std::string CopyMediaFile(const std::string& file) override { return "copie-" + file; }
  std::string PopupColour() override { return "FFFFB0"; }
  std::string PopupBorderColour() override { return "000000"; }
  int PopupBorderWidth() override { return 1; }
  bool UsesThickbox() override { return Thickbox; }
  std::string PageLanguage() override { return "fr"; }
};

struct Links : CompileFixture {
  TFakeLinks links;
  // Binds the JMP and MCR codes to the real link renderers for the fixture's lifetime, so Compile
  // runs them.
  TTestRenderer jmp{mk::JMP, [](TCompileState& s, TRenderRequest& r) { return RenderJump(s, r.Arguments); }};
  TTestRenderer mcr{mk::MCR, [](TCompileState& s, TRenderRequest& r) { return RenderMacroLink(s, r.Arguments); }};

  Links() {
    // Installs the fake as the global link project. The destructor sets it back to null, so later
    // tests cannot reach a destroyed fake.
    SetLinkProject(&links);
    // Clears the jump, popup and handler counters, so ids such as jmp0 and popup0 start from zero
    // in each test.
    ResetLinkState();
    EngineLists().PopupAnchors.clear();
    PageOnLoadList().Clear();
    state.Topic.Title = "Accueil";
    links.Topics["Accueil"] = {0, true, 0, "index.htm", ""};
    links.Topics["Installation"] = {0, true, 0, "installation.htm", ""};
    links.Topics["Popup"] = {2, true, 0, "popup.htm", ""};
    links.Topics["Brouillon"] = {0, false, 0, "brouillon.htm", ""};
    // This topic opens in window slot 2, which the WinHelp jump shows as "fenetre > annexe".
    links.Topics["Fen\xEAtre"] = {0, true, 2, "fenetre.htm", ""};
    links.Topics["Q&R"] = {0, true, 0, "q-r.htm", ""};
    // Name, width, height, left and top, which reappear as
    // 'annexe','toolbar=no,width=400,height=300,left=10,top=20'.
    links.Windows[2] = {"annexe", 400, 300, 10, 20};
  }
  ~Links() override {
    SetLinkProject(nullptr);
    PageOnLoadList().Clear();
    EngineLists().PopupAnchors.clear();
  }
  // Output settings of the run: the single page, or one page per topic.
  static void SinglePage() { PublishState().PageRoot.clear(), PublishState().PagesByName = false; }
  static void PagesByName() { PublishState().PagesByName = true; }
};

// ---------------------------------------------------------------- hrefs

TEST_F(Links, MacroHrefs) {
  // Only converted macros need entries. The pass-through forms (mk:, javascript:) and the unknown
  // macro are handled without the fake.
  links.Macros["JI(qchPath,`Installation')"] = "Installation";
  links.Macros["EF(http://site.example/?a=1&b=2)"] = "http://site.example/?a=1&b=2";
  struct Case {
    bool pages;
    std::string macro, href;
  } cases[] = {
      {true, "EF(mk:@MSITStore:help.chm::/page.htm)", "mk:@MSITStore:help.chm::/page.htm"},
      {true, "mk:@MSITStore:help.chm::/a.htm", "mk:@MSITStore:help.chm::/a.htm"},
      {true, "javascript:window.print()", "javascript:window.print()"},
      {true, "JI(qchPath,`Installation')", "installation.htm"},
      {false, "JI(qchPath,`Installation')", "guide.htm#INSTALLATION"},
      {true, "EF(http://site.example/?a=1&b=2)", "http://site.example/?a=1&b=2"},
      {true, "Inconnue()", "#"},
  };
  // The output kind and page naming are set again for each case, so each href reflects that case's
  // own settings.
  for (const Case& c : cases) {
    Use(TOut::Web);
    if (c.pages) PagesByName();
    EXPECT_EQ(GetHtmlLinkTarget(c.macro), c.href) << c.macro;
  }
}

TEST_F(Links, TopicHrefsByPageNaming) {
  links.OtherPages["Autre|D\xE9part"] = "autre3.htm";
  links.OtherPages["Autre|D\xE9part>D\xE9tail"] = "autre3.htm";
  links.OtherPages["Seul|D\xE9part"] = "seul.htm";
  struct Case {
    TOut out;
    bool pages;
    // In single-page output, anchors are upper-cased with spaces as underscores, and one starting
    // with a digit gets a leading underscore: "2e partie" becomes "_2E_PARTIE". A missing topic
    // such as "Absente" still gets its anchor.
    std::string target, href;
  } cases[] = {
      // One page per topic: the page writer's own name.
      {TOut::Web, true, "Installation", "installation.htm"},
      {TOut::Web, true, "Installation>\xC9" "tape 2", "installation.htm#ETAPE_2"},
      {TOut::Web, true, "_GLOSSARY_", "glossary.htm"},
      {TOut::Web, true, "notes.pdf", "notes.pdf"},
      // A bookmark of the topic being written, and of another topic's page.
      {TOut::Web, true, "Section", "index.htm#SECTION"},
      {TOut::HtmlHelp, false, "Installation", "installation.htm"},
      // The single page: the page and the topic's anchor.
      {TOut::Web, false, "Installation", "guide.htm#INSTALLATION"},
      {TOut::Web, false, "Installation>2e partie", "guide.htm#_2E_PARTIE"},
      {TOut::Web, false, "_GLOSSARY_", "guide.htm#GLOSSARY"},
      {TOut::Web, false, "Absente", "guide.htm#ABSENTE"},
      // Other projects.
      {TOut::Web, true, "Autre^D\xE9part", "autre3.htm"},
      {TOut::Web, true, "Autre^D\xE9part>D\xE9tail", "autre3.htm#DETAIL"},
      {TOut::Web, true, "Seul^D\xE9part", "seul.htm#DEPART"},
      {TOut::HtmlHelp, false, "Autre^D\xE9part", "mk:@MSITStore:Autre.chm::/html/autre3.htm"},
      {TOut::Web, true, "javascript:alert(1)", "javascript:alert(1)"},
  };
  for (const Case& c : cases) {
    Use(c.out);
    if (c.pages) PagesByName();
    {
      // GetTopicHref reads the active compile state, whose topic "Accueil" has page index.htm;
      // that is how "Section" resolves to index.htm#SECTION. The scope ends the activation before
      // the next case.
      TActiveCompileState active(state);
      EXPECT_EQ(GetTopicHref(c.target), c.href) << c.target;
    }
  }
}

// A missing topic still gets an href; a page-named run links a media macro to its copy.
TEST_F(Links, MissingTopicAndMediaFile) {
  Use(TOut::Web);
  PagesByName();
  links.Topics["Ailleurs"] = {0, true, 0, "ailleurs.htm", ""};
  TActiveCompileState active(state);
  // The part after '>' becomes the anchor on the topic's page: "Fin" gives #FIN.
  EXPECT_EQ(GetTopicHref("Ailleurs>Fin"), "ailleurs.htm#FIN");
  // A sound macro's file goes through CopyMediaFile, so the link points at the copy.
  EXPECT_EQ(GetTopicHref("sndPlaySound(`son.wav',0)"), "copie-son.wav");
}

// ---------------------------------------------------------------- jumps

TEST_F(Links, JumpsInWinHelpAndWord) {
  struct Case {
    TOut out;
    std::string markup, expected;
  } cases[] = {
      {TOut::WinHelp, "<<JMP(Voir aussi,Installation)>>", "{\\uldb Voir aussi}{\\v installation}"},
      {TOut::WinHelp, "<<JMP(Note,%Popup)>>", "{\\ul Note}{\\v %popup}"},
      {TOut::WinHelp, "<<JMP(Annexe,Fen\xEAtre)>>", "{\\uldb Annexe}{\\v fenetre > annexe}"},
      // Braces of a caption stay text.
      {TOut::WinHelp, "<<JMP(a{b}c,Installation)>>", "{\\uldb a\\'7Bb\\'7Dc}{\\v installation}"},
      {TOut::Word, "<<JMP(Voir aussi,Installation)>>", "Voir aussi"},
      // A popup's caption in a font keeps the font's text alone.
      {TOut::WinHelp, "<<JMP(<<FNT(Arial,10,-,-:Note)>>,Popup)>>", "{\\ul Note}{\\v popup}"},
  };
  // Only containment is checked. rtf holds the compiled RTF that is printed when a case fails.
  for (const Case& c : cases) EXPECT_TRUE(Contains(Compile(c.out, c.markup), c.expected)) << c.markup << "\n" << rtf;
}

TEST_F(Links, UnpublishedOrMissingTargetGivesTheCaptionAlone) {
  // Debug mode is on before compiling, and the test then expects an error message naming the
  // missing target.
  state.DebugMode = true;
  for (const std::string target : {"Brouillon", "Nulle part"}) {
    const std::string out = Compile(TOut::Web, "<<JMP(Texte seul," + target + ")>>");
    EXPECT_TRUE(Contains(out, "Texte seul")) << out;
    EXPECT_FALSE(Contains(out, "<a")) << out;
    EXPECT_FALSE(Contains(Compile(TOut::WinHelp, "<<JMP(Texte seul," + target + ")>>"), "\\uldb"));
  }
  ASSERT_FALSE(context.Errors.empty());
  EXPECT_TRUE(Contains(context.Errors.back(), "Nulle part introuvable")) << context.Errors.back();
}

TEST_F(Links, JumpsInWebPages) {
  struct Case {
    bool pages;
    std::string markup, expected;
  } cases[] = {
      {false, "<<JMP(Ici,:Section 2)>>", "<a href=\"#SECTION_2\">Ici</a>"},
      {true, "<<JMP(Ici,:Section 2)>>", "<a href=\"#SECTION_2\">Ici</a>"},
      {false, "<<JMP(Voir,Installation)>>", "href=\"#INSTALLATION\""},
      {true, "<<JMP(Voir,Installation)>>", "<a href=\"installation.htm\" hreflang=\"fr\" title=\"Installation\">Voir</a>"},
      // Targets and captions are escaped for their attribute and the text.
      {true, "<<JMP(A & B,Q&R)>>", "href=\"q-r.htm\" hreflang=\"fr\" title=\"Q&amp;R\">A &amp; B</a>"},
      {true, "<<JMP(Cadre,Installation@principal)>>", "title=\"Installation\" target=\"principal\">"},
      {true, "<<JMP(Classe^remarque,Installation)>>", "<a class=\"remarque\" href=\"installation.htm\""},
  };
  for (const Case& c : cases) {
    Use(TOut::Web);
    if (c.pages) PagesByName();
    // The output buffer is emptied so that each case's check sees only its own output.
    html.clear();
    state.Source = c.markup;
    CompileTopicText(state);
    EXPECT_TRUE(Contains(html, c.expected)) << c.markup << "\n" << html;
  }
}

// A caption in a font keeps its colour, unless the jump gives link colours.
TEST_F(Links, JumpCaptionFontGivesUpItsColourForLinkColours) {
  // Registers the font renderer, which this test alone needs, so the caption's FNT code is
  // rendered.
  TTestRenderer fnt{mk::FNT, [](TCompileState& s, TRenderRequest& r) { return RenderFontRun(s, r.Arguments); }};
  const std::string own = Compile(TOut::Web, "<<JMP(<<FNT(Arial,10,$00FF00,-:Texte)>>,Installation)>>");
  EXPECT_TRUE(Contains(own, "color : ")) << own;
  const std::string link =
      Compile(TOut::Web, "<<JMP(<<FNT(Arial,10,$00FF00,-:Texte)>>^$0000FF^$FF0000,Installation)>>");
  EXPECT_FALSE(Contains(link, "color : ")) << link;
  EXPECT_TRUE(Contains(link, "<span style=\"color:#FF0000\" onmouseover=\"this.style.color='#0000FF'\"")) << link;
  // The link-colour request is consumed by the jump that made it, so nothing is left over for
  // later text.
  EXPECT_FALSE(LinkColourRequested);
}

TEST_F(Links, PopupJumpsGetUniqueAnchorsAndTwoHandlers) {
  Use(TOut::Web);
  PagesByName();
  PublishState().ShowPopups = true;
  state.Source = "<<JMP(Un,Popup)>> et <<JMP(Deux,Popup)>>";
  CompileTopicText(state);
  // Popup ids count up within the page: the first popup jump gets popup0 and the second popup1.
  EXPECT_TRUE(Contains(html, "<a class=\"popup\" id=\"popup0\" href=\"#\">Un</a>")) << html;
  EXPECT_TRUE(Contains(html, "<a class=\"popup\" id=\"popup1\" href=\"#\">Deux</a>")) << html;
  // Two handlers per popup jump: item 0 empties the panel and item 1 fills it on click. Its code
  // carries the colours and border width from the fake.
  ASSERT_EQ(PageOnLoadList().Count(), 4);
  const TjsOnLoadItem& click = PageOnLoadList().Items()[1];
  EXPECT_EQ(click.Element, "popup0");
  EXPECT_EQ(click.Event, "click");
  EXPECT_TRUE(Contains(click.Code, "ac_populatePanel(") && Contains(click.Code, ",popup,'FFFFB0','000000','1'"))
      << click.Code;
  EXPECT_EQ(PageOnLoadList().Items()[0].Code, "ac_unpopulatePanel()");

  // Without popups shown: a plain link to the popup's page.
  PublishState().ShowPopups = false;
  html.clear();
  state.Source = "<<JMP(Un,Popup)>>";
  CompileTopicText(state);
  // Without popups shown, the same jump becomes a plain link to the popup topic's own page.
  EXPECT_TRUE(Contains(html, "href=\"popup.htm\"")) << html;
}

TEST_F(Links, AccessKeyIsEmphasised) {
  struct Case {
    std::string caption, key, expected;
  } cases[] = {
      {"Aide", "a", "<em>A</em>ide"},
      {"Navigation", "a", "N<em>a</em>vig<em>a</em>tion"},
      {"Navigation", "A", "N<em>A</em>vig<em>A</em>tion"},
      {"<b>Bas</b>", "b", "<b><em>B</em>as</b>"},  // tags stay whole
      {"Rien", "", "Rien"},
  };
  for (const Case& c : cases) EXPECT_EQ(EmphasiseAccessKey(c.caption, c.key), c.expected) << c.caption;

  links.Topics["Installation"].AccessKey = "i";
  // Compiled without PagesByName, so the href is the single-page anchor #INSTALLATION.
  const std::string out = Compile(TOut::Web, "<<JMP(Installer,Installation)>>");
  EXPECT_TRUE(Contains(out, "accesskey=\"i\" href=\"#INSTALLATION\"")) << out;
  EXPECT_TRUE(Contains(out, "<em>I</em>nstaller")) << out;
}

// ---------------------------------------------------------------- link pieces

TEST_F(Links, TextLinkFramesWindowsAndColours) {
  Use(TOut::Web);
  PagesByName();
  TActiveCompileState active(state);
  // Arguments: whether to wrap the link in brackets, the caption with "^window" appended, the
  // target, and the glyph. The target is escaped in both href and title.
  AddTextLinkPieces(state, false, "Site^_blank", "http://a.example/?x=1&y=2", "|");
  EXPECT_EQ(state.Fragments.front(),
            "<a href=\"http://a.example/?x=1&amp;y=2\" hreflang=\"fr\" title=\"http://a.example/?x=1&amp;y=2\" id=\"jmp0\">");
  // The bracketed form puts '[' before the opening tag and ']' after the closing one. Link ids
  // keep counting across calls (jmp0, jmp1, jmp2), and each new-window link adds a window.open
  // handler.
  AddTextLinkPieces(state, true, "Autre^_blank", "http://b.example/", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "[<a ") && Contains(state.Fragments.front(), "id=\"jmp1\""));
  EXPECT_EQ(state.Fragments.back(), "</a>]");
  ASSERT_EQ(PageOnLoadList().Count(), 2);
  EXPECT_TRUE(Contains(PageOnLoadList().Items()[0].Code, "window.open(this.href,'_blank','toolbar=yes"));
  EXPECT_EQ(LinkState().ExternalLinks.size(), 2u);

  // A named WinHelp window: a sized window, or the thickbox form.
  AddTextLinkPieces(state, false, "Annexe", "annexe>installation.htm", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "id=\"jmp2\"")) << state.Fragments.front();
  EXPECT_TRUE(Contains(PageOnLoadList().Items()[2].Code, "'annexe','toolbar=no,width=400,height=300,left=10,top=20"));
  links.Thickbox = true;
  AddTextLinkPieces(state, false, "Annexe", "annexe>installation.htm", "|");
  // The thickbox form passes the window's height and width in the query string, and needs no id
  // and no handler.
  EXPECT_EQ(state.Fragments.front(),
            "<a class=\"thickbox\" href=\"installation.htm?height=300&amp;width=400\" hreflang=\"fr\" "
            "title=\"installation.htm\">");

  // Hover colours: the normal and hover text colours, then the backgrounds.
  AddTextLinkPieces(state, false, "Couleur^$0000FF^$FF0000^$FFFFFF^$00FF00", "installation.htm", "|");
  // Five pieces: anchor, span, caption, closing span, closing anchor.
  ASSERT_EQ(state.Fragments.size(), 5u);
  EXPECT_EQ(state.Fragments[1],
            "<span style=\"color:#FF0000\" onmouseover=\"this.style.color='#0000FF';this.style.background='#00FF00'\" "
            "onmouseout=\"this.style.color='#FF0000';this.style.background='#FFFFFF'\">");
  EXPECT_EQ(state.Fragments[3], "</span>");
}

TEST_F(Links, TextLinkSpecialTargets) {
  Use(TOut::HtmlHelp);
  TActiveCompileState active(state);
  // The file-link flag turns "docs/manuel.pdf" into the relative "../manuel.pdf". It is cleared by
  // the link that used it, so it applies to one link only.
  LinkState().FileLink = true;
  AddTextLinkPieces(state, false, "Fichier", "docs/manuel.pdf", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "href=\"../manuel.pdf\"")) << state.Fragments.front();
  EXPECT_FALSE(LinkState().FileLink);
  // A video is a plain link to its copy.
  AddTextLinkPieces(state, false, "Film", "demo.avi", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "<a href=\"copie-demo.avi\"")) << state.Fragments.front();
  EXPECT_FALSE(Contains(state.Fragments.front(), "embed"));
  // A name that is neither a page nor a file gets no link.
  AddTextLinkPieces(state, true, "Sans lien", "Inconnue", "|");
  EXPECT_EQ(state.Fragments.front(), "[");
  EXPECT_EQ(state.Fragments.back(), "]");
  // Another project's topic in HTML Help goes into its compiled file.
  links.OtherPages["Autre|D\xE9part"] = "autre3.htm";
  // The target topic belongs to another project, so in this output the href becomes that project's
  // compiled-file address. The next call shows the target topic is not kept for the following
  // link.
  LinkState().TargetTopic = "Autre^D\xE9part";
  AddTextLinkPieces(state, false, "Ailleurs", "autre3.htm", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "href=\"mk:@MSITStore:Autre.chm::/html/autre3.htm\""))
      << state.Fragments.front();
  // The next link does not go into the other project.
  AddTextLinkPieces(state, false, "Ici", "installation.htm", "|");
  EXPECT_TRUE(Contains(state.Fragments.front(), "href=\"installation.htm\"")) << state.Fragments.front();
}

TEST_F(Links, ImageLinkPieces) {
  Use(TOut::Web);
  PagesByName();
  PublishState().ShowPopups = true;
  TActiveCompileState active(state);
  // With no target there is no anchor: the picture reference is completed into a single img piece.
  AddImageLinkPieces(state, "logo.png", "", "alt=\"\"");
  EXPECT_EQ(state.Fragments, std::vector<std::string>{"<img src=\"logo.png\" alt=\"\" />"});
  AddImageLinkPieces(state, "src=\"logo.png\"", "Installation", "alt=\"\"");
  EXPECT_EQ(state.Fragments.front(), "<a href=\"installation.htm\">");
  EXPECT_EQ(state.Fragments.back(), "</a>");
  // A javascript: target becomes an onclick handler with its quotes escaped, plus href="#".
  AddImageLinkPieces(state, "src=\"logo.png\"", "javascript:ouvrir(\"x\")", "");
  EXPECT_EQ(state.Fragments.front(), "<a onclick=\"ouvrir(&quot;x&quot;);result=false;\" href=\"#\">");
  // With popups shown, an image linked to the popup topic gets a popup anchor and an id, like a
  // text jump.
  AddImageLinkPieces(state, "src=\"logo.png\"", "Popup", "");
  EXPECT_EQ(state.Fragments.front(), "<a class=\"popup\" id=\"popup0\" href=\"#\">");
}

// ---------------------------------------------------------------- macro links

TEST_F(Links, MacroLinks) {
  links.Macros["JI(qchPath,`Installation')"] = "Installation";
  links.Macros["JI(qchPath,`Brouillon')"] = "Brouillon";
  links.Macros["EF(http://site.example/?a=1&b=2)"] = "http://site.example/?a=1&b=2";
  struct Case {
    TOut out;
    std::string markup, expected, absent;
  } cases[] = {
      {TOut::WinHelp, "<<MCR(JI(qchPath,`Installation'):Introduction)>>", "{\\uldb Introduction}{\\v !", ""},
      {TOut::WinHelp, "<<MCR(JI(qchPath,`Brouillon'):Brouillon)>>", "Brouillon", "\\uldb"},
      {TOut::Word, "<<MCR(JI(qchPath,`Installation'):Introduction)>>", "Introduction", "\\uldb"},
      {TOut::Web, "<<MCR(JI(qchPath,`Installation'):Introduction)>>", "href=\"#INSTALLATION\"", ""},
      {TOut::Web, "<<MCR(EF(http://site.example/?a=1&b=2):Le site)>>",
       "<a href=\"http://site.example/?a=1&amp;b=2\"", ""},
      {TOut::Web, "<<MCR(JI(qchPath,`Brouillon'):Pas publi\xE9" "e)>>", "Pas publi\xE9" "e", "<a"},
      {TOut::Web, "<<MCR(Inconnue():Nulle part)>>", "<a href=\"#\"", ""},
      {TOut::Web, "<<MCR(EF(http://site.example/?a=1&b=2):Heure#58# 10)>>", ">Heure: 10</a>", ""},
  };
  for (const Case& c : cases) {
    const std::string out = Compile(c.out, c.markup);
    EXPECT_TRUE(Contains(out, c.expected)) << c.markup << "\n" << out;
    // Cases with an empty absent string only check what must appear.
    if (!c.absent.empty()) {
      EXPECT_FALSE(Contains(out, c.absent)) << c.markup << "\n" << out;
    }
  }
}

// The editor's forms: what the visual editor reads back into markup.
TEST_F(Links, EditorMacroLinkForms) {
  struct Case {
    std::string arguments, cls, description, caption;
  } cases[] = {
      {"EF(http://site.example/?a=1&b=2):Site", "vr-www-link\" vr=\"wmcr:",
       "link=http://site.example/?a=1&b=2\x05" "class=\x05win=", ">Site</a>"},
      {"JI(qchPath,`Intro'):Introduction", "vr-link\" vr=\"mcr:", "macro=Intro\x05" "class=\x05win=", ">Introduction</a>"},
      {"JI(qchPath,`Intro'):Voir^annexe\xA8remarque", "vr-link\" vr=\"mcr:",
       "macro=Intro\x05" "class=remarque\x05win=annexe", ">Voir</a>"},
      {"JI(qchPath,`Intro'):%  Sans soulignement", "vr-link", "macro=Intro", ">Sans soulignement</a>"},
      {"JI(qchPath,`Intro'):A & B", "vr-link", "macro=Intro", ">A &amp; B</a>"},
  };
  for (const Case& c : cases) {
    const std::string out = RenderEditorMacroLink(state, c.arguments);
    EXPECT_TRUE(Contains(out, "<a class=\"" + c.cls)) << out;
    // The description starts after the first ':' following vr=". It is unescaped as a browser
    // would, then decoded as a markup argument before it is searched.
    const std::size_t start = out.find(":", out.find("vr=\"")) + 1;
    const std::string vr = out.substr(start, out.find('"', start) - start);
    EXPECT_TRUE(Contains(DecodeMarkupArgument(Unescaped(vr)), c.description)) << c.arguments << "\n" << out;
    EXPECT_TRUE(Contains(out, c.caption)) << out;
  }
  // Caption codes: a font span, and FNT(END) closing the newest open run.
  state.OpenRuns.clear();
  EXPECT_EQ(RenderEditorLinkCaption(state, "<<FNT(remarque.-,-,-,G)>>"), "<span class=\"remarque\"><STRONG>");
  EXPECT_EQ(RenderEditorLinkCaption(state, "<<FNT(END)>>"), "</strong>");
  EXPECT_EQ(RenderEditorLinkCaption(state, "<<FNT(END)>>"), "</span>");
  EXPECT_EQ(RenderEditorLinkCaption(state, "<<FNT(END)>>"), "");
  EXPECT_EQ(RenderEditorLinkCaption(state, "<<TAB(3)>>"), "");
}

// Pages with every form of link read by independent checkers: the vnu
// validator (and tidy) for the page, node for the handlers' script.
TEST_F(Links, PagesWithLinksPassTheCheckers) {
  links.Macros["EF(http://site.example/?a=1&b=2)"] = "http://site.example/?a=1&b=2";
  links.Topics["Installation"].AccessKey = "i";
  Use(TOut::Web);
  PagesByName();
  PublishState().ShowPopups = true;
  state.Source =
      "<<JMP(Voir,Installation)>> <<JMP(Note,Popup)>> <<JMP(Ici,:Section 2)>> <<JMP(A & \"B\",Q&R)>>\r\n"
      "<<JMP(Couleur^$0000FF^$FF0000,Installation)>> <<MCR(EF(http://site.example/?a=1&b=2):Site)>>\r\n"
      "<<JMP(Brouillon,Brouillon)>> <<JMP(Cadre,Installation@principal)>> <<JMP(Encore,Popup)>>";
  CompileTopicText(state);
  {
    TActiveCompileState active(state);
    AddTextLinkPieces(state, true, "Nouvelle^_blank", "http://b.example/?x=1&y=2", "|");
    // Appends the bracketed link's pieces, so the page holds that form as well as the compiled
    // ones.
    for (const std::string& piece : state.Fragments) html += piece;
  }
  TempDir dir;
  // The page declares utf-8, so the compiled text is converted to UTF-8 before it is wrapped in a
  // minimal document.
  WriteBytes(dir / "page.html", "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Liens</title>"
                                "</head><body>\n<p>" + AnsiToUtf8(html) + "</p>\n</body></html>\n");
  const std::string script = OnLoadScriptText(PageOnLoadList());
  ASSERT_FALSE(script.empty());
  WriteBytes(dir / "handlers.js", script);
  // Returns whether any page validator ran. The failure below is raised only when no checker at
  // all could run.
  bool checked = CheckPageWithValidators(dir / "page.html", html);
  // node is used only when the shell finds it. Otherwise the missing checker is noted instead of
  // failing.
  if (RunCapture("command -v node").exitCode == 0) {
    checked = true;
    const TCommandResult r = RunCapture("node --check " + ShellQuote(dir / "handlers.js"));
    EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.output;
  } else {
    NoteCheckerMissing("node is not installed: the handlers' script is not checked");
  }
  if (!checked) VARNEL_CHECKER_MISSING() << "neither tidy, the vnu validator nor node is installed";
}

// A macro that opens a file makes that link a file link, and no later one.
TEST_F(Links, AFileMacroDoesNotLeakIntoTheNextLink) {
  links.Macros["EF(docs/guide.pdf)"] = "docs/guide.pdf";
  // MacroOpensFile now reports true, so the EF link to docs/guide.pdf is written as the relative
  // "guide.pdf". The jump after it must still get its ordinary anchor.
  links.FileMacro = true;
  const std::string out = Compile(TOut::Web, "<<MCR(EF(docs/guide.pdf):Guide)>> <<JMP(Voir,Installation)>>");
  EXPECT_TRUE(Contains(out, "href=\"guide.pdf\"")) << out;
  EXPECT_TRUE(Contains(out, "href=\"#INSTALLATION\"")) << out;
}

TEST_F(Links, GlyphBulletsHelpWindowsAndHtmlHelpPictures) {
  Use(TOut::Web);
  PagesByName();
  TActiveCompileState active(state);
  // Only the system's glyph set, numbers 1 to 2999.
  const std::string bullet = "<img src=\"" + GetBulletImageName(12) + "\" alt=\"\" />";
  const struct {
    const char* glyph;
    std::string bullet;
  } glyphs[] = {{"|", ""},       {"TEBRIX|12", bullet}, {"tebrix.dll|#12", bullet}, {"AUTRE|12", ""},
                {"TEBRIX|0", ""}, {"TEBRIX|3000", ""},   {"", ""}};
  for (const auto& g : glyphs) EXPECT_EQ(GlyphBullet(g.glyph), g.bullet) << g.glyph;
  AddTextLinkPieces(state, true, "Suite", "installation.htm", "TEBRIX|12");
  // The bullet sits inside the opening bracket, just before the anchor.
  EXPECT_EQ(state.Fragments.front().rfind("[" + bullet + "<a ", 0), 0u) << state.Fragments.front();

  // A macro opening a help file in a named window opens the link in it.
  links.Macros["JI(`Aide.HLP>annexe',`IDH_X')"] = "autre.htm";
  // The window named after '>' in the help file argument gets the link the same sized-window
  // handler as a text link to "annexe".
  const std::string out = Compile(TOut::Web, "<<MCR(JI(`Aide.HLP>annexe',`IDH_X'):Annexe)>>");
  EXPECT_TRUE(Contains(out, "href=\"autre.htm\"") && Contains(out, "id=\"jmp")) << out;
  ASSERT_GE(PageOnLoadList().Count(), 1);
  EXPECT_TRUE(Contains(PageOnLoadList().Items().back().Code, "'annexe','toolbar=no,width=400,height=300"));

  // In HTML Help, a picture of an image link joins the compiled file's list once.
  Use(TOut::HtmlHelp);
  HtmlHelpProjectFiles().Clear();
  // Both references resolve to html/logo.png, so it is added to the compiled file's list once,
  // whatever the path and attributes in the picture reference.
  AddImageLinkPieces(state, "src=\"images/logo.png\" width=\"4\"", "", "");
  AddImageLinkPieces(state, "logo.png", "Installation", "");
  EXPECT_EQ(HtmlHelpProjectFiles().Count(), 1);
  EXPECT_EQ(HtmlHelpProjectFiles().IndexOf("html/logo.png"), 0);
  HtmlHelpProjectFiles().Clear();
}

TEST_F(Links, TextOutputKeepsTheCaption) {
  // Plain-text output drops the link and keeps its caption in the sentence.
  EXPECT_TRUE(Contains(Compile(TOut::Text, "Voir <<JMP(la suite,Installation)>>."), "Voir la suite.")) << text;
}

}  // namespace
