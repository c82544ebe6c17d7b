// The toolbox's CSS routines over a recording stand-in of the project and the
// output sheets: colour texts, class names of the project's sheets, editing a
// rule, themes and font codes written as CSS.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "common/test_support.h"
#include "platform/vcl/sysutils.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"
#include "services/toolbox/css_routines.h"

namespace {

// Implements every TCssToolboxLinks callback by answering from its public fields and appending
// what it receives to string vectors, so each test can set up the project's sheets and dialogs and
// then compare the exact calls the CSS routines made.
class TRecordingLinks : public TCssToolboxLinks {
 public:
  // Only "#FF0000" is understood; any other text of 4 or 7 characters throws EConvertError, which
  // is how "#GGG" becomes a colour error, and every other length gives 0.
  TColor ReadHashColor(const std::string& text) override {
    if (text == "#FF0000") return RGB(255, 0, 0);
    if (text.size() == 4 || text.size() == 7) throw EConvertError("bad");
    return 0;
  }
  // One entry per reported text, so a test can check that a bad colour is reported exactly once.
  void ReportColorError(const std::string& text) override { errors.push_back(text); }
  std::string ProjectFolder() override { return folder; }
  // Assign replaces whatever paths already held with the test's sheet list.
  void ProjectSheetPaths(TStringList& paths) override { paths.Assign(sheets); }
  std::string CurrentTopic() override { return current; }
  // An unknown title gives empty CSS, the same as a topic with no screen style.
  std::string TopicScreenCss(const std::string& title) override {
    auto it = topicCss.find(title);
    return it == topicCss.end() ? std::string() : it->second;
  }
  // Rules are keyed by path, "|" and selector; a sheet with no entry answers empty declarations
  // for that selector.
  std::string SheetRuleDeclarations(const std::string& path, const std::string& selector) override {
    auto it = rules.find(path + "|" + selector);
    return it == rules.end() ? std::string() : it->second;
  }
  // The selector and the declarations offered are logged first, so a cancelled dialog still shows
  // what it was shown; a null answer cancels, otherwise the answer replaces the declarations.
  bool AskRuleDeclarations(const std::string& selector, std::string& declarations) override {
    asked.push_back(selector + ":" + declarations);
    if (!answer) return false;
    declarations = *answer;
    return true;
  }
  // Only the prefix and the name are kept; the saved text is not checked.
  void SaveHistoryVersion(const std::string& prefix, const std::string& name, const std::string& text) override {
    history.push_back(prefix + name);
  }
  void ReplaceSheetRule(const std::string& path, const std::string& selector, const std::string& decls) override {
    replaced.push_back(path + "|" + selector + "|" + decls);
  }
  // The theme and font routines share calls, and each entry starts with its own word, so one
  // vector can check their order.
  void MergeThemeCss(const std::string& sheet, const std::string& css) override { calls.push_back("css " + sheet + " " + css); }
  void InstallThemePicture(const std::string& path) override { calls.push_back("picture " + path); }
  void MergeThemeVariables(const std::string& lines) override { calls.push_back("vars " + lines); }
  // Only the class "titre" has font fields; any other class list gives none.
  std::string ClassesToFontParams(const std::string& classes) override { return classes == "titre" ? "Arial,12,-,G" : ""; }
  void SetOutputCssValue(const std::string& sheet, const std::string& selector, const std::string& property,
                         const std::string& value) override {
    calls.push_back(sheet + " " + selector + " " + property + "=" + value);
  }
  void NoteUsedColor(const std::string& decimal) override { calls.push_back("used " + decimal); }
  // A null font cancels the choice; otherwise the pointed-to choice is copied out.
  bool AskFastFont(TFastFontChoice& choice) override {
    if (!font) return false;
    choice = *font;
    return true;
  }
  // The declaration lines are kept as one text, and the new class is always named "style1".
  std::string AddCssClass(const TStringList& declarations) override {
    added = declarations.Text();
    return "style1";
  }

  std::vector<std::string> errors, asked, history, replaced, calls;
  std::string folder, current, added;
  TStringList sheets;
  std::map<std::string, std::string> topicCss, rules;
  // Tests point these at locals that outlive the routine's call; null means the dialog is
  // cancelled.
  const std::string* answer = nullptr;
  const TFastFontChoice* font = nullptr;
};

// links is declared before installed, so it is built before installed takes its address and
// destroyed only after installed is.
class CssRoutines : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary folder as its project folder.
  void SetUp() override { links.folder = dir.Path(); }
  TempDir dir;
  TRecordingLinks links;
  TInstalled<TCssToolboxLinks> installed{CssToolboxLinks, SetCssToolboxLinks, &links};
};

TEST_F(CssRoutines, ColourTextsInTheirOrder) {
  struct Case {
    const char* text;
    TColor colour;
  };
  // "$" texts are in TColor order with red in the low byte, so "$0000FF" reads as red while
  // "#FF0000" is read through ReadHashColor.
  const Case cases[] = {
      {"#FF0000", RGB(255, 0, 0)},  {"$0000FF", RGB(255, 0, 0)}, {"", clNone},
      {"none", clNone},             {"transparent", clNone},     {"rgba transparent", clNone},
      // CSS names come before the class library's, whatever their case.
      {"red", RGB(255, 0, 0)},      {"Navy", RGB(0, 0, 128)},    {"rebeccapurple", RGB(102, 51, 153)},
      {"clRed", clRed},             {"clBtnFace", clBtnFace},    {"255", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(CssColorToColor(c.text), c.colour) << c.text;
  // None of the accepted forms, the empty text included, reports an error.
  EXPECT_TRUE(links.errors.empty());
}

TEST_F(CssRoutines, BadColourTextsGiveBlackAndOneErrorEach) {
  for (const char* bad : {"#GGG", "$XYZ", "rouge", "clNothing"}) {
    // Cleared on each pass so the count belongs to one text only.
    links.errors.clear();
    // Each bad text fails by a different path (a hash code that throws, a "$" code that is not
    // hex, an unknown CSS name, an unknown "cl" name), yet all give 0 and one "Color Error : "
    // message.
    EXPECT_EQ(CssColorToColor(bad), 0) << bad;
    ASSERT_EQ(links.errors.size(), 1u) << bad;
    EXPECT_EQ(links.errors[0], std::string("Color Error : ") + bad);
  }
}

TEST_F(CssRoutines, HexColourCodesAndNamedColours) {
  // Only "$" followed by exactly six hex digits counts; five digits or a "G" do not.
  EXPECT_TRUE(IsHexColorCode("$00FF00"));
  EXPECT_FALSE(IsHexColorCode("#00FF00"));
  EXPECT_FALSE(IsHexColorCode("$00FF0"));
  EXPECT_FALSE(IsHexColorCode("$00FG00"));
  TColor c = 1;
  // Lookup ignores case but knows CSS names only, not the class library's "cl" names.
  EXPECT_FALSE(CssNamedColor("clRed", c));
  EXPECT_TRUE(CssNamedColor("WHITE", c));
  EXPECT_EQ(c, RGB(255, 255, 255));
  EXPECT_TRUE(CssNamedColor("aliceblue", c));
  EXPECT_TRUE(CssNamedColor("yellowgreen", c));  // the first and last names of the table
}

TEST_F(CssRoutines, MediaTypesEachOnceInOrder) {
  TStringList list;
  list.Add("old");
  FillCssMediaTypes(&list);
  // The list is emptied first ("old" is gone), and each of the ten types appears once.
  EXPECT_EQ(list.CommaText(), "all,screen,print,aural,braille,embossed,handheld,projection,tty,tv");
}

TEST_F(CssRoutines, ClassNamesOfTheSheetsAndOfTheTopicsBorrowedStyle) {
  WriteBytes(dir / "a.css",
             "p.note, div.box:hover {color:red}\r\n"
             "/* .commented {} */\r\n"
             "#main .inner, .x#y {}\r\n"
             ".note {}\r\n"
             "@media print {\r\n"
             "  .print-only { display:none }\r\n"
             "}\r\n");
  // b.css is written under "script/", the only place the bare name "b.css" can be found.
  WriteBytes(dir / "script/b.css", ".Zeta {}\r\n.alpha {}\r\n");
  links.sheets.Add(dir / "a.css");
  links.sheets.Add("b.css");  // not in the project folder: found in its "script/" folder
  // This sheet exists nowhere and adds no names.
  links.sheets.Add("missing.css");
  links.current = "Accueil";
  // The current topic's screen CSS points to the topic "Modèle", whose own CSS adds "modele".
  links.topicCss["Accueil"] = "@topic:Modèle";
  links.topicCss["Modèle"] = ".modele {color:blue}";
  TStringList names;
  // The list is cleared before filling, so "old" does not survive.
  names.Add("old");
  // The result is sorted without regard to case ("Zeta" after "print-only"), excludes the
  // commented rule and includes the one inside @media.
  GetCssClassNames(&names);
  // "p.note," and ".inner," keep their comma; "#main" and ".x#y" give nothing.
  EXPECT_EQ(names.Text(), "alpha\r\nbox\r\ninner,\r\nmodele\r\nnote\r\nnote,\r\nprint-only\r\nZeta\r\n");
}

TEST_F(CssRoutines, UrlPictureSize) {
  int w = -1, h = -1;
  EXPECT_FALSE(GetCssUrlImageSize("none", w, h));
  // A closing bracket before "URL(" does not count as a url.
  EXPECT_FALSE(GetCssUrlImageSize(") URL(a.png", w, h));
  EXPECT_TRUE(GetCssUrlImageSize("URL('a.png') no-repeat", w, h));
  EXPECT_EQ(w, 0);  // the default links find no picture
  EXPECT_EQ(h, 0);
}

TEST_F(CssRoutines, EditingARuleEditsTheSheetThatDefinesIt) {
  links.sheets.Add(dir / "a.css");
  links.sheets.Add(dir / "b.css");
  WriteBytes(dir / "a.css", ".x {}\r\n");
  WriteBytes(dir / "b.css", ".note {color:red}\r\n");
  links.rules[dir / "b.css" + "|.note"] = "color:red";
  // answer is still null, so the dialog is cancelled and nothing is written.
  EXPECT_FALSE(EditCssRule(".note"));  // cancelled
  EXPECT_TRUE(links.replaced.empty());
  const std::string same = "color:red";
  links.answer = &same;
  // The same declarations as before give false, with no rule replaced.
  EXPECT_FALSE(EditCssRule(".note"));  // unchanged
  const std::string empty;
  links.answer = &empty;
  EXPECT_FALSE(EditCssRule(".note"));  // emptied: nothing written
  // None of the three refused edits saved a history version.
  EXPECT_TRUE(links.history.empty());
  const std::string changed = "color:blue";
  links.answer = &changed;
  EXPECT_TRUE(EditCssRule(".note"));
  // The dialog was offered the declarations of b.css, the sheet that defines ".note".
  EXPECT_EQ(links.asked.back(), ".note:color:red");
  ASSERT_EQ(links.replaced.size(), 1u);
  EXPECT_EQ(links.replaced[0], dir / "b.css" + "|.note|color:blue");
  // One history version is saved, named with the "historique\css\" prefix and the edited sheet's
  // path.
  EXPECT_EQ(links.history, std::vector<std::string>{"historique\\css\\" + dir / "b.css"});
  // A selector that no sheet defines is added to the first sheet.
  EXPECT_TRUE(EditCssRule(".neuf"));
  EXPECT_EQ(links.replaced.back(), dir / "a.css" + "|.neuf|color:blue");
  links.sheets.Clear();
  // With no sheets there is nowhere to write, and the edit gives false.
  EXPECT_FALSE(EditCssRule(".note"));
}

TEST_F(CssRoutines, ThemeWithoutItsSheetChangesNothing) {
  // The work folder is global; it is restored at the end of the test after pointing at the
  // temporary folder.
  const std::string saved = WorkFolder();
  SetWorkFolder(dir.Path());
  // A theme folder with a picture but no css.css is refused, as is a theme folder that does not
  // exist, and neither writes anything.
  WriteBytes(dir / "SYSTEM.VRN/CSS/Vide/logo.png", "x");
  EXPECT_FALSE(InstallCssTheme("screen", "Vide"));
  EXPECT_FALSE(InstallCssTheme("screen", "Absent"));
  EXPECT_TRUE(links.calls.empty());

  WriteBytes(dir / "SYSTEM.VRN/CSS/Bleu/css.css", ".t {color:blue}");
  WriteBytes(dir / "SYSTEM.VRN/CSS/Bleu/fond.gif", "g");
  WriteBytes(dir / "SYSTEM.VRN/CSS/Bleu/photo.jpeg", "j");
  WriteBytes(dir / "SYSTEM.VRN/CSS/Bleu/notes.txt", "t");
  WriteBytes(dir / "SYSTEM.VRN/CSS/Bleu/variables.css.var", "fond=#00F");
  EXPECT_TRUE(InstallCssTheme("screen", "Bleu"));
  SetWorkFolder(saved);
  const std::string theme = dir / "SYSTEM.VRN/CSS/Bleu/";
  // The CSS is merged first with a CRLF added, then the gif and jpeg pictures are installed (the
  // .txt file is ignored), and the variables come last.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"css screen .t {color:blue}\r\n", "picture " + theme + "fond.gif",
                                                   "picture " + theme + "photo.jpeg", "vars fond=#00F\r\n"}));
}

TEST_F(CssRoutines, FontCodesAsCss) {
  // A size above 255 carries a raise offset that is not written.
  EXPECT_EQ(FontSpecToCss("screen", "h1", "Verdana,266,10,G:texte"), "");
  // Size 266 is written as 10pt, that is 266 − 256; "used" logs the colour's decimal TColor value
  // before its CSS form, and 255 is red in TColor order.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"screen h1 Font-Size=10pt", "screen h1 Font-Family=Verdana",
                                                   "used 255", "screen h1 Color=#FF0000"}));
  links.calls.clear();
  EXPECT_EQ(FontSpecToCss("screen", "p", "-,-,$FF0000,-"), "");
  // "-" fields write nothing; "$FF0000" is TColor 16711680 with blue in the high byte, so its CSS
  // colour is #0000FF.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"used 16711680", "screen p Color=#0000FF"}));
  links.calls.clear();
  // A face that still names a class once the class list is read gives the
  // class and writes nothing.
  EXPECT_EQ(FontSpecToCss("screen", "p", "x.note.Arial,10,-,-"), "note");
  EXPECT_TRUE(links.calls.empty());
  // Classes before the first "." give their font fields.
  EXPECT_EQ(FontSpecToCss("screen", "p", "titre.x,8"), "");
  // The class "titre" gives "Arial,12", whose size replaces the 8 in the code; the class's "-"
  // colour writes nothing.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"screen p Font-Size=12pt", "screen p Font-Family=Arial"}));
}

TEST_F(CssRoutines, QuickFontChoiceBecomesAProjectClass) {
  EXPECT_EQ(ChooseFontAsCss(), "");  // cancelled
  // A cancelled choice adds no class.
  EXPECT_EQ(links.added, "");
  TFastFontChoice font;
  font.FontName = "Georgia";
  // A font size of "défaut" writes no font-size line.
  font.FontSize = "défaut"_a;
  font.Bold = true;
  font.Underline = font.StrikeOut = true;
  font.PenColor = RGB(255, 0, 0);
  links.font = &font;
  EXPECT_EQ(ChooseFontAsCss(), "style1");
  EXPECT_EQ(links.added,
            "Font-family=Georgia\r\nFont-weight=bold\r\ntext-decoration=underline line-through\r\ncolor=#F00\r\n");
}

}  // namespace
