// The code interpreter: tables, paragraphs and the fixed zone, entities,
// notes, aliases, unknown codes, failing codes and the renderer registry.
#include "tests/publish/engine/compile_fixture.h"

#include <stdexcept>

#include "objects/codes/table_markup.h"
#include "publish/engine/editor_previews.h"
#include "services/text/encoding.h"
#include "services/text/text_conversions.h"
#include "topic/markup/markup_grammar.h"

namespace {

using Interpreter = CompileFixture;

struct InterpreterCase {
  TOut out;
  const char* markup;
  const char* expected;
};

TEST_F(Interpreter, TablesInEachOutput) {
  const char* const table =
      "<<TABLE.liste:150,300!BORDER,LEFT,,Titre=R\xE9sum\xE9@TOP,1,255>>"
      "<<TR.ligne:>><<TD:1,1>>a<</TD>><<TD.c:2,1@65280>><</TD>><</TR>>"
      "<<TR:>><<TD:1,2>>b<</TD>><<TD:2,2>>c<</TD>><</TR>><</TABLE>>";
  const InterpreterCase cases[] = {
      {TOut::Web, table,
       "<table class=\"liste\" border=\"1\" width=\"300\" summary=\"R\xE9sum\xE9\" bgcolor=\"#FF0000\">"
       "<caption>Titre</caption>\r\n\r\n"
       " <tr class=\"ligne\" align=\"left\" valign=\"top\">\r\n"
       "  <th scope=\"col\" style=\"width:150px\">a</th>\r\n"
       "  <th class=\"c\" scope=\"col\" style=\"width:150px;background-color:#00FF00\">&nbsp;</th>\r\n"
       " </tr>\r\n"
       " <tr align=\"left\" valign=\"top\">\r\n"
       "  <td style=\"width:150px\">b</td>\r\n"
       "  <td style=\"width:150px\">c</td>\r\n"
       " </tr>\r\n"
       "</table>\r\n"},
      {TOut::WinHelp, table,
       "Titre\\par\\trowd \\trgaph70\\trleft-70 \\cellx2250\\cellx4500\\intbl\r\n"
       "a\\cell \\cell \\row\r\n\\intbl\r\nb\\cell c\\cell \\row\r\n\\par\\pard\r\n"},
      {TOut::Word, table,
       "Titre\\par\\trowd \\trgaph70\\trleft-70 \\cellx2250\\cellx4500\\pard\\plain \\widctlpar\\intbl "
       "a\\cell \\cell  \\widctlpar\\intbl \\row \\trowd  \\trgaph70\\trleft-70 \\cellx2250\\cellx4500\\intbl "
       "b\\cell c\\cell  \\pard \\widctlpar\\intbl \\row \\pard \\widctlpar \r\n"},
      // Text: the caption on its line, a tab between cells, a line per row.
      {TOut::Text, table, "Titre\r\na\t\r\nb\tc\r\n"},
      // HTML 2 pages hold no tables, only the cells' contents.
  };
  for (const InterpreterCase& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << static_cast<int>(c.out);
  Use(TOut::Web);
  PublishState().HtmlLevel = 1;
  state.Source = table;
  html.clear();
  CompileTopicText(state);
  EXPECT_EQ(html, "abc");
}

// A table as the table form writes it, with every option set, on a web page
// read by the independent checkers.
TEST_F(Interpreter, ATableOfTheTableFormPassesTheCheckers) {
  TTableGrid grid;
  grid.Resize(3, 3);
  grid.Widths = {120, 80, 200};
  grid.Cell(0, 0).Text = "Nom";
  grid.Cell(0, 1).Text = "Prix & <taxe>";
  grid.Cell(1, 0).Text = "<<B>>Pomme<</B>>";
  grid.Cell(1, 1).Color = "65280";
  grid.Cell(2, 2).Text = "\"Caf\xE9\"";
  for (int c = 0; c < 3; ++c) grid.Cell(0, c).Class = "entete";
  grid.Cell(2, 0).Class = "gauche";
  grid.TableClass = "liste";
  grid.Title = "Tarifs <2024>";
  grid.Summary = "Prix des fruits";
  grid.PageColor = false;
  grid.Color = 0xCCFFFF;
  grid.Border = true;
  grid.HeaderRow = true;
  grid.HAlign = 2;
  grid.VAlign = 2;
  grid.WidthFlag = true;
  grid.WidthPercent = 80;
  std::string markup;
  ASSERT_EQ(BuildTableMarkup(grid, markup), "");
  const std::string body = Compile(TOut::Web, markup);
  ASSERT_NE(body.find("<table"), std::string::npos) << body;
  EXPECT_EQ(body.find("<taxe>"), std::string::npos) << "the author's text is escaped: " << body;
  TempDir dir;
  WriteBytes(dir / "page.html", "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Tableau</title>"
                                "</head><body>\n" + AnsiToUtf8(body) + "\n</body></html>\n");
  if (!CheckPageWithValidators(dir / "page.html", body)) VARNEL_CHECKER_MISSING() << "neither tidy nor the vnu validator is installed";
}

TEST_F(Interpreter, PercentTablesShareTheirWidth) {
  // 100 percent over edges 150 and 300: each cell 150 div (300 div 100).
  EXPECT_EQ(Compile(TOut::Web, "<<TABLE:150,300!,,100>><<TR:>><<TD:1,1>>x<</TD>><<TD:2,1>>y<</TD>><</TR>><</TABLE>>"),
            "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\r\n"
            " <tr>\r\n  <td style=\"width:50%\">x</td>\r\n  <td style=\"width:50%\">y</td>\r\n </tr>\r\n</table>\r\n");
  EXPECT_TRUE(context.Errors.empty());
  // Narrower than 100 pixels: no percentage can be computed; pixel widths
  // and a log line, never a division by zero.
  EXPECT_EQ(Compile(TOut::Web, "<<TABLE:40,80!,,100>><<TR:>><<TD:1,1>>x<</TD>><</TR>><</TABLE>>"),
            "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\">\r\n"
            " <tr>\r\n  <td style=\"width:40px\">x</td>\r\n </tr>\r\n</table>\r\n");
  ASSERT_EQ(context.Errors.size(), 1u);
  EXPECT_FALSE(state.Failed);
  THyperTable empty;
  empty.WidthInPercent = true;
  EXPECT_EQ(CellWidthText(empty), "");
  // Edges past what twips or widths hold in an int are still written exactly.
  EXPECT_EQ(Compile(TOut::WinHelp, "<<TABLE:-2147483647,2147483647!>><</TABLE>>"),
            "\\trowd \\trgaph70\\trleft-70 \\cellx-32212254705\\cellx32212254705\\par\\pard\r\n");
  EXPECT_EQ(Compile(TOut::Web, "<<TABLE:-2147483647,2147483647!>><<TR:>><<TD:1,1>>x<</TD>><<TD:2,1>>y<</TD>><</TR>><</TABLE>>"),
            "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"2147483647\">\r\n"
            " <tr>\r\n  <td style=\"width:-2147483647px\">x</td>\r\n  <td style=\"width:4294967294px\">y</td>\r\n </tr>\r\n"
            "</table>\r\n");
}

TEST_F(Interpreter, ATableLeftOpenIsClosedAtTheEndOfItsTopic) {
  EXPECT_EQ(Compile(TOut::Web, "<<TABLE:100!>><<TR:>><<TD:1,1>>x"),
            "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100\">\r\n"
            " <tr>\r\n  <td style=\"width:100px\">x</td>\r\n </tr>\r\n</table>\r\n");
  EXPECT_TRUE(state.Tables.empty());
  ASSERT_EQ(context.Errors.size(), 1u);
  EXPECT_EQ(Compile(TOut::WinHelp, "<<TABLE:100!>><<TR:>><<TD:1,1>>x"),
            "\\trowd \\trgaph70\\trleft-70 \\cellx1500\\intbl\r\nx\\cell \\row\r\n\\par\\pard\r\n");
  // A table closed by the author is not touched.
  context.Errors.clear();
  Compile(TOut::Web, "<<TABLE:100!>><</TABLE>>");
  EXPECT_TRUE(context.Errors.empty());
}

TEST_F(Interpreter, ParagraphsAndTheFixedZone) {
  const InterpreterCase cases[] = {
      // Without an alignment renderer a paragraph has no class.
      {TOut::Web, "<<ALIGNE : ,Gauche>>a<<\xB6>>", "<p>a</p>"},
      // The empty default paragraph of a topic is a line break.
      {TOut::Web, "a<<ALIGNE : ,Gauche>><<\xB6>>b", "a<br />\r\nb"},
      // A paragraph end without a start closes nothing in HTML.
      {TOut::Web, "a<<\xB6>>", "a"},
      {TOut::WinHelp, "a<<\xB6>>\r\nb", "a\\par\\pard\r\nb"},
      {TOut::Web, "<<DEBUT ZONE FIXE>>t\r\n<<FIN ZONE FIXE>>c",
       "<div id=\"nsr2\">t<br />\r\n</div><div id=\"mainbody\">c"},
      {TOut::WinHelp, "<<DEBUT ZONE FIXE>>t<<FIN ZONE FIXE:fin>>c", "\\keepn t\\par\\pard\r\nc"},
      {TOut::Web, "a<<INTACT>>b", "ab"},
      {TOut::WinHelp, "<<TAB(720)>>x<<TAB(a})>>", "\\tx720 x\\tx0 "},
      {TOut::Web, "<<TAB(720)>>x", "x"},
  };
  for (const InterpreterCase& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  EXPECT_EQ(state.ZoneEndText, "fin");
  // The web help keeps its zone under the id "nsr"; the page writer's start
  // text follows the zone's start once.
  Use(TOut::Web);
  PublishState().OutputWebHelp = true;
  html.clear();
  TActiveCompileState active(state);
  state.ZoneStartHtml = "<a name=\"haut\"></a>";
  state.Source = "<<DEBUT ZONE FIXE>>";
  CompileTopicText(state);
  EXPECT_EQ(html, "<div id=\"nsr\"><a name=\"haut\"></a>");
  EXPECT_TRUE(state.ZoneStartHtml.empty());
  EXPECT_TRUE(FixedZoneFlag);
}

TEST_F(Interpreter, TheFixedZoneClosesTheRunsItLeftOpen) {
  Use(TOut::Web);
  TActiveCompileState active(state);
  state.OpenRuns = {"</b>", "</i>"};
  state.OpenFonts = 1;
  state.OpenSpans = 2;
  EXPECT_EQ(InterpretMarkupCode(state, "<<FIN ZONE FIXE>>"), "</div><div id=\"mainbody\">");
  EXPECT_EQ(html, "</i></b></font></span></span>");
  EXPECT_TRUE(state.OpenRuns.empty());
  EXPECT_TRUE(state.EndOfZone);
  // The end of the zone ends it after the next character.
  state.Source = "x";
  CompileMarkupText(state, "x");
  EXPECT_FALSE(FixedZoneFlag);
}

TEST_F(Interpreter, WinHelpBackgroundsBecomeATableOfPictures) {
  context.Backgrounds[1] = {"fond,fixed", "200,100", "ciel.bmp;2;1,mer.bmp;1;2", "", "ignored.bmp;1;1"};
  state.Topic.Background = 1;
  EXPECT_EQ(Compile(TOut::WinHelp, "<<DEBUT ZONE FIXE>><<FIN ZONE FIXE>>x"),
            "\\keepn \\par\\pard\\li-150\\trowd\\cellx3000\\cellx1500\\intbl "
            "\\{bmc CIEL.BMP \\}\\{bmc CIEL.BMP \\}\\{bmc MER.BMP \\}\\line\\{bmc MER.BMP \\}\\line\\cell\\ x");
  EXPECT_EQ(state.WinHelpBitmaps, (std::vector<std::string>{"CIEL.BMP", "MER.BMP"}));
  EXPECT_TRUE(IsBackgroundFixed(context.Backgrounds[1]));
  EXPECT_EQ(GetBackgroundFirstImage(context.Backgrounds[1]), "ciel.bmp");
  EXPECT_FALSE(IsBackgroundFixed({"fond,scroll"}));
  // Counts beyond 40 are held to 40; the text of one item stays bounded.
  std::vector<std::string> big = {"b", "10,10", "x.bmp;999;999"};
  BuildRtfBackgroundTable(state, big, false);
  ASSERT_EQ(state.Fragments.size(), 3u);
  EXPECT_LE(state.Fragments[1].size(), 50100u);
}

TEST_F(Interpreter, EntitiesInEachOutput) {
  const InterpreterCase cases[] = {
      {TOut::Web, "<<&8364>>", "&#8364;"},
      {TOut::HtmlHelp, "<<&233>>", "&#233;"},
      // References HTML forbids become the replacement character.
      {TOut::Web, "<<&abc>><<&0>><<&55296>><<&150>>", "&#65533;&#65533;&#65533;&#65533;"},
      {TOut::Web, "<<&128512>>", "&#128512;"},
      // RTF: a signed 16-bit value after "\uc1", then the code page's character.
      {TOut::WinHelp, "<<&8364>>", "\\uc1\\u8364 \\'80"},
      {TOut::WinHelp, "<<&233>>", "\\uc1\\u233 \\'E9"},
      {TOut::WinHelp, "<<&40000>>", "\\uc1\\u-25536  "},
      {TOut::WinHelp, "<<&125>>", "\\uc1\\u125 \\'7D"},
      {TOut::WinHelp, "<<&128512>>", "\\uc1\\u-10179 ?\\u-8704 ?"},
      {TOut::Text, "<<&8364>>x", "\x80x"},
  };
  for (const InterpreterCase& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  // While a run cleans its pages with Tidy the reference starts with the
  // internal marker, which the page finisher turns back.
  Use(TOut::Web);
  PublishState().TidyCheck = true;
  running.emplace(PublishState(), true);
  html.clear();
  state.Source = "<<&8364>>";
  CompileTopicText(state);
  EXPECT_EQ(html, std::string(TidyEntityMarker()) + "8364;");
  EXPECT_EQ(RestoreTidyEntityMarkers(html), "&#8364;");
}

TEST_F(Interpreter, NotesCallTheNoteScriptWithTheirNumber) {
  std::vector<std::string> calls;
  TTestRenderer ref(mk::REF, [&](TCompileState&, TRenderRequest& r) {
    calls.push_back(r.Arguments);
    return std::string("<sup>n</sup>");
  });
  context.Notes = {{"source", 3}};
  context.Roman = true;
  EXPECT_EQ(Compile(TOut::Web, "a<<$source>>b<<$absente>>c"), "a<sup>n</sup>bc");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "setnote.spr:id=source,before=[,after=],num=III,bulle=true");
  context.Roman = false;
  context.Notes = {{"a\"b,c", 2}};
  Compile(TOut::Web, "<<$a\"b,c>>");
  EXPECT_EQ(calls.back(), "setnote.spr:id=a&quot;b c,before=[,after=],num=2,bulle=true");
  EXPECT_EQ(Compile(TOut::Text, "<<$source>>x"), "x");
}

TEST_F(Interpreter, AliasesAreInterpretedAndTheirLoopsStop) {
  context.Aliases["logo"] = "<<&169>>";
  context.Aliases["boucle"] = "<<boucle>>";
  EXPECT_EQ(Compile(TOut::Web, "<<logo>>"), "&#169;");
  EXPECT_EQ(Compile(TOut::Web, "a<<boucle>>b"), "ab");
  EXPECT_TRUE(state.Failed);
  EXPECT_EQ(state.FailedCode, "<<boucle>>");
  ASSERT_FALSE(context.Errors.empty());
  EXPECT_NE(context.Errors.back().find("<<boucle>>"), std::string::npos);
}

TEST_F(Interpreter, UnknownCodesAreWrittenAsEscapedText) {
  const InterpreterCase cases[] = {
      {TOut::Web, "<<bonjour <b> & \"x\">>", "&lt;&lt;bonjour &lt;b&gt; &amp; &quot;x&quot;&gt;&gt;"},
      {TOut::WinHelp, "<<a{b}\\c>>", "<<a\\'7Bb\\'7D\\'5Cc>>"},
      // A code without ">>" runs to the end of the text.
      {TOut::Web, "x<<FNT(Arial,10", "x"},
      {TOut::Web, "x<<inconnu", "x&lt;&lt;inconnu"},
      // Three-letter codes that name nothing and parser-only codes give nothing.
      {TOut::Web, "a<<XYZ(1)>><<PDF(saut)>><<@@@(x)>>b", "ab"},
  };
  for (const InterpreterCase& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
}

TEST_F(Interpreter, RenderersAreCalledForTheirOutputsOnly) {
  std::vector<std::string> seen;
  auto record = [&](TCompileState&, TRenderRequest& r) {
    seen.push_back(std::to_string(r.Kind) + ":" + r.Arguments);
    return std::string("[") + std::to_string(r.Kind) + "]";
  };
  TTestRenderer picture(mk::BMP, record), jump(mk::JMP, record), input(mk::INP, record), web(mk::WEB, record);
  EXPECT_EQ(Compile(TOut::Web, "<<BMP(C,a.gif)>><<JMP(x|y)>><<INP(n,20)>>"), "[109][5]");
  EXPECT_EQ(Compile(TOut::Text, "<<BMP(C,a.gif)>><<JMP(x|y)>>"), "");
  PublishState() = TPublishState{};
  EXPECT_EQ(seen, (std::vector<std::string>{"109:C,a.gif", "5:x|y", "5:x|y"}));
  // WEB swallows the next line break in HTML only.
  EXPECT_EQ(Compile(TOut::Web, "<<WEB(<b>)>>\r\nx"), "[119]x");
  EXPECT_EQ(Compile(TOut::WinHelp, "<<WEB(<b>)>>\r\nx"), "[119]\\par\r\nx");
  // An unbuilt renderer answers nothing.
  EXPECT_EQ(Compile(TOut::Web, "a<<SCR(texte)>>b"), "ab");
}

TEST_F(Interpreter, AFailingCodeGivesNothingAndIsRecorded) {
  TTestRenderer failing(mk::JMP, [](TCompileState&, TRenderRequest&) -> std::string {
    throw std::runtime_error("lien impossible");
  });
  state.Topic.Title = "Accueil";
  EXPECT_EQ(Compile(TOut::Web, "a<<JMP(x)>>b"), "ab");
  EXPECT_TRUE(state.Failed);
  EXPECT_EQ(state.FailedCode, "<<JMP(x)>>");
  EXPECT_EQ(state.FailedTopic, "Accueil");
  EXPECT_TRUE(context.Errors.empty());  // logged in debug mode only
  state.DebugMode = true;
  Compile(TOut::Web, "<<JMP(y)>>");
  ASSERT_EQ(context.Errors.size(), 1u);
  EXPECT_NE(context.Errors[0].find("<<JMP(y)>>"), std::string::npos);
  EXPECT_NE(context.Errors[0].find("lien impossible"), std::string::npos);
  EXPECT_EQ(state.Failures.size(), 2u);
}

TEST_F(Interpreter, FontEndsCloseTheNewestRun) {
  Use(TOut::Web);
  TActiveCompileState active(state);
  state.OpenRuns = {"</span>", "</b>"};
  EXPECT_EQ(InterpretMarkupCode(state, "<<FNT(END)>>"), "</b>");
  EXPECT_EQ(InterpretMarkupCode(state, "<<FNT(END)>>"), "</span>");
  EXPECT_EQ(InterpretMarkupCode(state, "<<FNT(END)>>"), "");
  Use(TOut::WinHelp);
  state.RtfRunDepth = 1;
  state.FontRunStack = {"\\f0"};
  EXPECT_EQ(InterpretMarkupCode(state, "<<FNT(END)>>"), "}");
  EXPECT_EQ(InterpretMarkupCode(state, "<<FNT(END)>>"), "");
  EXPECT_TRUE(state.FontRunStack.empty());
  // GBL sets the flag scripts read, visible or not.
  state.Visible = false;
  InterpretMarkupCode(state, "<<GBL()>>");
  EXPECT_TRUE(GlobalBlockFlag);
  InterpretMarkupCode(state, "<<GBL(END)>>");
  EXPECT_FALSE(GlobalBlockFlag);
}

}  // namespace
