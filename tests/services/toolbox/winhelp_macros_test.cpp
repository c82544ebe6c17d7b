// WinHelp macros: the catalogue, their links in the web outputs, jump macros
// and the WinHelp output paths, over a small outline.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/test_support.h"
#include "services/files/paths.h"
#include "services/toolbox/winhelp_macros.h"

namespace {

// The outline:          record  style  included
// 1 Projet
// 2   Introduction        10
// 3   Chapitre            11
// 4     Section A         12
// 5     Bulle             13      2 (popup)
// 6     Exclue            14             no
// 7   Fin                 15
class TFakeLinks : public TMacroLinks {
 public:
  // parent is the 1-based index of the parent item, with 0 for none. record 0 means no record, and
  // style 2 marks a popup.
  struct Item {
    std::string title;
    int parent, record, style;
    bool included;
  };
  // Items are addressed from 1, hence the i - 1 throughout.
  std::vector<Item> items = {{"Projet", 0, 0, 0, true},     {"Introduction", 1, 10, 0, true},
                             {"Chapitre", 1, 11, 0, true},  {"Section A", 3, 12, 0, true},
                             {"Bulle", 3, 13, 2, true},     {"Exclue", 3, 14, 0, false},
                             {"Fin", 1, 15, 0, true}};
  // The 1-based item that SelectedItem reports; the target tests set it per case.
  int selected = 0;
  // folder is set to the temporary folder in SetUp, and the output-path test changes compiler.
  std::string folder, compiler = "HCRTF.EXE";

  int ItemCount() override { return static_cast<int>(items.size()); }
  std::string ItemTitle(int i) override { return Valid(i) ? items[i - 1].title : std::string(); }
  int ItemParent(int i) override { return Valid(i) ? items[i - 1].parent : 0; }
  // Returns the first item with that exact title, or 0.
  int ItemOfTitle(const std::string& title) override {
    for (int i = 1; i <= ItemCount(); ++i)
      if (items[i - 1].title == title) return i;
    return 0;
  }
  int SelectedItem() override { return selected; }
  bool IncludedInOutput(const std::string& title) override {
    const int i = ItemOfTitle(title);
    return i > 0 && items[i - 1].included;
  }
  int TopicStyle(const std::string& title) override {
    const int i = ItemOfTitle(title);
    return i > 0 ? items[i - 1].style : 0;
  }
  // Record 0 never matches, so the project line has no record.
  std::string TitleOfRecord(int record) override {
    for (const Item& item : items)
      if (item.record == record && record > 0) return item.title;
    return {};
  }
  // Only "Section A" has an explicit topic name; the other titles return an empty one.
  std::string TopicName(const std::string& title) override { return title == "Section A" ? "sect_a" : ""; }
  std::string ProjectName() override { return "MONPROJ"; }
  std::string ProjectFolder() override { return folder; }
  std::string PublicationName() override { return "monaide"; }
  std::string WinHelpCompiler() override { return compiler; }
  // ResolveMacroTarget answers Back() with this hint, whereas ConvertMacroToLink walks the
  // outline.
  std::string BackHint() override { return "Chapitre"; }

 private:
  bool Valid(int i) const { return i >= 1 && i <= static_cast<int>(items.size()); }
};

class WinHelpMacros : public ::testing::Test {
 protected:
  void SetUp() override {
    links.folder = dir.Path();
    // The form file lets RunForm("formulaire") resolve to a real path.
    WriteBytes(dir / "SCRIPT/formulaire.dfm", "object F: TForm end");
    // The shared link state is reset so that flags and queued copies from an earlier test do not
    // show up in this one.
    MacroLinkState() = TMacroLinkState();
  }
  TempDir dir;
  TFakeLinks links;
  TInstalled<TMacroLinks> installed{&MacroLinks, &SetMacroLinks, &links};
};

TEST_F(WinHelpMacros, LinksOfTheWebOutputs) {
  struct Case {
    const char* holder;
    std::string macro;
    std::string link;
  };
  // Another help file becomes its upper-case name without extension, then '^', then the topic.
  // QCHPATH in any case, and this project's own file name, mean the current file. "@n" is replaced
  // by the title of record n and keeps any ">window" suffix. Prev stays on the first topic, while
  // Up from a child of the project line gives nothing. Next from the last topic, or from a title
  // outside the outline, also gives nothing. Unknown, malformed or empty macros give an empty
  // link.
  const std::vector<Case> cases = {
      {"Section A", "JI(`other.hlp',`intro')", "OTHER^intro"},
      {"Section A", "JI(QCHPATH,`intro')", "intro"},
      {"Section A", "PI(qchpath,`Bulle')", "Bulle"},
      {"Section A", "JI(`monproj.hlp',`intro')", "intro"},  // this project's own help file
      {"Section A", "Print()", "javascript:window.print()"},
      {"Section A", "PRINT()", "javascript:window.print()"},
      {"Section A", "javascript:history.back()", "javascript:history.back()"},
      {"Section A", "EF(mk:@MSITStore:aide.chm::/page.htm)", "mk:@MSITStore:aide.chm::/page.htm"},
      {"Section A", "@12", "Section A"},
      {"Section A", "@12>fen", "Section A>fen"},
      {"Section A", "@999", ""},
      {"Section A", "ExecFile(`http://exemple.fr/page',,0,)", "http://exemple.fr/page"},
      {"Section A", "mailto:auteur@exemple.fr", "mailto:auteur@exemple.fr"},
      {"Section A", "Contents()", "Introduction"},
      {"Section A", "Search()", "_GLOSSARY_"},
      {"Section A", "FD(`x')", "_GLOSSARY_"},
      {"Introduction", "Prev()", "Introduction"},  // the first topic leads to itself
      {"Section A", "Prev()", "Chapitre"},
      {"Fin", "Back()", "Section A"},  // the excluded topic and the popup are passed
      {"Section A", "Up()", "Chapitre"},
      {"Chapitre", "Up()", ""},  // its parent is the project line
      {"Introduction", "Up()", ""},
      {"Chapitre", "Next()", "Section A"},
      {"Section A", "Next()", "Fin"},
      {"Fin", "Next()", ""},
      {"Hors plan", "Next()", ""},
      {"Hors plan", "Prev()", ""},
      {"Section A", "JC(QCHPATH,3)", "Section A"},
      {"Section A", "JC(QCHPATH,99)", ""},
      {"Section A", "JC(`autre.hlp',3)", "AUTRE^Section A"},
      {"Section A", "RunForm(\"formulaire\")", dir / "SCRIPT/formulaire.dfm"},
      {"Section A", "RunForm(\"inconnu\")", ""},
      {"Section A", "Inconnue(1)", ""},
      {"Section A", "pas une macro", ""},
      {"Section A", "", ""},
      {"Section A", "JI(", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertMacroToLink(c.macro, c.holder), c.link) << c.holder << " / " << c.macro;
}

TEST_F(WinHelpMacros, ScriptLinksAndExternalFilesAreToldToThePublication) {
  struct Case {
    std::string macro;
    std::string link;
    bool external;
    bool scriptLink;
  };
  const std::vector<Case> cases = {
      {"EF(`c:\\\\docs\\\\guide.pdf',,0,)", "c:\\docs\\guide.pdf", true, false},
      {"EP(`notepad c:\\\\lisez.txt')", "c:\\lisez.txt", true, false},
      {"print()", "javascript:window.print()", false, true},
      {"JI(QCHPATH,`intro')", "intro", false, false},
  };
  for (const Case& c : cases) {
    MacroLinkState() = TMacroLinkState();
    // Setting the flag before each call shows that a conversion clears it unless the macro opens
    // an external file.
    MacroLinkState().ExternalFile = true;  // cleared by every conversion
    // EF and EP halve the doubled backslashes, and EP keeps only the program's argument. print()
    // records its holder as the last script-link topic.
    EXPECT_EQ(ConvertMacroToLink(c.macro, "Fin"), c.link) << c.macro;
    EXPECT_EQ(MacroLinkState().ExternalFile, c.external) << c.macro;
    EXPECT_EQ(MacroLinkState().LastScriptLinkTopic, c.scriptLink ? "Fin" : "") << c.macro;
  }
}

TEST_F(WinHelpMacros, TargetsForChecksAndCopies) {
  struct Case {
    int selected;
    std::string macro;
    std::string target;
  };
  // Unlike the web links, ResolveMacroTarget hands back the macro itself when it cannot be settled
  // (Up or Prev from the first topic, another help file, unknown macros, plain text). A window
  // suffix given inside JI is lower-cased, while one after "@n" keeps its case.
  const std::vector<Case> cases = {
      {4, "@12", "Section A"},
      {4, "@12>Fen", "Section A>Fen"},
      {4, "Back()", "Chapitre"},
      {4, "Contents()", "Introduction"},
      {4, "Up()", "Chapitre"},
      {4, "Prev()", "Chapitre"},
      {4, "Next()", "Fin"},
      {2, "Up()", "Up()"},  // from the first topic these stay as they are
      {2, "Prev()", "Prev()"},
      {4, "JI(QCHPATH,`Section A>Fen')", "Section A>fen"},
      {4, "JI(`MONPROJ.HLP',`intro')", "intro"},
      {4, "JI(`autre.hlp',`intro')", "JI(`autre.hlp',`intro')"},
      {4, "JC(QCHPATH,2)", "Chapitre"},
      {4, "PC(QCHPATH,50)", ""},
      {4, "ExecFile(x)", "ExecFile(x)"},
      {4, "texte", "texte"},
  };
  for (const Case& c : cases) {
    links.selected = c.selected;
    EXPECT_EQ(ResolveMacroTarget(c.macro), c.target) << c.macro;
  }
  // No conversion above queued a file to copy.
  EXPECT_TRUE(MacroLinkState().FilesToCopy.empty());
  // RunForm keeps its text but marks a script form as used and queues both the .dfm and the .pas
  // beside it for copying.
  EXPECT_EQ(ResolveMacroTarget("RunForm(\"formulaire\")"), "RunForm(\"formulaire\")");
  EXPECT_TRUE(MacroLinkState().ScriptFormUsed);
  const std::vector<std::string> copies = {dir / "SCRIPT/formulaire.dfm", dir / "SCRIPT/formulaire.pas"};
  EXPECT_EQ(MacroLinkState().FilesToCopy, copies);
}

TEST_F(WinHelpMacros, JumpMacrosTopicIdsAndMediaFiles) {
  struct Case {
    std::string in, out;
  };
  // A record with the popup style (2) gives PI, any other gives JI. The window name is
  // upper-cased, and an unknown title or record, or a bare '@', comes back unchanged.
  for (const Case& c : std::vector<Case>{{"@12", "JI(QCHPATH,`Section A')"},
                                         {"@13", "PI(QCHPATH,`Bulle')"},
                                         {"@12>fen", "JI(QCHPATH,`Section A>FEN')"},
                                         {"Fin", "JI(QCHPATH,`Fin')"},
                                         {"inconnu", "inconnu"},
                                         {"@999", "@999"},
                                         {"@", "@"}}) {
    EXPECT_EQ(MakeJumpMacro(c.in), c.out) << c.in;
  }
  // The window suffix is ignored, and text not starting with '@' gives an empty id.
  EXPECT_EQ(GetMacroTopicId("@15"), "Fin");
  EXPECT_EQ(GetMacroTopicId("@15>fen"), "Fin");
  EXPECT_EQ(GetMacroTopicId("Fin"), "");
  // The first quoted argument of a sound or video macro is returned, spaces around the name and
  // brackets allowed. Other macros, and a macro with no arguments, give an empty name.
  for (const Case& c : std::vector<Case>{{"sndPlaySound(`son.wav',1)", "son.wav"},
                                         {"PlayVideo(`film.avi')", "film.avi"},
                                         {" RunVideo ( `clip.avi' ,0)", "clip.avi"},
                                         {"JI(`a.hlp',`b')", ""},
                                         {"sndPlaySound", ""}}) {
    EXPECT_EQ(GetMacroMediaFile(c.in), c.out) << c.in;
  }
  struct Url {
    const char* text;
    int position;
  };
  // The position counts from 1, the scheme is found in any case and the first one wins. 0 means
  // none.
  for (const Url& u : {Url{"voir HTTP://x", 6}, Url{"https://x", 1}, Url{"a mailto:b", 3}, Url{"rien", 0},
                       Url{"https://a http://b", 11}}) {
    EXPECT_EQ(FindUrlScheme(u.text), u.position) << u.text;
  }
}

TEST_F(WinHelpMacros, EveryJumpMacroOfATextGetsItsAnchorAndTheRestIsKept) {
  struct Case {
    std::string in, out;
  };
  // The topic argument becomes its anchor: the topic's own name when it has one, otherwise its
  // title lower-cased with spaces turned into underscores. A window suffix keeps its case, an
  // unquoted topic gets quotes and a space after the comma stays. Text with no macro is converted
  // whole as a title, while a macro without quoted arguments and non-jump macros are left as they
  // are.
  const std::vector<Case> cases = {
      {"JI(`aide.hlp',`Section A')", "JI(`aide.hlp',`sect_a')"},
      {"Texte JI(QCHPATH,`Fin') et PI(`x.hlp',`Bulle') fin.", "Texte JI(QCHPATH,`fin') et PI(`x.hlp',`bulle') fin."},
      {"JI(QCHPATH,`Fin>Second')", "JI(QCHPATH,`fin>Second')"},
      {"Chapitre Deux", "chapitre_deux"},
      {"JI(sans guillemets) reste", "JI(sans guillemets) reste"},
      // A topic named without quotes is still the topic, not the file.
      {"JI(`aide.hlp',Fin)", "JI(`aide.hlp',`fin')"},
      {"JI(`aide.hlp', `Fin')", "JI(`aide.hlp', `fin')"},
      {"Back()", "Back()"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertMacroTopicRefs(c.in), c.out) << c.in;
}

TEST_F(WinHelpMacros, OutputPathsFollowTheCompiler) {
  struct Case {
    const char* compiler;
    bool is32;
  };
  // The compiler is told by its file name alone, in any case and whatever its folder. An empty
  // name counts as 16-bit.
  for (const Case& c : {Case{"C:\\HCW\\HCW.EXE", true}, Case{"/outils/hcrtf.exe", true}, Case{"HC31.EXE", false},
                        Case{"", false}}) {
    links.compiler = c.compiler;
    EXPECT_EQ(SetWinHelpOutputPaths(), c.is32) << c.compiler;
    // The three names are the project folder, HLP32/ or HLP16/, and the publication name with an
    // upper-case extension. dir.Path() already ends with a separator.
    const std::string base = dir.Path() + (c.is32 ? "HLP32/" : "HLP16/") + "monaide";
    EXPECT_EQ(WinHelpRtfFile, base + ".RTF");
    EXPECT_EQ(WinHelpProjectFile, base + ".HPJ");
    EXPECT_EQ(WinHelpHelpFile, base + ".HLP");
  }
}

TEST(MacroCatalogue, NineTabsWithTheirNamesAndTemplates) {
  BuildMacroCatalogue();
  // A second build replaces the catalogue instead of appending to it.
  BuildMacroCatalogue();  // built again: the same, not twice as long
  const auto& tabs = MacroCatalogue();
  struct Tab {
    const char* name;
    std::size_t slots;
    const char* first;
    const char* lastName;  // the last slot; empty for the tabs that end with an empty one
  };
  const std::vector<Tab> expected = {{"Boutons", 13, "Back", "SetContents"},
                                     {"Clavier", 2, "AddAccelerator", "RemoveAccelerator"},
                                     {"Liens", 8, "JumpContents", ""},
                                     {"Menu", 22, "About", ""},
                                     {"Programmes", 3, "ExecProgram", "ExecFile"},
                                     {"Marques", 8, "DeleteMark", ""},
                                     {"Windows", 5, "CloseWindow", ""},
                                     {"Medias", 18, "sndPlaySound", ""},
                                     {"Divers", 7, "DMacro", ""}};
  ASSERT_EQ(tabs.size(), expected.size());
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    EXPECT_EQ(tabs[i].Tab, expected[i].name);
    EXPECT_EQ(tabs[i].Names.size(), expected[i].slots) << expected[i].name;
    // Names and templates are parallel lists, one template per slot.
    EXPECT_EQ(tabs[i].Templates.size(), tabs[i].Names.size()) << expected[i].name;
    EXPECT_EQ(tabs[i].Names.front(), expected[i].first);
    EXPECT_EQ(tabs[i].Names.back(), expected[i].lastName);
  }
  EXPECT_EQ(tabs[0].Templates[2], "CBB(`bouton-id',\" MACRO \")");
  EXPECT_EQ(tabs[3].Templates[15], "(`menu-id',`id',`nom', MACRO ,posi)");
  EXPECT_EQ(tabs[4].Templates[2], "',,0,)");
  EXPECT_EQ(tabs[5].Templates[3], "(IsMark(`marque'),\" MACRO \",\" MACRO \")");
  // The literal is split so that the hex escape stops before the following 'e', which would
  // otherwise be read as another hex digit.
  EXPECT_EQ(tabs[8].Templates[0], "(qchPath,`Section',`Entr\xE9" "e')");
  EXPECT_EQ(tabs[7].Names[16], "PlayCdAudioFromTo");
}

}  // namespace
