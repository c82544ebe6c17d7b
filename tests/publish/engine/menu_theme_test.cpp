// A menu's theme written from the shipped templates: every placeholder filled
// from the menu file, the sheet read by an independent CSS parser, the script
// checked by node; themes that are not plain names write nothing.
#include "publish/engine/menu_theme.h"

#include <gtest/gtest.h>

#include "common/checkers.h"
#include "common/test_support.h"
#include "project/containers/xml_data.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "tests/platform/external_check.h"

namespace {

// Each test gets its own work folder. The shipped css and js menu templates are copied into its
// SYSTEM.VRN, and the menu's look attributes are filled so that every placeholder has a value that
// can be found in the output.
class MenuTheme : public ::testing::Test {
 protected:
  void SetUp() override {
    // The work folder in force is kept first, so TearDown can put it back and later tests do not
    // write into a deleted temporary folder.
    saved_ = WorkFolder();
    SetWorkFolder(dir / "work/");
    for (const char* ext : {".css", ".js"}) {
      const std::string name = std::string("SYSTEM.VRN/template_menu_office") + ext;
      // The copies keep the same relative name under work/, so the templates read are these copies
      // and not the source tree's.
      WriteBytes(dir / ("work/" + name), ReadBytes(std::string(VARNEL_SOURCE_DATA_DIR) + name));
    }
    menu.SetName("menu");
    // The three border colours differ only in their last digit. This lets the checks below tell
    // which key reached which rule: "border: 2px solid #BFB084" shows the split colour, joined to
    // border-width and its unit.
    const std::pair<const char*, const char*> look[] = {
        {"orient", "hbr"},          {"fonte-name", "Tahoma, Verdana"}, {"fonte-size", "10"},
        {"fonte-size-unit", "pt"},  {"color", "#FFF"},                 {"color-actif", "#8080FF"},
        {"color-border", "#BFB082"}, {"color-border-hover", "#BFB083"}, {"color-border-split", "#BFB084"},
        {"fonte-color", "#000"},    {"border-width", "2"},             {"border-width-unit", "px"},
    };
    for (const auto& [name, value] : look) menu.SetAttribute(name, value);
  }
  void TearDown() override { SetWorkFolder(saved_); }

  TempDir dir;
  TxdataDocument menu;
  std::string saved_;
};

// Output files and names join the menu name and the theme: "plan" plus "office" gives
// planoffice.css and planoffice.js, the class .planofficeMenu and the script variable
// cmplanoffice.
TEST_F(MenuTheme, EveryPlaceholderFilledAndTheFilesRead) {
  WriteMenuTheme(menu, "office", "plan", dir / "out/");
  const std::string css = ReadBytes(dir / "out/planoffice.css");
  const std::string js = ReadBytes(dir / "out/planoffice.js");
  ASSERT_FALSE(css.empty());
  ASSERT_FALSE(js.empty());
  // No '$' may remain in either file, so every placeholder in the templates was replaced.
  EXPECT_EQ(css.find('$'), std::string::npos) << css;
  EXPECT_EQ(js.find('$'), std::string::npos) << js;
  for (const char* piece : {".planofficeMenu {", "font-family: Tahoma, Verdana;", "font-size: 10pt;", "color: #000;",
                            "background-color: #FFF;", "border: 2px solid #BFB084;", "border-color: #BFB083;",
                            "background-color: #8080FF;"})
    EXPECT_NE(css.find(piece), std::string::npos) << piece;
  EXPECT_NE(js.find("var cmplanoffice = {"), std::string::npos);
  EXPECT_NE(js.find("prefix: 'planoffice'"), std::string::npos);

  if (RunCapture("command -v node").exitCode == 0) {
    const TCommandResult r = RunCapture("node --check " + ShellQuote(dir / "out/planoffice.js"));
    EXPECT_EQ(r.exitCode, 0) << r.output;
  } else {
    NoteCheckerMissing("node (Debian nodejs): the menu script is not checked");
  }
  // A Python script reads the sheet as latin-1 with tinycss2. It counts the top-level rules plus
  // the parse errors, both at rule level and inside each rule's declarations, and prints both
  // counts.
  static const char* const kCssErrors =
      "import sys, tinycss2\n"
      "text = open(sys.argv[1], encoding='latin-1').read()\n"
      "rules = tinycss2.parse_stylesheet(text, skip_comments=True, skip_whitespace=True)\n"
      "bad = [r for r in rules if r.type == 'error']\n"
      "for r in rules:\n"
      "    if r.type == 'qualified-rule':\n"
      "        bad += [d for d in tinycss2.parse_declaration_list(r.content) if d.type == 'error']\n"
      "print(len(rules), len(bad))\n";
  // The sheet is expected to hold seven rules and no errors. Without tinycss2 the cross-check is
  // only noted, not failed.
  if (RunCapture("/usr/bin/python3 -c 'import tinycss2'").exitCode == 0) {
    const TCommandResult r =
        RunCapture("/usr/bin/python3 -c " + ShellQuote(kCssErrors) + " " + ShellQuote(dir / "out/planoffice.css"));
    EXPECT_EQ(r.output, "7 0\n");
  } else {
    NoteCheckerMissing("tinycss2 (Debian python3-tinycss2): the menu sheet is not cross-checked");
  }
}

// Each attribute overwrites one value set in SetUp. All other keys keep the fixture's values.
TEST_F(MenuTheme, ValuesThatWouldBreakTheSheet) {
  // A size keyword stands alone; what could close a rule is dropped; an
  // empty value takes the designer's default.
  menu.SetAttribute("fonte-size", "0");
  // With a unit that is a size keyword, the size "0" is dropped and the keyword stands alone:
  // "font-size: medium;".
  menu.SetAttribute("fonte-size-unit", "medium");
  // The braces are removed and nothing else: the expected text is "Arial bodydisplay:none", so the
  // font name cannot close the rule and open one of its own.
  menu.SetAttribute("fonte-name", "Arial} body{display:none");
  menu.SetAttribute("color", "");
  // An empty unit falls back to px: the border still reads "2px solid".
  menu.SetAttribute("border-width-unit", "");
  // The output folder is given without a trailing slash here, yet the files land inside it as
  // out/moffice.css.
  WriteMenuTheme(menu, "office", "m", dir / "out");
  const std::string css = ReadBytes(dir / "out/moffice.css");
  EXPECT_NE(css.find("font-size: medium;"), std::string::npos);
  EXPECT_NE(css.find("font-family: Arial bodydisplay:none;"), std::string::npos);
  EXPECT_NE(css.find("background-color: #FFF;"), std::string::npos);
  EXPECT_NE(css.find("border: 2px solid"), std::string::npos);

  // No template, or a theme or name that would leave its folder: nothing.
  for (const auto& [theme, name] : {std::pair<const char*, const char*>{"classic", "m"}, {"../office", "m"},
                                    {"office", "../m"}, {"", "m"}, {"office", ""}})
    WriteMenuTheme(menu, theme, name, dir / "none");
  // Of the five calls, "classic" has no template in the work folder, two climb out with "../", and
  // two have an empty theme or name. None of them creates even the output folder.
  EXPECT_FALSE(FolderExists(dir / "none"));
}

}  // namespace
