/*
 * These tests check how CSS variable references in the form "@name@" are replaced with project
 * values. A variable's value can be a plain value, a computed length, a derived colour or a region
 * colour, and the active theme can override, add or remove variables. The fixture's map stands in
 * for the project's variables, including THEME_ACTIF and THEME_<name>, and its read counter shows
 * whether the project was asked at all. The tests also cover the effective variable list,
 * resolving a value to a colour, and naming, saving and loading ".css.var" files.
 */
#include "styles/model/css_variables.h"

#include <gtest/gtest.h>

#include "common/test_support.h"
#include "services/text/string_routines.h"
#include "styles/model/css_test_support.h"

namespace {
using CssVariables = CssProjectTest;

// Each case holds newline-separated variables, an optional theme, and an input text with the
// output expected from it.
struct SubstitutionCase {
  const char* variables;  // lines joined with "\n"
  const char* theme;      // the active theme's overrides; nullptr: no theme active
  const char* text;
  const char* expected;
};

TEST_F(CssVariables, SubstitutionTable) {
  const SubstitutionCase cases[] = {
      // Colours come out in capital hash form, shortened when every pair repeats.
      {"couleur=#ff0000", nullptr, "p {color:@couleur@}", "p {color:#F00}"},
      {"couleur=#123456", nullptr, "p {color:@couleur@}", "p {color:#123456}"},
      {"couleur=#abc", nullptr, "@couleur@", "#ABC"},
      {"fond=ButtonFace", nullptr, "@fond@", "#F0F0F0"},
      // Anything else goes in as written.
      {"pile=Verdana, Arial, sans-serif", nullptr, "font-family:@pile@", "font-family:Verdana, Arial, sans-serif"},
      {"deco=underline overline", nullptr, "@deco@;@deco@", "underline overline;underline overline"},
      // Names match without regard to case, references to unknown names stay.
      {"couleur=#ff0000", nullptr, "@COULEUR@ @Couleur@ @autre@", "#F00 #F00 @autre@"},
      {"a=1", nullptr, "mail@a@b.fr", "mail1b.fr"},
      {"a=1", nullptr, "@@a@", "@1"},
      {"a=1", nullptr, "no reference", "no reference"},
      // Computed lengths.
      {"taille=12px\nt1=:taille+50%\nt2=:2*taille\nt3=:taille-2\nt4=:taille/8\nt5=:taille*1.5", nullptr,
       "@t1@ @t2@ @t3@ @t4@ @t5@", "18px 24px 10px 1.50px 18px"},
      {"taille=1.2em\nt=:taille*2", nullptr, "@t@", "2.40em"},
      {"marge=10%\nt=:marge+5", nullptr, "@t@", "15%"},
      {"marge=2mn\nt=:marge*2", nullptr, "@t@", "4mn"},
      // The "-" kind is searched before "*": "2*3" is no number, so nothing.
      {"taille=12px\nt=:taille-2*3", nullptr, "[@t@]", "[]"},
      {"taille=12px\nt=:taille/0", nullptr, "@t@", "12px"},
      {"taille=12px\nt=:taille*", nullptr, "[@t@]", "[]"},
      {"taille=12px\nt=:absent*2", nullptr, "[@t@]", "[]"},
      {"taille=12\nt=:taille*2", nullptr, "[@t@]", "[]"},
      {"taille=auto\nt=:taille*2", nullptr, "[@t@]", "[]"},
      // Derived colours.
      {"base=#404040\nclair=:base>2,0\nsombre=:base>5,0", nullptr, "@clair@ @sombre@", "#808080 #000"},
      {"base=#404040\nd=:base>1,10", nullptr, "@d@", "#747474"},
      {"base=#404040\nd=:base>2,", nullptr, "[@d@]", "[]"},
      {"base=#404040\nd=:base>,3", nullptr, "[@d@]", "[]"},
      {"d=:absent>1,0", nullptr, "@d@", "#202020"},
      {"base=#404040\nd=:base>9,0", nullptr, "@d@", "#000"},
      // Themes override, add and remove variables.
      {"couleur=#ff0000", "couleur=#0000FF", "@couleur@", "#00F"},
      {"couleur=#ff0000", "autre=#00ff00", "@couleur@ @autre@", "#F00 #0F0"},
      {"couleur=#ff0000", "couleur=", "@couleur@", "@couleur@"},
      {"base=#404040\nd=:base>2,0", "base=#000000", "@d@", "#404040"},
      // A value naming a later variable is expanded, an earlier one stays.
      {"a=@b@ solid\nb=#ff0000", nullptr, "border:@a@", "border:#F00 solid"},
      {"b=#ff0000\na=@b@ solid", nullptr, "border:@a@", "border:@b@ solid"},
      {"a=x@b@y\nb=[@c@]\nc=z", nullptr, "@a@", "x[z]y"},
  };
  // Clearing vars first stops one case's theme from leaking into the next, and the theme named
  // "sombre" is registered only when the case has one.
  for (const SubstitutionCase& c : cases) {
    vars.clear();
    if (c.theme) {
      vars["THEME_ACTIF"] = "sombre";
      vars["THEME_sombre"] = c.theme;
    }
    // The variables are stored as CRLF-separated lines, so each "\n" in the table is converted
    // before the call.
    std::string variables = ReplaceAll(c.variables, "\n", "\r\n");
    EXPECT_EQ(SubstituteCssVariables(c.text, variables), c.expected) << c.variables << " | " << c.text;
  }
}

// The active theme and its variables are looked up anew on each call: switching to "bleu", editing
// it, then clearing THEME_ACTIF gives #F00, #00F, #0F0 and then #F00 again.
TEST_F(CssVariables, ThemeIsReadAtEachSubstitution) {
  std::string variables = "couleur=#ff0000";
  vars["THEME_bleu"] = "couleur=#0000ff";
  EXPECT_EQ(SubstituteCssVariables("@couleur@", variables), "#F00");
  vars["THEME_ACTIF"] = "bleu";
  EXPECT_EQ(SubstituteCssVariables("@couleur@", variables), "#00F");
  vars["THEME_bleu"] = "couleur=#00ff00";
  EXPECT_EQ(SubstituteCssVariables("@couleur@", variables), "#0F0");
  vars["THEME_ACTIF"] = "";
  EXPECT_EQ(SubstituteCssVariables("@couleur@", variables), "#F00");
}

// This text has no "@" reference, so the project is never asked for a theme or a variable.
TEST_F(CssVariables, TextWithoutReferenceDoesNotReadTheProject) {
  reads = 0;
  EXPECT_EQ(SubstituteCssVariables("p {color:red}", "couleur=#ff0000"), "p {color:red}");
  EXPECT_EQ(reads, 0);
}

TEST_F(CssVariables, ManyVariablesOverALongTextInOnePass) {
  std::string variables, text, expected;
  for (int i = 0; i < 300; ++i) variables += "v" + std::to_string(i) + "=" + std::to_string(i) + "px\r\n";
  for (int i = 0; i < 20000; ++i) {
    text += ".c" + std::to_string(i) + " {width:@v" + std::to_string(i % 300) + "@}\r\n";
    expected += ".c" + std::to_string(i) + " {width:" + std::to_string(i % 300) + "px}\r\n";
  }
  EXPECT_EQ(SubstituteCssVariables(text, variables), expected);
}

// An expression needs its leading ':' and an operator, and the name matches in any case; a bare
// name, a missing ':' or a non-number operand gives "". A derived colour missing the ",n" part
// gives "", while non-numeric parts give "#000".
TEST_F(CssVariables, ComputedAndDerivedOverAList) {
  TStringList list;
  list.Add("taille=12px");
  list.Add("base=#404040");
  EXPECT_EQ(ComputeCssVariable(list, ":taille+50%"), "18px");
  EXPECT_EQ(ComputeCssVariable(list, ":TAILLE*2"), "24px");
  EXPECT_EQ(ComputeCssVariable(list, "taille*2"), "");
  EXPECT_EQ(ComputeCssVariable(list, ":taille"), "");
  EXPECT_EQ(ComputeCssVariable(list, ":taille*x"), "");
  EXPECT_EQ(DeriveCssColor(list, ":base>2,0"), "#808080");
  EXPECT_EQ(DeriveCssColor(list, ":base>2"), "");
  EXPECT_EQ(DeriveCssColor(list, ":base>x,y"), "#000");
}

// The theme replaces b, its empty c removes c, and its new d is appended; every line of the
// resulting text ends with CRLF.
TEST_F(CssVariables, EffectiveListAndColourResolution) {
  vars["THEME_ACTIF"] = "t";
  vars["THEME_t"] = "b=#00ff00\r\nc=\r\nd=4";
  TStringList list;
  BuildEffectiveCssVariables("a=1\r\nb=2\r\nc=3", list);
  EXPECT_EQ(list.Text(), "a=1\r\nb=#00ff00\r\nd=4\r\n");

  // A colour resolves from short hash form, from a system colour name, through variables and the
  // theme, or from a derived colour; a length, an unknown name or a lone "@" gives clBlack.
  EXPECT_EQ(ResolveCssColor("", "#00F"), RGB(0, 0, 255));
  EXPECT_EQ(ResolveCssColor("", "Window"), clWindow);
  EXPECT_EQ(ResolveCssColor("x=#ff0000", "@x@"), RGB(255, 0, 0));
  EXPECT_EQ(ResolveCssColor("x=#ff0000", "@b@"), RGB(0, 255, 0));  // from the theme
  EXPECT_EQ(ResolveCssColor("x=#404040\r\ny=:x>2,0", "@y@"), RGB(128, 128, 128));
  EXPECT_EQ(ResolveCssColor("x=12px\r\ny=:x*2", "@y@"), clBlack);
  EXPECT_EQ(ResolveCssColor("x=#ff0000", "@absent@"), clBlack);
  EXPECT_EQ(ResolveCssColor("", "@"), clBlack);
}

// vrScroll is read from the region colours at each substitution: 11,22,33 shortens to "#123", and
// changing the colour changes the output.
TEST_F(CssVariables, RegionColoursComeFromTheProject) {
  regions.Scroll = RGB(0x11, 0x22, 0x33);
  EXPECT_EQ(SubstituteCssVariables("@f@", "f=vrScroll"), "#123");
  regions.Scroll = RGB(0x44, 0x55, 0x66);
  EXPECT_EQ(SubstituteCssVariables("@f@", "f=vrScroll"), "#456");
}

// A name without ".css.var" (in any case) gets it: ".txt" is replaced, and ".css" and
// extensionless names get it appended; the dot in the folder "a.b" is not taken as an extension.
TEST_F(CssVariables, VariableFilesGetTheirExtension) {
  TempDir dir;
  const char* names[][2] = {{"vars.txt", "vars.css.var"}, {"vars", "vars.css.var"}, {"theme.css.var", "theme.css.var"},
                            {"Theme.CSS.VAR", "Theme.CSS.VAR"}, {"a.b/c.css", "a.b/c.css.var"}};
  for (const auto& n : names) EXPECT_EQ(CssVarFilePath(dir / n[0]), dir / n[1]) << n[0];
  // Saving changes the extension, writes into a subfolder that did not exist yet, returns the path
  // used and ends the last line with CRLF; loading a missing file gives "".
  std::string written = SaveCssVarFile(dir / "sub/theme.txt", "a=1\r\nb=#fff");
  EXPECT_EQ(written, dir / "sub/theme.css.var");
  EXPECT_EQ(ReadBytes(written), "a=1\r\nb=#fff\r\n");
  EXPECT_EQ(LoadCssVarFile(written), "a=1\r\nb=#fff\r\n");
  EXPECT_EQ(LoadCssVarFile(dir / "absent.css.var"), "");
}
}  // namespace
