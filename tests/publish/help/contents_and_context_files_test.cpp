/*
 * Builds the WinHelp contents (.CNT) text and the context-number files (Pascal unit, Basic module,
 * C header, HPJ map) from a FakeHelpProject. The results are compared byte for byte with CRLF line
 * ends. The functions read the outline, topic names, numbers and styles through the project
 * interface. The writing functions put their files next to the given project or RTF path, or under
 * the project folder's HTMLHELP folder. One test also compiles the generated files with gcc and,
 * when it is installed, fpc.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/checkers.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "services/files/paths.h"
#include "publish/help/contents_file.h"
#include "publish/help/context_number_files.h"
#include "tests/publish/help/fake_help_project.h"

namespace {

// Topic properties for an entry: style, whether it is listed in the contents, and its window
// number, where 0 means none is set.
THelpTopicInfo Style(int style, bool inContents = true, int window = 0) {
  THelpTopicInfo info;
  info.Style = style;
  info.InContents = inContents;
  info.Window = window;
  return info;
}

// The outline of the contents probes: a top topic with two sub-topics, a top
// topic alone, a heading whose first child has children of its own, a popup,
// a topic kept out of the contents, one not compiled, and a title cut at the
// title separator.
void FillContentsProject(FakeHelpProject& p) {
  p.settings.Title = "Aide Demo";
  // Window 2 gets a name so that an entry with Window 2 can be traced to ">Fen2" in the contents
  // line.
  p.settings.Windows.Names[2] = "Fen2";
  THelpTopicInfo notCompiled;
  // All other fields of this entry keep their defaults; only Compiled is turned off.
  notCompiled.Compiled = false;
  p.entries = {
      {"Top", 2, Style(0), "top", 10},
      {"Sub A", 3, Style(1), "", 11},
      {"Sub B", 3, Style(0, true, 2), "", 12},
      {"Alone", 2, Style(0), "", 13},
      {"Chapitre", 2, Style(3), "", 14},
      {"Enfant", 3, Style(0), "", 15},
      {"Petit-enfant", 4, Style(0), "", 16},
      {"Bulle", 2, Style(2), "", 17},
      {"Cachee", 2, Style(0, false), "", 18},
      {"Brouillon", 2, notCompiled, "", 19},
      {"Titre$suffixe", 2, Style(0), "", 20},
  };
}

}  // namespace

TEST(ContentsFile, TopicLinesByStyleLevelAndChildren) {
  FakeHelpProject p;
  FillContentsProject(p);
  int steps = 0;
  // Outline level 2 is written as contents level 1, level 3 as 2, and so on. "Top" has children,
  // so it becomes a heading line "1 Top" followed by its own page one level down. Style 3
  // ("Chapitre") gives a heading with no "=name". The popup, the hidden topic and the uncompiled
  // one are left out. "Titre$suffixe" shows its title cut at '$'. The name derived from it is
  // lower case with '$' turned into '_'.
  const std::string text = WinHelpContentsText(p, "/x/HLP32/Demo.RTF", "", [&] { ++steps; });
  EXPECT_EQ(text,
            ":base Demo.HLP\r\n"
            ":title Aide Demo\r\n"
            ":index Aide Demo=Demo.HLP\r\n"
            "1 Top\r\n"
            "2 Top=top\r\n"
            "2 Sub A=sub_a\r\n"
            "2 Sub B=sub_b>Fen2\r\n"
            "1 Alone=alone\r\n"
            "1 Chapitre\r\n"
            "2 Enfant=enfant\r\n"
            "3 Petit-enfant=petit_enfant\r\n"
            "1 Titre=titre_suffixe\r\n");
  EXPECT_EQ(steps, 11);  // one step per topic entry, written or not
}

TEST(ContentsFile, LinkedProjectsAfterTheTopicsOnlyTheLastTitleTranslated) {
  FakeHelpProject p;
  p.settings.Title = "T";
  p.entries = {{"Seule", 2, Style(0), "", 1}};
  p.linkedInfo["A"] = "Projet A";
  p.translations["B"] = "Projet B traduit";
  // A has linked-project info, so its title comes from that. B has none, so its title is the
  // translation of "B", and only "B" was passed to TranslateText. Each linked project adds three
  // lines after the topic lines: index, include and link.
  const std::string text = WinHelpContentsText(p, "/x/Demo.RTF", "A;B");
  EXPECT_EQ(text,
            ":base Demo.HLP\r\n:title T\r\n:index T=Demo.HLP\r\n1 Seule=seule\r\n"
            ":index Projet A=A.hlp\r\n:include A.cnt\r\n:link A.hlp\r\n"
            ":index Projet B traduit=B.hlp\r\n:include B.cnt\r\n:link B.hlp\r\n");
  EXPECT_EQ(p.translated, std::vector<std::string>({"B"}));
}

TEST(ContentsFile, WrittenBesideTheRtfAndAnUnwritableFolderRaises) {
  TempDir dir;
  FakeHelpProject p;
  FillContentsProject(p);
  // The .CNT takes the RTF's folder and base name.
  const std::string path = WriteContentsFile(p, dir / "HLP32/Demo.RTF", "");
  EXPECT_EQ(path, dir / "HLP32/Demo.CNT");
  EXPECT_EQ(ReadBytes(path), WinHelpContentsText(p, dir / "HLP32/Demo.RTF", ""));
  WriteBytes(dir / "file", "x");
  // "file" is a regular file, so no folder can be made under it and writing throws.
  EXPECT_THROW(WriteContentsFile(p, dir / "file/Demo.RTF", ""), std::exception);
}

TEST(ContextNumberFiles, EveryTopicPopupsIncludedAndTheEmptyOutline) {
  FakeHelpProject p;
  p.entries = {{"Accueil", 2, Style(0), "", 10},
               {"Caf\xE9 cr\xE8me", 3, Style(0), "", 11},
               {"Bulle", 2, Style(2, false), "info_bulle", 12}};
  // The popup is kept out of the contents but still gets a number, under its own name
  // "info_bulle". Pascal and Basic keep the title's case behind "HelpID_". The header lowercases
  // the name and has no prefix, so the title with non-ASCII bytes becomes Cafe_creme or
  // cafe_creme.
  const TContextNumberTexts t = ContextNumberTexts(p);
  EXPECT_EQ(t.Pascal,
            "unit HelpId;\r\ninterface\r\nconst\r\nHelpID_Accueil = 10;\r\nHelpID_Cafe_creme = 11;\r\n"
            "HelpID_info_bulle = 12;\r\nimplementation\r\nend.\r\n");
  EXPECT_EQ(t.Basic,
            "Option Explicit\r\n\r\nPublic Const HelpID_Accueil = 10\r\nPublic Const HelpID_Cafe_creme = 11\r\n"
            "Public Const HelpID_info_bulle = 12\r\n");
  EXPECT_EQ(t.Header, "#define accueil 10\r\n#define cafe_creme 11\r\n#define info_bulle 12\r\n");

  // With no entries, the Pascal and Basic texts are only their fixed skeleton and the header is
  // empty.
  FakeHelpProject none;
  const TContextNumberTexts e = ContextNumberTexts(none);
  EXPECT_EQ(e.Pascal, "unit HelpId;\r\ninterface\r\nconst\r\nimplementation\r\nend.\r\n");
  EXPECT_EQ(e.Basic, "Option Explicit\r\n\r\n");
  EXPECT_EQ(e.Header, "");
}

TEST(ContextNumberFiles, MapOfTheWholeOutlineOrOfOneTopic) {
  TempDir dir;
  FakeHelpProject p;
  p.entries = {{"Accueil", 2, Style(0), "", 10}, {"Suite", 2, Style(0), "la_suite", 11}};
  // Index 0 means the whole outline. The HMP and the two HelpID files are written beside the .hpj,
  // and the line to put into the project is returned.
  EXPECT_EQ(WriteHpjMap(p, dir / "HLP32/Demo.hpj", 0), "#include <Demo.HMP>");
  EXPECT_EQ(ReadBytes(dir / "HLP32/Demo.HMP"), "#define accueil 10\r\n#define la_suite 11\r\n");
  EXPECT_TRUE(FileExists(dir / "HLP32/HelpID.pas"));
  EXPECT_TRUE(FileExists(dir / "HLP32/HelpID.bas"));

  TempDir other;
  // Index 3 is the second entry, "Suite", named "la_suite". Only its define, with number 1, is
  // returned, and nothing is written.
  EXPECT_EQ(WriteHpjMap(p, other / "Demo.hpj", 3), "#define la_suite 1");
  EXPECT_FALSE(FileExists(other / "HelpID.pas"));
  EXPECT_FALSE(FileExists(other / "Demo.HMP"));
}

TEST(ContextNumberFiles, HtmlHelpFilesCompileWithPascalAndC) {
  TempDir dir;
  FakeHelpProject p;
  p.folder = dir.Path();
  p.entries = {{"Accueil", 2, Style(0), "", 10}, {"Caf\xE9 cr\xE8me", 3, Style(0), "", 11}};
  WriteHelpIdFiles(p);
  const std::string folder = dir / "HTMLHELP/";
  ASSERT_TRUE(FileExists(folder + "HelpID.pas"));
  ASSERT_TRUE(FileExists(folder + "HelpID.bas"));
  ASSERT_TRUE(FileExists(folder + "HelpId.hmp"));

  // The array size becomes -1 if either value is wrong, so the file fails to compile unless both
  // defines hold the expected numbers.
  WriteBytes(folder + "use.c", "#include \"HelpId.hmp\"\nint a[cafe_creme == 11 && accueil == 10 ? 1 : -1];\n");
  const TCommandResult c = RunCapture("cd " + ShellQuote(folder) + " && gcc -fsyntax-only use.c");
  EXPECT_EQ(c.exitCode, 0) << c.output;

  // The Pascal check needs fpc on the PATH.
  if (std::system("command -v fpc >/dev/null 2>&1") != 0) VARNEL_CHECKER_MISSING() << "fpc missing";
  WriteBytes(folder + "usehelp.pas",
             "program usehelp;\nuses HelpID;\nbegin\n  if (HelpID_Cafe_creme <> 11) or (HelpID_Accueil <> 10) then halt(1);\n"
             "end.\n");
  const TCommandResult f = RunCapture("cd " + ShellQuote(folder) + " && fpc -v0 usehelp.pas && ./usehelp");
  EXPECT_EQ(f.exitCode, 0) << f.output;
}

TEST(ContentsFile, EmptyProjectHasItsThreeHeaderLinesOnly) {
  FakeHelpProject p;
  p.settings.Title = "Vide";
  EXPECT_EQ(WinHelpContentsText(p, "/x/HLP16/VIDE.RTF", ""), ":base VIDE.HLP\r\n:title Vide\r\n:index Vide=VIDE.HLP\r\n");
}
