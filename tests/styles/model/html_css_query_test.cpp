// Queries, edits, undo and saving of the style-sheet model.
#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/text/string_routines.h"
#include "styles/model/css_test_support.h"

namespace {
using HtmlCss = CssProjectTest;

// Lookups of "note" find the class ".note" before the element rule "note". The selector is trimmed
// and the property name matched without regard to case. Values lose surrounding blanks ("  2px "
// gives "2px"). A missing property, a missing selector, a comment entry and an empty selector all
// give "".
TEST_F(HtmlCss, PropertyValuesFindClassesFirst) {
  THtmlCss css;
  css.AddText(".note {color: red}\r\nnote {color: blue}\r\np {margin:  2px ; Font-Size:10pt}\r\n/* c */");
  EXPECT_EQ(css.GetPropertyValue("note", "color"), "red");
  EXPECT_EQ(css.GetPropertyValue(" .note ", "COLOR"), "red");
  EXPECT_EQ(css.GetPropertyValue("p", "margin"), "2px");
  EXPECT_EQ(css.GetPropertyValue("p", "font-size"), "10pt");
  EXPECT_EQ(css.GetPropertyValue("p", "padding"), "");
  EXPECT_EQ(css.GetPropertyValue("h1", "color"), "");
  EXPECT_EQ(css.GetPropertyValue("/* c */", "color"), "");
  EXPECT_EQ(css.GetPropertyValue("", "color"), "");
  EXPECT_EQ(css.GetListStyleType("p"), "");
}

TEST_F(HtmlCss, ReadingNeverRewritesReferences) {
  THtmlCss css;
  // Variables are "name=value" lines, and a value refers to one as @name@.
  css.SetVariablesText("c=#ff0000\r\nm=4px");
  css.AddText(".a {color:@c@; margin:@m@ @m@}");
  // The three rounds show that answering a query does not change the stored text, so each round
  // substitutes again from the raw references. #ff0000 comes back as "#F00", and in font
  // parameters it becomes "$0000FF", its colour bytes reversed.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(css.GetPropertyValue("a", "color"), "#F00");
    EXPECT_EQ(css.GetPropertyValue("a", "margin"), "4px 4px");
    EXPECT_EQ(css.GetRuleDeclarations("a"), "color:#F00; margin:4px 4px");
    EXPECT_EQ(css.GetEntryDeclarationsThemed(0), "color:#F00; margin:4px 4px");
    EXPECT_EQ(css.ClassesToFontParams("a"), "-,-,$0000FF,-");
  }
  EXPECT_EQ(css.GetText(), ".a {color:@c@; margin:@m@ @m@}");
  EXPECT_EQ(css.GetRuleDeclarationsRaw(".a"), "color:@c@; margin:@m@ @m@");
  EXPECT_EQ(css.GetEntryDeclarations(0), "color:@c@; margin:@m@ @m@");
  TempDir dir;
  css.SaveToFile(dir / "plain.css", false);
  // A plain save writes the references as stored and ends the file with CR LF.
  EXPECT_EQ(ReadBytes(dir / "plain.css"), ".a {color:@c@; margin:@m@ @m@}\r\n");
  css.SaveToFileThemed(dir / "themed.css");
  // A themed save writes substituted values, and the model text stays raw afterwards.
  EXPECT_EQ(ReadBytes(dir / "themed.css"), ".a {color:#F00; margin:4px 4px}\r\n");
  EXPECT_EQ(css.GetText(), ".a {color:@c@; margin:@m@ @m@}");
}

// The fixture's vars map stands for project values: THEME_<name> holds a theme's variables and
// THEME_ACTIF names the active theme. reads counts project reads.
TEST_F(HtmlCss, CachedValuesFollowChangesAndThemes) {
  THtmlCss css;
  css.SetVariablesText("c=#ff0000");
  css.AddText(".a {color:@c@; width:10px}");
  vars["THEME_bleu"] = "c=#0000ff";
  EXPECT_EQ(css.GetPropertyValue("a", "color"), "#F00");
  EXPECT_EQ(css.GetPropertyValue("a", "width"), "10px");
  // Activating a theme changes the next answer without reloading anything.
  vars["THEME_ACTIF"] = "bleu";
  // With "bleu" active, c resolves to #0000ff, shown as "#00F".
  EXPECT_EQ(css.GetPropertyValue("a", "color"), "#00F");
  // A plain value is answered from the cache without reading the project.
  reads = 0;
  EXPECT_EQ(css.GetPropertyValue("a", "width"), "10px");
  // A value without references needs no project read once cached.
  EXPECT_EQ(reads, 0);
  // Edits and new variables are seen at once.
  css.SetDeclaration(".a", "width", "20px");
  EXPECT_EQ(css.GetPropertyValue("a", "width"), "20px");
  css.SetVariablesText("c=#00ff00");
  vars["THEME_ACTIF"] = "";
  // New variables with no active theme give #00ff00, shown as "#0F0".
  EXPECT_EQ(css.GetPropertyValue("a", "color"), "#0F0");
  EXPECT_TRUE(css.DeleteRule(0));
  // Deleting entry 0 removes .a, so the cached width must not survive.
  EXPECT_EQ(css.GetPropertyValue("a", "width"), "");
}

// Records which names each lookup accepts. The themed lookup finds ".note" from "note", while the
// raw one needs ".note" as written; the two lookups differ only on "note".
TEST_F(HtmlCss, RuleDeclarationKeys) {
  THtmlCss css;
  css.AddText("td {a:1}\r\n.note {b:2}\r\n#id {c:3}\r\n.x#y {d:4}\r\np.x {e:5}");
  struct Case {
    const char* name;
    const char* themed;
    const char* raw;
  } cases[] = {
      {"td", "a:1", "a:1"},  {"note", "b:2", ""},   {".note", "b:2", "b:2"}, {"#id", "c:3", "c:3"},
      {"x#y", "d:4", "d:4"}, {"p.x", "e:5", "e:5"}, {"th", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(css.GetRuleDeclarations(c.name), c.themed) << c.name;
    EXPECT_EQ(css.GetRuleDeclarationsRaw(c.name), c.raw) << c.name;
  }
}

TEST_F(HtmlCss, FontParametersOfClasses) {
  THtmlCss css;
  css.AddText(
      ".titre {font-family: Verdana, Arial; font-size: 10pt; color: #0000FF; background-color: #FFFFFF}\r\n"
      ".fort {font-weight: bold}\r\n.pench {font-style: italic}\r\n"
      ".deco {text-decoration: underline line-through}\r\n"
      ".q {font-family: 'Trebuchet MS', serif; font-size: medium; color: red}\r\n"
      ".a .b {color: #123}\r\n.vide {}");
  struct Case {
    const char* classes;
    const char* params;
  } cases[] = {
      {"titre fort pench", "Verdana,10,$FF0000&$FFFFFF,-GI"},
      {"pench fort", "-,-,-,-IG"},
      {"deco", "-,-,-,-US"},
      {"q", "Trebuchet MS,12,red,-"},
      {"inconnue", "-,-,-,-"},
      {"vide", "-,-,-,-"},
      {".a .b", "-,-,$332211,-"},  // the whole list is a rule of its own
      {"  titre  q ", "Trebuchet MS,12,red&$FFFFFF,-"},
  };
  for (const Case& c : cases) EXPECT_EQ(css.ClassesToFontParams(c.classes), c.params) << c.classes;
}

// 1.5em gives 18 as in the size table, weight 600 counts as bold, and the family loses its quotes.
// Strike-out, set beforehand, is cleared, so the class replaces the style set instead of adding to
// it.
TEST_F(HtmlCss, ClassToFont) {
  THtmlCss css;
  css.AddText(".t {font-family: \"Times New Roman\", serif; font-size: 1.5em; font-weight: 600; "
              "font-style: italic; text-decoration: underline; color: #102030}\r\n"
              ".n {font-weight: normal; color: #F00}\r\n.odd {color: #1234567}");
  TFont font;
  font.Style.Include(TFontStyle::fsStrikeOut);
  ASSERT_TRUE(css.ApplyClassToFont("t", &font));
  EXPECT_EQ(font.Name, "Times New Roman");
  EXPECT_EQ(font.Size, 18);
  EXPECT_TRUE(font.Style.Contains(TFontStyle::fsBold));
  EXPECT_TRUE(font.Style.Contains(TFontStyle::fsItalic));
  EXPECT_TRUE(font.Style.Contains(TFontStyle::fsUnderline));
  EXPECT_FALSE(font.Style.Contains(TFontStyle::fsStrikeOut));
  EXPECT_EQ(font.Color, RGB(0x10, 0x20, 0x30));
  ASSERT_TRUE(css.ApplyClassToFont(".n", &font));
  // A normal weight and no other style leave the style set empty.
  EXPECT_TRUE(font.Style.Empty());
  EXPECT_EQ(font.Color, RGB(255, 0, 0));
  ASSERT_TRUE(css.ApplyClassToFont("odd", &font));
  EXPECT_EQ(font.Color, 0x563412);  // characters 6-7, 4-5 and 2-3 of the value after a "$"
  // An absent class or a null font returns false.
  EXPECT_FALSE(css.ApplyClassToFont("absent", &font));
  EXPECT_FALSE(css.ApplyClassToFont("t", nullptr));
}

// An image gives BMP markup with the url's quotes removed, and takes precedence over a type.
// circle gives an "o" glyph at size 8, and square ("SQUARE" matched without regard to case) gives
// "-" at 14. none gives "none", while decimal and absent selectors give "".
TEST_F(HtmlCss, Bullets) {
  THtmlCss css;
  css.AddText(".img {list-style-image: url(puce.gif)}\r\n.q {list-style-image: url(\"Puce 2.png\")}\r\n"
              ".c {list-style-type: circle}\r\n.s {list-style-type: SQUARE}\r\n.n {list-style-type: none}\r\n"
              ".d {list-style-type: decimal}\r\n.both {list-style-image: url(a.gif); list-style-type: circle}");
  struct Case {
    const char* selector;
    const char* markup;
  } cases[] = {
      {"img", "<<BMP(CT,puce.gif,,,,1,1)>>"}, {"q", "<<BMP(CT,Puce 2.png,,,,1,1)>>"}, {"c", "<<FNT(-,8,-,G:o)>>"},
      {"s", "<<FNT(-,14,-,G:-)>>"},           {"n", "none"},                           {"d", ""},
      {"both", "<<BMP(CT,a.gif,,,,1,1)>>"},   {"absent", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(css.GetListBulletMarkup(c.selector), c.markup) << c.selector;
  EXPECT_EQ(css.GetListStyleImage("img", "list-style-image"), "puce.gif");
  // Only the named property is read, so asking list-style-type of ".c" for an image gives "".
  EXPECT_EQ(css.GetListStyleImage("c", "list-style-type"), "");
}

// em and % are taken as 12 points per unit, so 1.5em gives 18. In pixels % is taken of the base,
// so 150% of 200 gives 300. px becomes points at three quarters, so 15px gives 11, with fractions
// cut. top and left give 0 pixels and bottom and right give the base. Size keywords differ between
// the two tables (large gives 18 against 14). "Large", unknown or malformed text gives 12, a comma
// works as a decimal point, and an overflowing size stops at 2147483647.
TEST_F(HtmlCss, SizeConversionTables) {
  struct Case {
    const char* text;
    int points, pixels;  // pixels with a base of 200
  } cases[] = {
      {"1.5em", 18, 18},  {"1,5em", 18, 18},   {"2em", 24, 24},     {"150%", 18, 300},  {"50%", 6, 100},
      {"16px", 12, 16},   {"15px", 11, 15},    {"14.9px", 11, 14},  {"10pt", 10, 10},   {"10.7pt", 10, 10},
      {"top", 12, 0},     {"bottom", 12, 200}, {"left", 12, 0},     {"right", 12, 200}, {"xx-small", 6, 6},
      {"x-small", 7, 7},  {"small", 8, 8},     {"large", 18, 14},   {"x-large", 24, 15}, {"xx-large", 30, 18},
      {"larger", 14, 24}, {"smaller", 5, 5},   {"medium", 12, 12},  {"14", 14, 14},     {"Large", 12, 12},
      {"abcem", 12, 12},  {"x%", 12, 12},      {"px", 12, 12},      {" 9pt ", 9, 9},    {"1e300em", 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(THtmlCss::CssFontSizeToPoints(c.text), c.points) << c.text;
    EXPECT_EQ(THtmlCss::CssSizeToPixels(200, c.text), c.pixels) << c.text;
  }
}

TEST_F(HtmlCss, ColourToBlueGreenRed) {
  const char* cases[][2] = {{"#0000FF", "$FF0000"}, {"#abc", "$ccbbaa"}, {"#102030", "$302010"},
                            {"red", "red"},         {"", "#000"},        {"x #fff", "#000"}};
  // "#RRGGBB" becomes "$BBGGRR", and three digits are doubled first, so "#abc" gives "$ccbbaa"
  // with case kept. Names pass through, while empty text or text not starting with "#" gives
  // "#000".
  for (const auto& c : cases) EXPECT_EQ(CssColorToBgrHex(c[0]), c[1]) << c[0];
  // The whole string must be a number, or else the default 7 comes back.
  EXPECT_EQ(StrToIntDefault("42", 7), 42);
  EXPECT_EQ(StrToIntDefault("4x", 7), 7);
}

TEST_F(HtmlCss, DeclarationEdits) {
  THtmlCss css;
  css.AddText("p {color:red}\r\n/* c */");
  css.AddDeclaration("p", "color", "blue");
  css.AddDeclaration("p", " color ", "green");
  // AddDeclaration appends even when the name exists, and trims the name.
  EXPECT_EQ(css.GetText(), "p {color:red; color:blue; color:green}\r\n/* c */");
  css.SetDeclaration("p", "COLOR", "black");
  // SetDeclaration matches names without regard to case and changes only the first match.
  EXPECT_EQ(css.GetRuleDeclarationsRaw("p"), "color:black; color:blue; color:green");
  css.SetDeclaration("h1", "margin", "0");
  // Setting on a missing selector adds a new rule.
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h1"), "margin:0");
  css.AddDeclaration("/* c */", "x", "y");  // a comment line takes no declaration
  EXPECT_EQ(css.GetRuleText(1), "/* c */");
  // An empty value removes only a line holding the bare name.
  TStringList names, values;
  names.Add("border");
  names.Add("padding");
  values.Add("");
  values.Add("1px");
  // Values come before names in the argument list. Entry 2 is h1, whose selector stays despite
  // "ignored". An empty value is written as the bare name "border", and the entry index is
  // returned.
  EXPECT_EQ(css.SetEntryLists(2, "ignored", values, names), 2);
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h1"), "border; padding:1px");
  css.SetDeclaration("h1", "padding", "");
  css.SetDeclaration("h1", "border", "");
  // padding keeps its line because only a bare name is removed, while border's bare line goes.
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h1"), "padding:1px");
  // A comment entry refuses lists with -1, while index -1 appends a rule with a trimmed selector.
  EXPECT_EQ(css.SetEntryLists(1, "x", values, names), -1);
  EXPECT_EQ(css.SetEntryLists(-1, "  .neuf  ", values, names), 3);
  EXPECT_EQ(css.GetRuleText(3), ".neuf");

  css.CopyRule("p", "h2");
  css.CopyRule("absent", "h3");
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h2"), "color:black; color:blue; color:green");
  EXPECT_EQ(css.GetRuleDeclarationsRaw("h3"), "");
  // The five entries are p, the comment, h1, .neuf and h2; copying from an absent selector adds no
  // h3.
  EXPECT_EQ(css.GetCount(), 5);
}

TEST_F(HtmlCss, FindOrAddClass) {
  THtmlCss css;
  css.AddText("#id {color:red}\r\n.a b {color:red}\r\n.rouge {Color: Red; margin:0}\r\n.style1 {x:y}");
  TStringList decls;
  std::string name = "?";
  // Both an empty list and a null list set the name to "".
  css.FindOrAddClass(&decls, false, name, "");
  EXPECT_EQ(name, "");
  css.FindOrAddClass(nullptr, false, name, "");
  EXPECT_EQ(name, "");

  decls.Add("COLOR=red");
  css.FindOrAddClass(&decls, false, name, "");
  EXPECT_EQ(name, "rouge");
  // Names match without regard to case and are rewritten in lower case in the list. Only .rouge is
  // found, not "#id" or ".a b".
  EXPECT_EQ(decls[0], "color=red");
  EXPECT_EQ(css.GetRuleDeclarationsRaw(".rouge"), "Color: Red; margin:0");  // the rule keeps its text

  // With the same count the margin line makes .rouge differ: a new class is
  // proposed and the author's answer taken, blanks made "_".
  const std::string& asked = author.Asked;
  author.Confirms = true;
  author.Answer = "ma classe";
  css.FindOrAddClass(&decls, true, name, "");
  // The proposal is style2 because style1 already exists.
  EXPECT_EQ(asked, "Style CSS|Classe CSS (espace interdit)|style2");
  EXPECT_EQ(name, "ma_classe");
  EXPECT_EQ(css.GetRuleDeclarationsRaw(".ma_classe"), "color:red");

  // Cancelled: the proposal stays; a wanted name is taken without asking.
  author.Confirms = false;
  decls.Clear();
  decls.Add("background-image=url(Fond.PNG)");
  css.FindOrAddClass(&decls, true, name, "");
  EXPECT_EQ(name, "style2");
  EXPECT_EQ(css.GetRuleDeclarationsRaw(".style2"), "background-image:url(Fond.PNG)");
  decls.Clear();
  decls.Add("z-index=3");
  // A wanted name has its blanks made "_".
  css.FindOrAddClass(&decls, false, name, "mon nom");
  EXPECT_EQ(name, "mon_nom");
}

// Undo with nothing stored does nothing. The two PushUndo calls and SetRuleText's snapshot are all
// equal, so one is stored. DeleteRule stores the renamed state before deleting, so the first Undo
// returns to the rename and the second to before.
TEST_F(HtmlCss, UndoRestoresTheSnapshot) {
  THtmlCss css;
  EXPECT_FALSE(css.CanUndo());
  css.Undo();
  css.MergeText("p {background:red; background:linear-gradient(red, blue)}\r\n/* c */\r\nh1 {x:y}");
  std::string before = css.GetText();
  css.PushUndo();
  css.PushUndo();
  css.SetRuleText(2, "h2");  // pushes a snapshot equal to the top: not stored twice
  EXPECT_TRUE(css.DeleteRule(0));
  // An index past the end returns false.
  EXPECT_FALSE(css.DeleteRule(7));
  EXPECT_EQ(css.GetText(), "/* c */\r\nh2 {x:y}");
  css.Undo();
  EXPECT_EQ(css.GetText(), "p {background:red; background:linear-gradient(red, blue)}\r\n/* c */\r\nh2 {x:y}");
  css.Undo();
  EXPECT_EQ(css.GetText(), before);
  EXPECT_FALSE(css.CanUndo());
  // The selector matches without regard to case.
  EXPECT_TRUE(css.DeleteRuleBySelector("H1"));
  EXPECT_FALSE(css.DeleteRuleBySelector("absent"));
  css.Undo();
  EXPECT_EQ(css.GetText(), before);
}

// A save lowers property names but keeps selectors, values and custom "--" names. Four equal
// margin sides become "margin:0", placed after the other declarations. Three sides stay apart, 1px
// 2px 1px 2px becomes "1px 2px", and four border colours become one shorthand. One "!important"
// side keeps all four apart. The missing "out" folder does not stop the save.
TEST_F(HtmlCss, SavingNormalisesNamesOnly) {
  TempDir dir;
  THtmlCss css;
  css.AddText(
      "BODY {Background: URL(Images/Logo.PNG); FONT-FAMILY: 'Trebuchet MS'; --Main-Color: #ABC}\r\n"
      "a:after {Content: \"Suite >\"}\r\n"
      ".m {Margin-Top:0; margin-right:0; margin-bottom:0; margin-left:0; color:red}\r\n"
      ".three {margin-top:1px; margin-right:2px; margin-bottom:3px}\r\n"
      ".two {padding-top:1px; padding-right:2px; padding-bottom:1px; padding-left:2px}\r\n"
      ".four {border-top-color:red; border-right-color:blue; border-bottom-color:red; border-left-color:green}\r\n"
      ".imp {margin-top:0 !important; margin-right:0; margin-bottom:0; margin-left:0}");
  css.SaveToFile(dir / "out/sheet.css", false);
  EXPECT_EQ(ReadBytes(dir / "out/sheet.css"),
            "BODY {background: URL(Images/Logo.PNG); font-family: 'Trebuchet MS'; --Main-Color: #ABC}\r\n"
            "a:after {content: \"Suite >\"}\r\n"
            ".m {color:red; margin:0}\r\n"
            ".three {margin-top:1px; margin-right:2px; margin-bottom:3px}\r\n"
            ".two {padding:1px 2px}\r\n"
            ".four {border-color:red blue red green}\r\n"
            ".imp {margin-top:0 !important; margin-right:0; margin-bottom:0; margin-left:0}\r\n");
  // The model keeps what the save changed.
  EXPECT_EQ(css.GetRuleDeclarationsRaw(".m"), "color:red; margin:0");
  // The image list is gathered from the url values during the save.
  EXPECT_EQ(css.Images().Text(), "Images/Logo.PNG\r\n");
}

// A themed save lists images with quotes and blanks stripped and resolves @fond@ to var.jpg. It
// leaves out the .css url, the data url and the unclosed url.
TEST_F(HtmlCss, SavedPicturesAndWriteErrors) {
  TempDir dir;
  THtmlCss css;
  css.SetVariablesText("fond=url(var.jpg)");
  css.AddText("a {b:url('a.gif')}\r\nc {d:url( \"B.PNG\" ) url(x.css) url(data:image/png;base64,AAAA)}\r\n"
              "e {f:@fond@}\r\ng {h:url(z.jpeg");
  css.SaveToFileThemed(dir / "s.css");
  EXPECT_EQ(css.Images().Text(), "a.gif\r\nB.PNG\r\nvar.jpg\r\n");
  // A file that cannot be written is ignored; the list still comes from the text.
  WriteBytes(dir / "file", "x");
  css.SaveToFile(dir / "file/s.css", false);
  // A plain save to a path under a file still rebuilds the list. The reference stays unresolved
  // there, so var.jpg drops out.
  EXPECT_EQ(css.Images().Text(), "a.gif\r\nB.PNG\r\n");
}
}  // namespace
