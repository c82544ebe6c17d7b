// Reading style-sheet texts and writing them back.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/text/string_routines.h"
#include "styles/model/css_test_support.h"

namespace {
// Chooses which reading call a case uses: Append goes to AddText and Merge to MergeText (see Load
// below). The choice changes the result whenever a selector repeats, so both the first read and
// the re-read of a case use the same mode.
enum class Load { Append, Merge };

// One row of the written-text table. The css and written texts are given with LF line ends and
// both pass through Crlf before use, so the sheet only ever sees and returns CR LF.
struct ParseCase {
  const char* name;
  const char* css;
  Load mode;
  const char* written;  // GetText, lines joined by "\n" here
  // Expected GetCount after reading. Comment lines, block headers and closing braces each count as
  // entries, so "@media print { p {color:black} }" followed by one more rule counts 4.
  int entries;
  // When false, the loop skips the second read and compare for this case; only the
  // selector-with-comment row sets it.
  bool stable = true;   // reading the written text again gives the same text
};

// Lets table texts be written with "\n": each LF becomes CR LF, so "a\nb" becomes "a\r\nb", which
// is the line end GetText joins entries with.
std::string Crlf(const char* s) { return ReplaceAll(s, "\n", "\r\n"); }

// The parameter is spelled "enum Load" because this function's own name hides the enum's. "Load::"
// still finds the enum, since a name before "::" is looked up only among types and namespaces.
void Load(THtmlCss& css, const std::string& text, enum Load mode) {
  if (mode == Load::Append) css.AddText(text);
  else css.MergeText(text);
}

// For each case, reads the converted text in the case's mode, then checks the written text and the
// entry count. For stable cases it also reads the written text into a fresh sheet and expects the
// same text back.
TEST(HtmlCssParse, WrittenTextTable) {
  // Rows show the written form the model settles on. A selector list is split into one entry per
  // selector, a blank before a colon is dropped while the one after it is kept ("color : red"
  // gives "color: red"), and the entries of a block rule are written one per line. With Merge a
  // repeated selector gathers its declarations and later values replace earlier ones, e.g. red
  // then blue gives "p {color:blue; margin:0}".
  const ParseCase cases[] = {
      {"selector list gives one entry each", "h1, h2 {color:red}", Load::Append, "h1 {color:red}\nh2 {color:red}", 2},
      {"append keeps a repeated selector", "p {color:red}\np {margin:0}", Load::Append,
       "p {color:red}\np {margin:0}", 2},
      {"merge joins a repeated selector", "p {color:red}\np {margin:0}", Load::Merge, "p {color:red; margin:0}", 1},
      {"merge: later declarations win", "p {color:red; margin:0}\np {color:blue}", Load::Merge,
       "p {color:blue; margin:0}", 1},
      {"append: an empty value removes an earlier one", "p {color:red; color:; margin:0}", Load::Append,
       "p {margin:0}", 1},
      {"merge: a declaration without value changes nothing", "p {color:red}\np {color:}", Load::Merge,
       "p {color:red}", 1},
      {"merge: a rule inside a block is another rule", "@media print { p {color:black} }\np {color:blue}",
       Load::Merge, "@media print {\np {color:black}\n}\np {color:blue}", 4},
      {"append: a repeated name keeps its first value", "p {color:red; color:blue}", Load::Append, "p {color:red}", 1},
      {"merge: a repeated name keeps both", "p {color:red; color:blue}", Load::Merge, "p {color:red; color:blue}", 1},
      {"blank before the colon", "p {color : red}", Load::Append, "p {color: red}", 1},
      {"later colons stay in the value", "body {background: url(c:/img/fond.png); filter:progid:DX.Alpha(opacity=50)}",
       Load::Append, "body {background: url(c:/img/fond.png); filter:progid:DX.Alpha(opacity=50)}", 1},
      {"block at-rule: header, rule, brace", "p {color:blue}\n@media print {\n  p {color:red}\n}", Load::Merge,
       "p {color:blue}\n@media print {\np {color:red}\n}", 4},
      {"nested blocks still append", "@media screen { @supports (display:grid) { p {a:b} } p {c:d} }\np {e:f}",
       Load::Merge, "@media screen {\n@supports (display:grid) {\np {a:b}\n}\np {c:d}\n}\np {e:f}", 7},
      {"comment lines are entries", "/* a\n   b\n   c */\np {x:y}", Load::Append, "/* a\n   b\n   c */\np {x:y}", 4},
      {"selector ending with a comment, no declarations", "p /* x */ {}", Load::Append, "p /* x */", 1, false},
      {"empty rule", "p {}", Load::Append, "p {}", 1},
      {"text without a block is dropped", "stray text } p {a:b}", Load::Append, "p {a:b}", 1},
      {"example of a rule and a comment", ".note {color: red; margin:0}\n/* fin */", Load::Append,
       ".note {color: red; margin:0}\n/* fin */", 2},
      {"box-model hack", "div {voice-family: \"\\\"}\\\"\"; voice-family: inherit; width: 10px}", Load::Merge,
       "div {voice-family: \"\\\"}\\\"\"; voice-family: inherit; width: 10px}", 1},
      {"last rule without its brace", "p {color:red", Load::Append, "p {color:red}", 1},
      // Faults mended: none of these may lose or swallow text.
      {"unclosed comment is one entry", "p {color:red}\n/* open\nh1 {x:y}\n", Load::Append,
       "p {color:red}\n/* open\nh1 {x:y}", 2},
      {"unclosed comment inside a rule", "p {color:red; /* open", Load::Append, "p {color:red; /* open */}", 1},
      {"@import is a statement of its own", "@import url(a.css);\np {color:red}", Load::Merge,
       "@import url(a.css);\np {color:red}", 2},
      {"@charset and @import with strings", "@charset \"utf-8\";\n@import \"x;y.css\" print;\nh1 {a:b}", Load::Append,
       "@charset \"utf-8\";\n@import \"x;y.css\" print;\nh1 {a:b}", 3},
      {"@import at the very end", "p {a:b}\n@import url(a.css)", Load::Append, "p {a:b}\n@import url(a.css)", 2},
      {"a brace inside a string", "a:after {content:\"}\"; color:red}", Load::Append,
       "a:after {content:\"}\"; color:red}", 1},
      {"separators inside a data URL", "i {background:url(data:image/png;base64,A{B}C=) no-repeat; color:red}",
       Load::Append, "i {background:url(data:image/png;base64,A{B}C=) no-repeat; color:red}", 1},
      {"separators inside a comment in a rule", "p {color:red; /* ; } */ margin:0}", Load::Append,
       "p {color:red; /* ; } */; margin:0}", 1},
      {"a declaration put aside in a comment", "p {/* color: red; */ margin: 0}", Load::Merge,
       "p {/* color: red; */; margin: 0}", 1},
      {"a comma inside a selector's parentheses", "p:not(.a, .b), div[title=\"x,y\"] {a:b}", Load::Append,
       "p:not(.a, .b) {a:b}\ndiv[title=\"x,y\"] {a:b}", 2},
      {"a stray parenthesis hides nothing", "p {width: calc(100% }\nh1 {a:b}", Load::Append,
       "p {width: calc(100%}\nh1 {a:b}", 2},
      {"a string without its quote ends at the line's end", "p {content:\"open;\n color:red}\nh1 {a:b}",
       Load::Append, "p {content:\"open;\n color:red}\nh1 {a:b}", 2},
      {"@font-face keeps its declarations", "@font-face {font-family: X; src: url(x.woff)}\np {color:red}",
       Load::Merge, "@font-face {font-family: X; src: url(x.woff)}\np {color:red}", 2},
      {"two @font-face stay apart", "@font-face {font-family: A}\n@font-face {font-family: B}", Load::Merge,
       "@font-face {font-family: A}\n@font-face {font-family: B}", 2},
      {"@page with a pseudo-class", "@page :first {margin: 1in}", Load::Append, "@page :first {margin: 1in}", 1},
      {"alternatives inside strings are one value", "a:before {content:\" | \"}", Load::Append,
       "a:before {content:\" | \"}", 1},
      {"escaped quote, comma and brace in selectors", ".x\\' {a:b}\n.a\\,b, .c\\}d {e:f}\nh1 {g:h}", Load::Append,
       ".x\\' {a:b}\n.a\\,b {e:f}\n.c\\}d {e:f}\nh1 {g:h}", 4},
  };
  for (const ParseCase& c : cases) {
    THtmlCss css;
    // Only the CR LF form is read, so line ends inside comments and strings arrive as CR LF.
    Load(css, Crlf(c.css), c.mode);
    // GetText joins entries with CR LF and adds none after the last, so the expected text passes
    // through Crlf as well.
    EXPECT_EQ(css.GetText(), Crlf(c.written)) << c.name;
    EXPECT_EQ(css.GetCount(), c.entries) << c.name;
    if (c.stable) {
      THtmlCss again;
      // GetText already gives CR LF, so no conversion is done. The same mode is needed because
      // Merge and Append give different counts for a repeated selector.
      Load(again, css.GetText(), c.mode);
      EXPECT_EQ(again.GetText(), css.GetText()) << c.name;
    }
  }
}

// Entries here are 0 h1, 1 h2, 2 and 3 the two comment lines, 4 the block header, 5 p and 6 the
// closing brace, which makes 7.
TEST(HtmlCssParse, EntriesAndDeclarationsAsStored) {
  THtmlCss css;
  css.AddText("h1, h2 {color : red; margin:0}\r\n/* x\r\n y */\r\n@media print {\r\np {a:b}\r\n}");
  ASSERT_EQ(css.GetCount(), 7);
  TStringList names, values;
  std::string selector;
  // Fills names and values in parallel, one line per declaration, and sets the entry's selector.
  css.GetEntryLists(1, names, selector, values);
  EXPECT_EQ(selector, "h2");
  EXPECT_EQ(names.Text(), "color\r\nmargin\r\n");
  EXPECT_EQ(values.Text(), " red\r\n0\r\n");  // the value as written after the colon
  // A comment spanning lines becomes one entry per line, each without its line end.
  EXPECT_EQ(css.GetRuleText(2), "/* x");
  EXPECT_EQ(css.GetRuleText(3), " y */");
  EXPECT_EQ(css.GetRuleText(4), "@media print {");
  // A block header holds no declarations, so its declaration text is empty.
  EXPECT_EQ(css.GetEntryDeclarations(4), "");
  // The blank before the colon is gone, while the blank after it stays part of the value.
  EXPECT_EQ(css.GetEntryDeclarations(0), "color: red; margin:0");
  EXPECT_EQ(css.GetRuleText(6), "}");
  // Indexes past either end give empty text rather than failing.
  EXPECT_EQ(css.GetRuleText(7), "");
  EXPECT_EQ(css.GetRuleText(-1), "");

  // Each selector of a list has its own copy of the declarations.
  css.SetDeclaration("h1", "color", "blue");
  // SetDeclaration writes "name:value" with no blank, keeps the other declarations in order, and
  // changes only the h1 copy.
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h1"), "color:blue; margin:0");
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h2"), "color: red; margin:0");

  // Merged repeats are told apart by no-break spaces in the stored name only.
  THtmlCss merged;
  merged.MergeText("p {color:red; color:blue}");
  merged.GetEntryLists(0, names, selector, values);
  EXPECT_EQ(names[0], "color");
  EXPECT_EQ(names[1], "color\xA0");
  // The raw declaration text drops the marker, so both names read "color".
  EXPECT_EQ(merged.GetRuleDeclarationsRaw("p"), "color:red; color:blue");
}

// ReparseWithText merges into existing entries: p gets color replaced and keeps margin, and the
// new h2 goes to the end. ReparseWithTextReplacing instead swaps p's whole declaration list for
// the new one.
TEST(HtmlCssParse, ReparseWithAndWithoutReplacing) {
  THtmlCss css;
  css.AddText("p {color:red; margin:0}\r\nh1 {a:b}");
  css.ReparseWithText("p {color:blue}\r\nh2 {c:d}");
  EXPECT_EQ(css.GetText(), "p {color:blue; margin:0}\r\nh1 {a:b}\r\nh2 {c:d}");
  css.ReparseWithTextReplacing("p {padding:1px}");
  EXPECT_EQ(css.GetText(), "p {padding:1px}\r\nh1 {a:b}\r\nh2 {c:d}");
}

TEST(HtmlCssParse, FilesAreReadAndMissingOnesAddNothing) {
  TempDir dir;
  WriteBytes(dir / "a.css", "p {color:red}\r\n");
  WriteBytes(dir / "b.css", "p {margin:0}\r\n");
  THtmlCss css;
  css.LoadFromFile(dir / "a.css");
  css.AppendFromFile(dir / "b.css");
  EXPECT_EQ(css.GetCount(), 2);
  css.Clear();
  css.MergeFromFile(dir / "a.css");
  css.MergeFromFile(dir / "b.css");
  css.MergeFromFile(dir / "absent.css");
  EXPECT_EQ(css.GetText(), "p {color:red; margin:0}");
  css.ReparseWithFile(dir / "a.css");
  EXPECT_EQ(css.GetText(), "p {color:red; margin:0}");
}

// The sheet's entries with their declarations; every line end (CR LF, CR, LF
// or FF) shows as "/".
std::string Rules(const THtmlCss& css) {
  std::string out;
  TStringList names, values;
  std::string selector;
  for (int i = 0; i < css.GetCount(); ++i) {
    css.GetEntryLists(i, names, selector, values);
    // Each entry becomes "selector{name:value;...}", so "e {f:g}" gives "e{f:g;}" and a comment
    // line gives its text followed by "{}".
    out += selector + "{";
    for (int k = 0; k < names.Count(); ++k) out += names[k] + ":" + values[k] + ";";
    out += "}";
  }
  // CR LF is replaced before lone CR and LF. The other order would turn one CR LF into "//".
  for (const char* end : {"\r\n", "\r", "\n", "\f"}) out = ReplaceAll(out, end, "/");
  return out;
}

// For each line-end kind, a backslash stands right before the line end inside a quoted url. The
// expected rules keep the backslash and the line end (shown as "/") inside the value, and a, e and
// h stay three separate rules.
TEST(HtmlCssParse, BackslashBeforeALineEndContinuesTheString) {
  // Files are read with CR LF line ends: a backslash that escaped only the CR
  // left the LF to end the string, and the rest of the sheet was misread.
  const struct {
    const char* name;
    const char* end;
  } kinds[] = {{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}, {"FF", "\f"}};
  const std::string rules = "a{b:url('x \\/y');c:d;}e{f:g;}h{i:j;}";
  TempDir dir;
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.name);
    const std::string end = kind.end;
    // The sheet ends with a line end, which must not add an entry.
    const std::string sheet = "a{b:url('x \\" + end + "y');c:d}" + end + "e{f:g}" + end + "h{i:j}" + end;
    THtmlCss fromText;
    fromText.AddText(sheet);
    EXPECT_EQ(Rules(fromText), rules);
    THtmlCss again;
    again.AddText(fromText.GetText());
    EXPECT_EQ(again.GetText(), fromText.GetText());

    // Raw bytes are written, so the file holds exactly the chosen line end.
    WriteBytes(dir / "sheet.css", sheet);
    THtmlCss fromFile;
    fromFile.LoadFromFile(dir / "sheet.css");
    EXPECT_EQ(Rules(fromFile), rules);
    // Saved and loaded again, twice: the same text each time (a "}" was added at each round).
    const std::string written = fromFile.GetText();
    fromFile.SaveToFile(dir / "saved.css", false);
    // Two load-and-save rounds are made, so text that grew at each save would show up in the
    // second round.
    for (int round = 0; round < 2; ++round) {
      THtmlCss reloaded;
      reloaded.LoadFromFile(dir / "saved.css");
      EXPECT_EQ(reloaded.GetText(), written) << "round " << round;
      EXPECT_EQ(Rules(reloaded), rules);
      reloaded.SaveToFile(dir / "saved.css", false);
    }
  }
}

// Texts with 200000 braces or parentheses, 100000 quotes, 2000 equal declarations, and short
// fragments are each read both ways and written back. Each needs only to finish, which SUCCEED
// records.
TEST(HtmlCssParse, LargeAndHostileTextsEnd) {
  std::string deep(200000, '{');
  std::string parens(200000, '(');
  std::string quotes(100000, '"');
  std::string repeats = "p {";
  for (int i = 0; i < 2000; ++i) repeats += "a:1;";
  repeats += "}";
  for (const std::string& text : {deep, parens, quotes, repeats, std::string("/*"), std::string("@"), std::string("}}}")}) {
    THtmlCss css;
    css.AddText(text);
    css.MergeText(text);
    css.GetText();
    SUCCEED();
  }
  THtmlCss css;
  css.MergeText(repeats);
  TStringList names, values;
  std::string selector;
  css.GetEntryLists(0, names, selector, values);
  // Merging 2000 declarations of "a" leaves 256 names.
  EXPECT_EQ(names.Count(), 256);  // the name and 255 repeats of it
}
}  // namespace

namespace {
// SetRuleText renames entry 3 from h1 to h2. The merge then adds c:d to it, while p inside the
// media block is not taken as a merge target, so the new p rule goes to the end.
TEST(HtmlCssParse, MergingAfterEditsKeepsBlockRulesApart) {
  THtmlCss css;
  css.AddText("@media print {\r\np {color:black}\r\n}\r\nh1 {a:b}");
  css.SetRuleText(3, "h2");  // the look-up tables are rebuilt from the entries
  css.MergeText("p {color:blue}\r\nh2 {c:d}");
  EXPECT_EQ(css.GetText(), "@media print {\r\np {color:black}\r\n}\r\nh2 {a:b; c:d}\r\np {color:blue}");
  // Queries still find the first rule of a selector, wherever it stands.
  EXPECT_EQ(css.GetPropertyValue("p", "color"), "black");
}
}  // namespace
