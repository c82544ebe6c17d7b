// The topic scanner: characters escaped per output, line breaks, comments,
// codes, fields, shared-content includes, and the string conversions.
#include "tests/publish/engine/compile_fixture.h"

#include "publish/engine/editor_previews.h"
#include "publish/engine/shared_content.h"
#include "topic/markup/markup_grammar.h"

namespace {

using Scanner = CompileFixture;

struct Case {
  TOut out;
  const char* markup;
  const char* expected;
};

TEST_F(Scanner, CharactersAreEscapedForEachOutput) {
  const Case cases[] = {
      // Runs of blanks collapse in HTML only.
      {TOut::Web, "a  b   c d", "a b c d"},
      {TOut::WinHelp, "a  b", "a  b"},
      {TOut::Text, "a  b", "a  b"},
      {TOut::Web, "a &b <c> 'd'", "a &amp;b &lt;c&gt; 'd'"},
      {TOut::WinHelp, "a{b}c\\d", "a\\'7bb\\'7dc\\'5cd"},
      {TOut::Text, "a{b}c\\d&<>", "a{b}c\\d&<>"},
      {TOut::WinHelp, "\xE9t\xE9 \x95 x", "\\'e9t\\'e9 \\par\\'95 x"},
      {TOut::Web, "\xE9t\xE9\x85\x92", "\xE9t\xE9...'"},
      {TOut::Web, "~\x7F", "~\x7F"},
      {TOut::Web, "a\tb", "a\tb"},
      {TOut::WinHelp, "a\tb", "a\\tab b"},
      // Control characters are no text; NUL ends it.
      {TOut::Web, "a\x01\x02" "b", "ab"},
      // Three "<" start no code: the first is text.
      {TOut::Web, "<<<b>>", "&lt;&lt;&lt;b&gt;&gt;"},
      // "[#" without "]" is text; the Tidy marker is never formed by text.
      {TOut::Web, "x [#7 y", "x [#7 y"},
      {TOut::Web, "[\xB0\xB0]65;", "&#91;\xB0\xB0]65;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  EXPECT_EQ(Compile(TOut::Web, std::string("a\0b", 3)), "a");
}

TEST_F(Scanner, LineBreaksDependOnTheOutputAndTheBlockCodes) {
  const Case cases[] = {
      {TOut::Web, "a\r\nb", "a<br />\r\nb"},
      {TOut::WinHelp, "a\r\nb", "a\\par\r\nb"},
      {TOut::Text, "a\r\nb", "a\r\nb"},
      // A line break right after a block code is swallowed.
      {TOut::Web, "<<TABLE:100!BORDER>>\r\n<</TABLE>>\r\nz",
       "<table border width=\"100\">\r\n</table>\r\nz"},
      {TOut::WinHelp, "<<INTACT>>\r\nz", "\\keep \r\nz"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  // Text output keeps every line end.
  EXPECT_EQ(Compile(TOut::Text, "<<TABLE:100!>>\r\nz"), "\r\nz");
  // A renderer asked for a clearing break.
  Use(TOut::Web);
  html.clear();
  state.ClearingBreak = true;
  CompileMarkupText(state, "a\r\nb\r\n");
  EXPECT_EQ(html, "a<br style=\"clear:both\" />\r\nb<br />\r\n");
}

TEST_F(Scanner, RawAndPreformattedZonesKeepTheirText) {
  Use(TOut::Web);
  TActiveCompileState active(state);
  SetRawHtmlZone(true);
  CompileMarkupText(state, "<i>a  &amp;</i>\r\n<!-- c -->");
  SetRawHtmlZone(false);
  EXPECT_EQ(html, "<i>a  &amp;</i>\r\n<!-- c -->");
  html.clear();
  state.PreDepth = 1;
  CompileMarkupText(state, "a  b\r\nc");
  state.PreDepth = 0;
  EXPECT_EQ(html, "a  b\r\nc");
}

TEST_F(Scanner, CommentsHideTextAndCodes) {
  const Case cases[] = {
      {TOut::Web, "a<!-- b <<#ELSE>> c -->d", "ad"},
      {TOut::Web, "a<!-- <<FNT(x-->y)>> -->b", "ab"},
      {TOut::Web, "a<!-- never closed", "a"},
      {TOut::Web, "a --> b", "a --&gt; b"},
      {TOut::WinHelp, "a<!--b-->c", "ac"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
}

TEST_F(Scanner, ConditionsShowOneBranch) {
  const Case cases[] = {
      {TOut::Web, "<<#IF(_HTML_)>>web<<#ELSE>>autre<<#END>>.", "web."},
      {TOut::WinHelp, "<<#IF(_HTML_)>>web<<#ELSE>>autre<<#END>>.", "autre."},
      // An "#ELSE" inside a hidden block does not show its branch.
      {TOut::Web, "<<#IF(NON)>>a<<#IF(NON2)>>b<<#ELSE>>c<<#END>>d<<#END>>e", "e"},
      {TOut::Web, "<<#IF(!NON)>>a<<#IF(NON2)>>b<<#ELSE>>c<<#END>>d<<#END>>e", "acde"},
      // An "#END" without "#IF" leaves the text visible.
      {TOut::Web, "a<<#END>>b", "ab"},
      // Codes under a false condition do nothing.
      {TOut::Web, "<<#IF(NON)>><<TABLE:10!>><<#END>>x", "x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  // An "#IF" left open ends with its topic.
  Compile(TOut::Web, "a<<#IF(NON)>>b");
  EXPECT_EQ(Compile(TOut::Web, "c"), "c");
}

TEST_F(Scanner, FieldsAreReplacedAndEscaped) {
  context.Fields["$nom"] = "Tom & <Jerry>";
  context.Fields["$ref"] = "&eacute;t\xE9";
  context.Fields["$rtf"] = "{\\b}";
  EXPECT_EQ(Compile(TOut::Web, "[#$nom] [#$ref]"), "Tom &amp; &lt;Jerry&gt; &eacute;t\xE9");
  EXPECT_EQ(Compile(TOut::WinHelp, "[#$rtf]"), "\\'7B\\'5Cb\\'7D");
  EXPECT_EQ(Compile(TOut::Text, "[#$nom]"), "Tom & <Jerry>");
  // In the editor's preview a field is shown as the editor reads it back.
  BeginPreview();
  EXPECT_EQ(Compile(TOut::Web, "[#$nom]"),
            "<span class=\"vr-champ\" vr=\"[#$nom]\"><SPAN vr=\"[#$nom]\">Tom &amp; &lt;Jerry&gt;</SPAN></span>");
  EndPreview();
}

TEST_F(Scanner, SharedContentIsIncludedWhereTheCodeStands) {
  context.Topics["Intro"] = "INTRO<<ROJ(:Autre)>>";
  context.GlobalPages["pied"] = "PIED";
  context.OtherProject["guide|Index"] = "GUIDE";
  context.Aliases["entete"] = "<<ROJ(:$pied)>>";
  const Case cases[] = {
      {TOut::Web, "a<<ROJ(:Intro)>>b", "aINTRO:Autreb"},  // a ROJ inside shared content writes its parameter
      {TOut::Web, "a<<ROJ(:$pied)>>b", "aPIEDb"},
      {TOut::Web, "a<<ROJ(guide:Index)>>b", "aGUIDEb"},
      {TOut::Web, "a<<entete>>b", "aPIEDb"},
      {TOut::Web, "a<<ROJ(:Absent)>>b", "ab"},
      {TOut::Web, "a<<ROJ()>>b", "ab"},
      // Hidden by a condition: nothing is included, the rest stays hidden.
      {TOut::Web, "a<<#IF(NON)>><<ROJ(:Intro)>>b<<#END>>c", "ac"},
  };
  for (const Case& c : cases) EXPECT_EQ(Compile(c.out, c.markup), c.expected) << c.markup;
  // Shared content that ends inside a condition gives the topic back visible.
  context.Topics["Coupe"] = "x<<#IF(NON)>>y";
  EXPECT_EQ(Compile(TOut::Web, "a<<ROJ(:Coupe)>>b"), "axb");
}

TEST_F(Scanner, SharedContentFilesFillTheRawTextBuffer) {
  TempDir dir;
  WriteBytes(dir / "bloc.MOJ", "ligne <1>\r\nligne 2");
  context.ModelFiles["bloc"] = dir / "bloc.MOJ";
  // The file is read as lines, each ending with a line break.
  EXPECT_EQ(Compile(TOut::Web, "a<<ROJ(bloc)>>b"), "aligne &lt;1&gt;<br />\r\nligne 2<br />\r\nb");
  EXPECT_EQ(state.RawText.size(), 2u);
  // A name from the text never reaches a file by a path.
  context.ModelFiles["../bloc"] = dir / "bloc.MOJ";
  context.ModelFiles["/tmp/bloc"] = dir / "bloc.MOJ";
  EXPECT_EQ(Compile(TOut::Web, "a<<ROJ(../bloc)>><<ROJ(/tmp/bloc)>>b"), "ab");
}

TEST_F(Scanner, IncludesInsideIncludedTextsStopAtADepth) {
  context.Topics["Boucle"] = "x<<ROJ(:Boucle)>>";
  Use(TOut::Web);
  html.clear();
  CompileMarkupText(state, "a<<ROJ(:Boucle)>>b");
  EXPECT_EQ(html, "axxxxxxxxb");
  EXPECT_FALSE(context.Errors.empty());
  EXPECT_TRUE(state.Failed);
  // A topic's own includes go one level deep.
  EXPECT_EQ(Compile(TOut::Web, "a<<ROJ(:Boucle)>>b"), "ax:Boucleb");
}

TEST_F(Scanner, ConversionsToStrings) {
  Use(TOut::Web);
  TActiveCompileState active(state);
  // The last character is converted too; a code ending the text is whole.
  EXPECT_EQ(ConvertMarkupText("x"), "x");
  EXPECT_EQ(ConvertMarkupText("a<b"), "a&lt;b");
  EXPECT_EQ(ConvertMarkupText("<<&233>>"), "&#233;");
  EXPECT_EQ(ConvertMarkupText(""), "");
  // ROJ codes give their parameter.
  EXPECT_EQ(ConvertMarkupText("<<ROJ(:Intro)>>"), ":Intro");
  // MarkupToHtml keeps the caller's visibility and conditions.
  state.Visible = false;
  state.Conditions = {1, 0};
  EXPECT_EQ(MarkupToHtml("a<<#IF(NON)>>b"), "a");
  EXPECT_FALSE(state.Visible);
  EXPECT_EQ(state.Conditions, (std::vector<int>{1, 0}));
  EXPECT_EQ(MarkupToPlainText("a<b>\r\n<<&8364>>"), "a<b>\r\n\x80");
  EXPECT_TRUE(PublishState().OutputHtml);
  EXPECT_FALSE(PublishState().OutputText);
  PublishState().OutputHtml = false;
  EXPECT_EQ(MarkupToHtml("a"), "");
  EXPECT_EQ(MarkupToPlainText("a"), "");
}

TEST_F(Scanner, JavaScriptStringsKeepTheirQuotes) {
  Use(TOut::Web);
  state.JsString = true;
  state.Source = "l'a\\b\r\nc";
  CompileTopicText(state);
  EXPECT_EQ(html, "l'+\"\\'\"+'a\\\\b<br />'+\r\n'c");
}

TEST_F(Scanner, APreviewLeavesARunningCompilationAlone) {
  Use(TOut::WinHelp);
  TActiveCompileState run(state);
  state.Visible = false;
  state.Conditions = {1};
  FixedZoneFlag = true;
  BeginPreview();
  const std::string preview = TopicTextToPreviewHtml("<<TABLE:50!>><<DEBUT ZONE FIXE>>a &amp; b");
  EndPreview();
  EXPECT_EQ(preview, "<table border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"50\">\r\na &amp;amp; b</table>\r\n");
  EXPECT_TRUE(PublishState().OutputRtf);
  EXPECT_FALSE(PublishState().OutputHtml);
  EXPECT_FALSE(state.Visible);
  EXPECT_EQ(state.Conditions, (std::vector<int>{1}));
  EXPECT_TRUE(state.Tables.empty());
  EXPECT_TRUE(FixedZoneFlag);
}

}  // namespace
