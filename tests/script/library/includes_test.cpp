// Files a topic includes besides scripts: program sources coloured (and their
// code delimiters broken apart), compiled forms read as text, plain files as
// read; includes by name alone; script text run for the author with its
// error line; the colouring question.
#include <gtest/gtest.h>

#include <string>

#include "library_test_support.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/script_pool.h"

namespace {

// Markup the colourer opens before each keyword; the keyword follows and ')>>' closes it.
const char kKeywordOpen[] = "<<FNT(KEYWORD.-,-,-,-:";

class Includes : public TLibraryTest {};

// Stands in for the include dialogs: colour answers the colouring question, asked counts the
// questions, and shown gathers each error message followed by '|'.
struct TFakeIncludeDialogs : TIncludeDialogs {
  bool colour = false;
  int asked = 0;
  std::string shown;
  // The comma expression counts the question before returning the preset answer.
  bool AskSourceColouring() override { return ++asked, colour; }
  void ShowScriptError(const std::string& message) override { shown += message + "|"; }
};

TEST_F(Includes, SourcesAreColouredAndPlainFilesStayAsRead) {
  WriteBytes(root + "u.pas", "begin a := b <<< c; end;\r\n");
  WriteBytes(root + "SCRIPT/m.java", "int x;\r\n");
  WriteBytes(root + "n.txt", "<<B(gras)>> <<< texte\r\n");
  // A compiled form, built with an explicit length because it holds zero bytes.
  WriteBytes(root + "f.dfm", std::string("TPF0\x02TA\x01" "A\x00\x00", 11));
  // Keywords are wrapped and other words left alone. The source's '<<<' is split into '< <<' so it
  // cannot open markup, while n.txt keeps the same text as read.
  const std::string pascal = std::string(kKeywordOpen) + "begin)>> a := b < << c; " + kKeywordOpen + "end)>>;\r\n";
  EXPECT_EQ(IncludeScriptOrSource(root + "u.pas", ""), pascal);
  EXPECT_EQ(IncludeScriptOrSource(root + "u.pas", "x=1"), pascal);  // parameters change nothing
  // A .java file is coloured even inside the SCRIPT folder, so the extension decides.
  EXPECT_EQ(IncludeScriptOrSource(root + "SCRIPT/m.java", ""), std::string(kKeywordOpen) + "int)>> x;\r\n");
  EXPECT_EQ(IncludeScriptOrSource(root + "n.txt", ""), "<<B(gras)>> <<< texte\r\n");
  const std::string form = std::string(kKeywordOpen) + "object)>> A: TA\r\n" + kKeywordOpen + "end)>>\r\n";
  // The compiled form is turned into its text form with CRLF line ends, then coloured.
  EXPECT_EQ(IncludeScriptOrSource(root + "f.dfm", ""), form);
  // Behind the resource header, in text form, or not a form at all.
  WriteBytes(root + "r.dfm", std::string("\xFF\x0A\x00" "A\x00\x30\x10\x0B\x00\x00\x00", 11) +
                                 std::string("TPF0\x02TA\x01" "A\x00\x00", 11));
  EXPECT_EQ(IncludeScriptOrSource(root + "r.dfm", ""), form);
  WriteBytes(root + "t.dfm", "object A: TA\nend\n");
  // A text form with LF ends gives the same coloured result.
  EXPECT_EQ(IncludeScriptOrSource(root + "t.dfm", ""), form);
  WriteBytes(root + "x.dfm", std::string("TPF0\x02TA\x01", 8));
  // A form cut short is not converted: its bytes come back as text with a final CRLF and no
  // colouring.
  EXPECT_EQ(IncludeScriptOrSource(root + "x.dfm", ""), "TPF0\x02TA\x01\r\n");
  EXPECT_EQ(IncludeScriptOrSource(root + "absent.pas", ""), "");

  EXPECT_EQ(IncludeByFile(root + "u.pas"), pascal);
  EXPECT_EQ(IncludeByFile(root + "n.txt"), "<<B(gras)>> <<< texte\r\n");
  EXPECT_EQ(IncludeByFile(root + "absent.txt"), "");
  // A relative name is not looked up under the project, so nothing is found.
  EXPECT_EQ(IncludeByFile("SCRIPT/m.java"), "");  // no search path
}

TEST_F(Includes, IncludeByFileRunsAScriptByItsNameAlone) {
  ResetCompileState();
  const std::string file =
      WriteScript(root + "SCRIPT/Seul.spr", "begin Write(GetParam('_name_', '?') + IntToStr(ParamCount)) end.");
  const std::uint64_t before = IncludedScriptRuns();
  // The script gets its lower-cased file name without extension as '_name_', its only parameter.
  EXPECT_EQ(IncludeByFile(file), "seul1");
  EXPECT_EQ(IncludeByFile(file), "seul1");
  EXPECT_EQ(IncludedScriptRuns() - before, 1u);  // the second one came from the cache
  WriteScript(root + "SCRIPT/faux.spr", "begin Write('x' end.");
  // A script that fails to compile yields the error marker rather than empty text.
  EXPECT_EQ(IncludeByFile(root + "SCRIPT/faux.spr"), kScriptErrorMarker);
  EXPECT_EQ(IncludeByFile(root + "SCRIPT/absent.spr"), "");
}

TEST_F(Includes, ColouringIsAskedForSourcesOnly) {
  TFakeIncludeDialogs dialogs;
  SetIncludeDialogs(&dialogs);
  WriteBytes(root + "c.cpp", "return 1;\r\n");
  WriteBytes(root + "t.txt", "return 1;\r\n");
  dialogs.colour = true;
  // Number literals get NUMBER markup beside the keyword markup.
  EXPECT_EQ(ColourSourceFile(root + "c.cpp"),
            std::string(kKeywordOpen) + "return)>> <<FNT(NUMBER.-,-,-,-:1)>>;\r\n");
  dialogs.colour = false;
  EXPECT_EQ(ColourSourceFile(root + "c.cpp"), "return 1;\r\n");
  EXPECT_EQ(dialogs.asked, 2);
  // A .txt file and a missing file are not asked about, so the count stays at 2.
  EXPECT_EQ(ColourSourceFile(root + "t.txt"), "return 1;\r\n");
  EXPECT_EQ(ColourSourceFile(root + "absent.cpp"), "");
  EXPECT_EQ(dialogs.asked, 2);
  SetIncludeDialogs(nullptr);
  EXPECT_EQ(ColourSourceFile(root + "c.cpp"), "return 1;\r\n");  // no one to ask: plain
}

TEST_F(Includes, ScriptTextWithItsErrorLine) {
  TFakeIncludeDialogs dialogs;
  SetIncludeDialogs(&dialogs);
  std::string output;
  int line = -1;
  // The item without '=' is numbered '0' and keeps its leading space, while b=2 is read by name.
  EXPECT_TRUE(RunScriptTextWithErrorLine("begin Write(GetParam('0', '') + GetParam('b', '')) end.", " a,b=2", output,
                                         line));
  EXPECT_EQ(output, " a2");
  // 0 reports that no line failed.
  EXPECT_EQ(line, 0);
  EXPECT_EQ(dialogs.shown, "");
  EXPECT_FALSE(RunScriptTextWithErrorLine("begin\r\n  Write('a');\r\n  Write('b' + );\r\nend.", "", output, line));
  // Error lines count from 1, and the broken Write is on the third line.
  EXPECT_EQ(line, 3);
  // The failure was also shown through the installed dialogs.
  EXPECT_NE(dialogs.shown, "");
  SetIncludeDialogs(nullptr);
}

}  // namespace
