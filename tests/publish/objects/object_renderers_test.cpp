// Tab strips, extension-DLL windows and bookmarks, through the code
// interpreter, against a small project given by a fake.
#include <gtest/gtest.h>

#include <map>

#include "../engine/compile_fixture.h"
#include "project/store/topic_store.h"
#include "publish/engine/page_injection.h"
#include "publish/links/link_targets.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/text/encoding.h"
#include "topic/markup/markup_grammar.h"

namespace {

// Drives the object renderers (tab strips, extension-DLL windows, buttons, bookmarks and boxes)
// through CompileTopicText and compares what each writes for each output kind. TTabLinks answers
// link questions from three fixed topics and a per-test map of window slots. The ObjectRenderers
// fixture installs it, seeds two tab sets and clears bookmark keywords, then undoes all three on
// teardown. CompileWith sets the output kind and publish switches, empties every buffer, compiles
// the markup and returns the buffer that output writes to. Box tests call BeginPageInjection
// first, so section numbers and onload handlers start from an empty page.
class TTabLinks : public TLinkProject {
 public:
  std::map<std::string, int> Windows;  // topic -> window slot
  std::string ProjectName() override { return "Guide"; }
  bool TopicExists(const std::string& t) override { return Pages().count(t) != 0; }
  bool IsPublished(const std::string& t) override { return TopicExists(t); }
  // Topics absent from the map read as slot 0; any slot other than 1 is named Troisieme by Window.
  int TopicWindow(const std::string& t) override { return Windows.count(t) ? Windows[t] : 0; }
  TLinkWindow Window(int slot) override { return {slot == 1 ? "Second" : "Troisieme"}; }
  std::string ConvertMacroToLink(const std::string& m, const std::string&) override {
    // Only this exact macro links, to Options; Exit() gives no link, so the web button for it
    // writes nothing.
    return m == "JI(`Guide.hlp',Options)" ? "Options" : std::string();
  }
  std::string DisplayTitle(const std::string& t) override { return t; }
  std::string TopicPage(const std::string& t) override {
    const auto it = Pages().find(t);
    return it == Pages().end() ? std::string() : it->second;
  }
  // A function-local static map built once. The third topic's ampersand and quotes test escaping:
  // its WinHelp target comes out as r_d__x_ and its web label as R&amp;D &lt;b&gt;.
  static const std::map<std::string, std::string>& Pages() {
    static const std::map<std::string, std::string> pages{
        {"Accueil", "accueil.htm"}, {"Options", "options.htm"}, {"R&D \"x\"", "r-d-x.htm"}};
    return pages;
  }
};

struct ObjectRenderers : CompileFixture {
  TTabLinks links;
  // Each TTestRenderer ties one object code of the markup grammar to the renderer under test and
  // hands it the parsed arguments; 3DS maps to mk::DS3 and DIV to mk::Division.
  TTestRenderer ong{mk::ONG, [](TCompileState& s, TRenderRequest& r) { return RenderTabSet(s, r.Arguments); }};
  TTestRenderer dll{mk::DLL, [](TCompileState& s, TRenderRequest& r) { return RenderDllCall(s, r.Arguments); }};
  TTestRenderer chk{mk::CHK, [](TCompileState& s, TRenderRequest& r) { return RenderCheckBox(s, r.Arguments); }};
  TTestRenderer inp{mk::INP, [](TCompileState& s, TRenderRequest& r) { return RenderInputField(s, r.Arguments); }};
  TTestRenderer txt{mk::TXT, [](TCompileState& s, TRenderRequest& r) { return RenderTextWindow(s, r.Arguments); }};
  TTestRenderer wdg{mk::WDG, [](TCompileState& s, TRenderRequest& r) { return RenderWingdingsSymbol(s, r.Arguments); }};
  TTestRenderer fig{mk::FIG, [](TCompileState& s, TRenderRequest& r) { return RenderFigure(s, r.Arguments); }};
  TTestRenderer ds3{mk::DS3, [](TCompileState& s, TRenderRequest& r) { return RenderRule3D(s, r.Arguments); }};
  TTestRenderer btn{mk::BTN, [](TCompileState& s, TRenderRequest& r) { return RenderButton(s, r.Arguments); }};
  TTestRenderer icb{mk::ICB, [](TCompileState& s, TRenderRequest& r) { return RenderBookmark(s, r.Arguments); }};
  TTestRenderer div{mk::Division, [](TCompileState& s, TRenderRequest& r) { return RenderBox(s, r.Arguments); }};

  ObjectRenderers() {
    // The link project is in place before any compile. In the tab text below, each set is a header
    // "name:number|colour" followed by eight "label|topic" lines, blank where unused. 197121 is
    // 3*65536 + 2*256 + 1.
    SetLinkProject(&links);
    // Three tabs, then five unused lines; colour red 1, green 2, blue 3.
    StoreLists().TabSets.SetText(
        "Onglets:120|197121\nAccueil|Accueil\nOpt{ions}|Options\nR&D <b>|R&D \"x\"\n\n\n\n\n\n"
        "Vide:80|0\n\n\n\n\n\n\n\n\n");
    // The current topic's title picks the active tab: Options is the second tab, index 1, and the
    // web strip is headed by its label.
    state.Topic.Title = "Options";
    // Keywords left by another test would otherwise be attached to the bookmarks here.
    EngineLists().BookmarkKeywords.clear();
  }
  // Restores the shared store and engine state, so later fixtures see no tab sets, keywords or
  // link project.
  ~ObjectRenderers() override {
    StoreLists().TabSets.Clear();
    EngineLists().BookmarkKeywords.clear();
    SetLinkProject(nullptr);
  }
  // Every switch is set on each call, so a case never inherits an earlier case's DLL or page-name
  // choice, and clearing the buffers leaves one result per call. byName makes hrefs come from
  // TopicPage.
  std::string CompileWith(TOut out, const std::string& markup, bool dll, bool byName = false) {
    Use(out);
    PublishState().UseExtensionDll = dll;
    PublishState().Use32BitCompiler = true;
    PublishState().PagesByName = byName;
    html.clear();
    rtf.clear();
    text.clear();
    state.Source = markup;
    CompileTopicText(state);
    // Web and HtmlHelp write html, Text writes text, and every other output writes rtf.
    return out == TOut::Web || out == TOut::HtmlHelp ? html : out == TOut::Text ? text : rtf;
  }
};


bool HoldsPart(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(ObjectRenderers, ATabStripMarksTheCurrentTopicsTabInEveryOutput) {
  // Accueil in slot 1 and R&D in slot 2 take the window names Second and Troisieme.
  links.Windows = {{"Accueil", 1}, {"Options", 0}, {"R&D \"x\"", 2}};
  struct {
    TOut out;
    bool dll, byName;
    std::vector<std::string> parts, absent;
  } cases[] = {
      // The second tab is active (index 1); each tab jumps in its own topic's window.
      {TOut::WinHelp, true, false,
       {"\\{ewc TEBRX32.DLL,ONHLP,120 1 1 2 3 Accueil JC(`Guide.HLP>Second'*0); ",
        " Opt{ions} JC(qchPath*0); ", " R&D@<b> JC(`Guide.HLP>Troisieme'*0); "},
       {}},
      // The active tab has no jump; the others keep their own windows, and the
      // RTF specials of the titles stay text.
      {TOut::WinHelp, false, false,
       {"[ {\\uldb Accueil}{\\v accueil>Second}  | Opt\\'7Bions\\'7D | {\\uldb R&D <b>}{\\v r_d__x_>Troisieme}  ]}"},
       {"Opt\\'7Bions\\'7D}{\\v"}},
      {TOut::Word, false, false, {"[ Accueil | Opt\\'7Bions\\'7D | R&D <b> ]}\\par"}, {"\\uldb"}},
      {TOut::Web, false, true,
       {"<h3>Opt{ions}</h3><hr />[<a href=\"accueil.htm\">Accueil</a>|<a href=\"options.htm\">Opt{ions}</a>|"
        "<a href=\"r-d-x.htm\">R&amp;D &lt;b&gt;</a>]<hr />"},
       {"<p></p>", "<HR>", "<A "}},
  };
  for (const auto& c : cases) {
    // In the DLL form, 120 is the number from the set's header, 1 is the active index and 1 2 3
    // are the colour. Spaces in labels become @ and commas in macros become *, as in R&D@<b> and
    // JC(qchPath*0).
    const std::string out = CompileWith(c.out, "<<ONG(Onglets)>>", c.dll, c.byName);
    for (const std::string& part : c.parts) EXPECT_TRUE(HoldsPart(out, part)) << out << "\nwanted: " << part;
    for (const std::string& part : c.absent) EXPECT_FALSE(HoldsPart(out, part)) << out << "\nunwanted: " << part;
  }
}

TEST_F(ObjectRenderers, AnUnknownOrEmptyTabSetWritesNothing) {
  for (const TOut out : {TOut::Web, TOut::WinHelp, TOut::Word})
    for (const std::string set : {"Inconnu", "Vide", ""}) {
      // Inconnu is not defined, Vide has no tabs, and an empty name matches no set; each must
      // write nothing, with and without the DLL.
      EXPECT_EQ(CompileWith(out, "<<ONG(" + set + ")>>", false, true), "") << set;
      EXPECT_EQ(CompileWith(out, "<<ONG(" + set + ")>>", true), "") << set;
    }
}

TEST_F(ObjectRenderers, ExtensionDllWindowsReadTheirFieldsInOrder) {
  struct {
    std::string code, window;
  } cases[] = {
      {"<<DLL(outils.dll,Fenetre,cmd 1)>>", "\\{ewc outils.dll,Fenetre,cmd 1 \\}"},
      {"<<CHK(Coch\xE9 a,Ma case,255,0,1,1)>>", "\\{ewc TEBRX32.DLL,CKHLP,Coch%E9@a Ma@case 65791 1 \\}"},
      {"<<CHK(a,b,x,2,0,0,7,8,9,TEBRIX,11)>>", "\\{ewc TEBRX32.DLL,CKHLP,a b 512 0 7 8 9 TEBRX32.DLL 11 \\}"},
      {"<<INP(Mon champ,20,x y)>>", "\\{ewc TEBRX32.DLL,INHLP,Mon@champ 20,x y \\}"},
      {"<<TXT(a b,c d,1,2,3,4,\xE9 e,8,9)>>", "\\{ewc TEBRX32.DLL,WRHLP,a@b c@d 1 2 3 4 e@e 8 9 \\}"},
      {"<<WDG(24,G,4,255,255,255,74)>>", "\\{ewc TEBRX32.DLL,SYHLP,24 700 4 255 255 255 74 \\}"},
      {"<<WDG(12.5,N,x,1,2,3)>>", "\\{ewc TEBRX32.DLL,SYHLP,12 400 x 1 2 3 \\}"},
      {"<<WDG(grand)>>", "\\{ewc TEBRX32.DLL,SYHLP,0 400     \\}"},
      {"<<FIG(1,2,3,4,5,6,7,8)>>", "\\{ewc TEBRX32.DLL,DRHLP,1 2 3 4 5 6 7,8 \\}"},
      {"<<3DS(2,100,0,255,1,x)>>", "\\{ewc TEBRX32.DLL,LNHLP,2 100 130816 x \\}"},
  };
  // CHK packs its three colour fields as r + 256*g + 65536*b: 255,0,1 gives 255 + 65536 = 65791,
  // and x,2,0 reads x as 0, giving 512. Its TEBRIX field is written as TEBRX32.DLL. WDG writes 700
  // for G and 400 for N and truncates 12.5 to 12. With only a non-numeric size it writes 0 and
  // blank fields. 3DS packs 0,255,1 into 65280 + 65536 = 130816.
  for (const auto& c : cases) EXPECT_EQ(CompileWith(TOut::WinHelp, c.code, true), c.window) << c.code;
  // The web form of a 3D rule without drawn objects is a plain rule; a figure
  // there is nothing.
  EXPECT_EQ(CompileWith(TOut::Web, "<<3DS(2,100,0,0,0)>>", false), "<hr />");
  EXPECT_EQ(CompileWith(TOut::Web, "<<FIG(1,2,3,4,5,6)>>", false), "");
  // Without the extension DLL, and CHK and INP outside RTF, nothing is written.
  EXPECT_EQ(CompileWith(TOut::WinHelp, "<<TXT(a,b)>>", false), "");
  // CHK with the DLL on still writes nothing in web output.
  EXPECT_EQ(CompileWith(TOut::Web, "<<CHK(a,b,0,0,0,0)>>", true), "");
}

TEST_F(ObjectRenderers, ABookmarkIsAnAnchorOrAJumpTargetWithTheKeywordsThatNameIt) {
  // The anchor id is the text uppercased, with "." and the space each turned into "_".
  EXPECT_EQ(CompileWith(TOut::Web, "<<ICB(2. R\xE9sultats)>>", false), "<a id=\"_2__RESULTATS\"></a>");
  EngineLists().BookmarkKeywords = {"installation>Etape 1", "autre>Etape 10", "set{up}>etape 1"};
  // Only keyword entries whose target after ">" equals the bookmark text, ignoring case, are
  // written: Etape 10 is left out and etape 1 is kept. Braces in a keyword become RTF hex escapes.
  const std::string rtf = CompileWith(TOut::WinHelp, "<<ICB(Etape 1)>>", false);
  EXPECT_EQ(rtf, "{#{\\footnote # ETAPE_1}}K{\\footnote K ;installation;set\\'7Bup\\'7D }");
  // Word RTF writes no bookmark.
  EXPECT_EQ(CompileWith(TOut::Word, "<<ICB(Etape 1)>>", false), "");
  // Blank or space-only text writes nothing in either form.
  for (const std::string blank : {"", "   "}) {
    EXPECT_EQ(CompileWith(TOut::Web, "<<ICB(" + blank + ")>>", false), "");
    EXPECT_EQ(CompileWith(TOut::WinHelp, "<<ICB(" + blank + ")>>", false), "");
  }
}

TEST_F(ObjectRenderers, AButtonTakesTheFormOfEachOutput) {
  // Without the DLL, the label and macro split at "|" into a WinHelp button, with braces and a
  // backslash hex-escaped. With it, they join with ";", spaces become @ and macro commas become *.
  struct {
    TOut out;
    bool dll;
    std::string code, written;
  } cases[] = {
      {TOut::WinHelp, false, "<<BTN(Fermer|Exit())>>", "\\{button Fermer,Exit()\\}"},
      {TOut::WinHelp, false, "<<BTN(A{b}\\|Exit())>>", "\\{button A\\'7Bb\\'7D\\'5C,Exit()\\}"},
      {TOut::WinHelp, true, "<<BTN(Fermer|Exit())>>", "\\{ewc TEBRX32.DLL,BTHLP,Fermer;Exit() \\}"},
      {TOut::WinHelp, true, "<<BTN(Voir le bloc-notes|ExecProgram(`notepad a.txt',0))>>",
       "\\{ewc TEBRX32.DLL,BTHLP,Voir@le@bloc-notes;ExecProgram(`notepad@a.txt'*0) \\}"},
      // Six letters: a control 44 pixels wide.
      {TOut::HtmlHelp, false, "<<BTN(R&D\"1\"|JI(`Guide.hlp',Options))>>",
       "<object id=\"hhctrl\" type=\"application/x-oleobject\" classid=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\" "
       "codebase=\"hhctrl.ocx#Version=4,72,7323,0\" width=\"44\" height=\"26\"><param name=\"Command\" "
       "value=\"Related Topics\" /><param name=\"Button\" value=\"Text:R&amp;D&quot;1&quot;\" />"
       "<param name=\"Item1\" value=\"Options;options.htm\" /></object>"},
  };
  for (const auto& c : cases) EXPECT_EQ(CompileWith(c.out, c.code, c.dll), c.written) << c.code;
  // Web output: a bracketed link named by the page-name rule.
  const std::string web = CompileWith(TOut::Web, "<<BTN(Ouvrir|JI(`Guide.hlp',Options))>>", false, true);
  EXPECT_TRUE(HoldsPart(web, "href=\"options.htm\"")) << web;
  EXPECT_TRUE(HoldsPart(web, "Ouvrir</a>]")) << web;
  EXPECT_EQ(CompileWith(TOut::Web, "<<BTN(Fermer|Exit())>>", false, true), "");
}

// A web page holding every object these renderers write for the web, read
// by the independent checkers.
TEST_F(ObjectRenderers, AWebPageWithTheObjectsPassesTheCheckers) {
  const std::string body = CompileWith(TOut::Web,
                                       "<<ONG(Onglets)>>\r\n<<ICB(2. R\xE9sultats)>>Voir <<BTN(R&D \"1\"|JI(`Guide.hlp',Options))>>"
                                       "\r\n<<3DS(2,100,0,0,0)>>\r\nFin",
                                       false, true);
  // Confirms the tab strip was written before the validators read the page.
  ASSERT_TRUE(HoldsPart(body, "<h3>")) << body;
  TempDir dir;
  // The body is converted from ANSI to UTF-8 to match the charset the head declares.
  WriteBytes(dir / "page.html", "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Objets</title>"
                                "</head><body>\n" + AnsiToUtf8(body) + "\n</body></html>\n");
  // A false result means no validator ran, and the macro reports which checkers are missing.
  if (!CheckPageWithValidators(dir / "page.html", body)) VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
}

}  // namespace

TEST_F(ObjectRenderers, BoxesOpenAndCloseAsStyledBlocksSectionsAndTables) {
  // Colours pack as r + 256*g + 65536*b: 255 writes #FF0000, 65280 #00FF00 and 16711680 #0000FF.
  // In the section specs, 0 is closed with plus.gif, 1 is open with minus.gif, and 10 is closed
  // with no picture.
  struct {
    std::string markup;
    std::vector<std::string> parts, absent;
  } cases[] = {
      {"<<DIV(note)>>Texte<<DIV(END)>>", {"<div class=\"note\">Texte</div>"}, {"<table"}},
      {"<<DIV(#haut note large)>>x<<DIV(END)>>", {"<div id=\"haut\" class=\"note large\">x</div>"}, {}},
      // A closed section with its sign: the "+" picture, the header in its
      // class's span, the body hidden.
      {"<<DIV(Suite <b>,titre,0;encadre|)>>Corps<<DIV(END)>>",
       {"<a id=\"expand1\" href=\"#\">", "src=\"plus.gif\"", "id=\"section1_icon\" border=\"0\" />",
        " <span class=\"titre\">Suite &lt;b&gt;</span></a>",
        "<div id=\"section1\" style=\"display:none\" class=\"encadre\">Corps</div>"},
       {"minus.gif", "<b>"}},
      {"<<DIV(Ouvert,,1;|)>>a<<DIV(END)>>", {"src=\"minus.gif\"", "<div id=\"section1\" style=\"display:\">a</div>"}, {}},
      // Without sign: no picture.
      {"<<DIV(Titre,,10;|)>>b<<DIV(END)>>", {"<a id=\"expand1\" href=\"#\"> Titre</a><div id=\"section1\" style=\"display:none\">"},
       {"<img", "class=\"\""}},
      // A bevelled border of 2: the border colour lightened and darkened.
      {"<<DIV(300,50,255,,0,0,102)>>c<<DIV(END)>>",
       {"<table cellspacing=\"0\" cellpadding=\"0\" border=\"2\" bordercolorlight=\"#404040\" bordercolordark=\"#000000\" "
        "width=\"300\" bgcolor=\"#FF0000\">\r\n<tr>\r\n<td>\r\nc",
        "\t</td>\r\n</tr>\r\n</table>\r\n"},
       {"</div>"}},
      {"<<DIV(200,40,65280,,0,16711680,1)>>d<<DIV(END)>>",
       {"border=\"1\" bordercolor=\"#0000FF\" width=\"200\" bgcolor=\"#00FF00\">"}, {"bordercolorlight"}},
      // Nested: each END closes the innermost box.
      {"<<DIV(300,50,255,,0,0,1)>><<DIV(note)>>e<<DIV(END)>><<DIV(END)>>", {"<div class=\"note\">e</div>\t</td>"}, {}},
      // An END with nothing open still closes a division.
      {"f<<DIV(END)>>", {"f</div>"}, {}},
  };
  for (const auto& c : cases) {
    // A fresh page for each case, so every section in it is section1 with header expand1.
    BeginPageInjection();
    const std::string out = CompileWith(TOut::Web, c.markup, false);
    for (const std::string& part : c.parts) EXPECT_TRUE(HoldsPart(out, part)) << c.markup << "\n" << out << "\nwanted: " << part;
    for (const std::string& part : c.absent) EXPECT_FALSE(HoldsPart(out, part)) << c.markup << "\n" << out << "\nunwanted: " << part;
  }
}

TEST_F(ObjectRenderers, SectionsNumberTheirIdsAcrossThePageAndAttachTheirHandlers) {
  BeginPageInjection();
  // Both sections share one page, so their ids run 1 and 2; the 11 spec has no sign.
  const std::string out = CompileWith(TOut::Web, "<<DIV(Un,,0;|)>>a<<DIV(END)>><<DIV(Deux,,11;|)>>b<<DIV(END)>>", false);
  EXPECT_TRUE(HoldsPart(out, "id=\"section1\"")) << out;
  EXPECT_TRUE(HoldsPart(out, "id=\"section2\"")) << out;
  // One onload entry per section header: with a sign the handler passes the icon id to doExpand,
  // and without one it calls doExpand2 with the section id alone.
  const auto& items = PageOnLoadList().Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].Element, "expand1");
  EXPECT_EQ(items[0].Code, "doExpand('section1', 'section1_icon');return false");
  EXPECT_EQ(items[1].Element, "expand2");
  EXPECT_EQ(items[1].Code, "doExpand2('section2');return false");
}

TEST_F(ObjectRenderers, BoxesWriteNothingInTheRtfOutputsYet) {
  for (TOut out : {TOut::WinHelp, TOut::Word}) {
    // RTF outputs drop the box markup but keep the body text.
    const std::string written = CompileWith(out, "<<DIV(note)>>x<<DIV(END)>>", false);
    EXPECT_FALSE(HoldsPart(written, "div")) << written;
    EXPECT_TRUE(HoldsPart(written, "x")) << written;
  }
}
