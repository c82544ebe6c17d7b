/*
 * Checks template helpers: how values are stored with "%…%" codes, and the topic property block
 * between its two marker lines, both built and read back. A fixture writes a modeles.ini plus
 * script files into work and project folders. These files back the caption look-ups and the
 * chooser list. Template names, the store paths of object templates and the ini keys of page
 * templates are checked last.
 */
#include "styles/templates/engine/topic_templates.h"

#include <gtest/gtest.h>

#include "platform/vcl/classes.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "tests/common/test_support.h"

namespace {

// Copies the literals into strings so they compare with the vector results.
std::vector<std::string> Lines(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

TEST(TemplateValues, RoundTripAndStoredForms) {
  struct Case {
    std::string value;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"a=b", "a%$%b"},
      {"l1\r\nl2", "l1%13%10l2"},
      {"l1\nl2\rl3", "l1%13%10l2%13%10l3"},
      {"50%", "50%37%"},
      // A value that already holds a code comes back as it was written.
      {"%$%", "%37%$%37%"},
      {"%13%10", "%37%13%37%10"},
      {"%37%", "%37%37%37%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeTemplateValue(c.value), c.stored) << c.value;
    const std::string back = DecodeTemplateValue(c.stored);
    std::string expected = c.value;
    // A lone LF or CR reads back as CR LF, so that row expects CR LF.
    if (c.value == "l1\nl2\rl3") expected = "l1\r\nl2\r\nl3";
    EXPECT_EQ(back, expected) << c.stored;
  }
  // What older writers stored (no "%37%") still reads.
  EXPECT_EQ(DecodeTemplateValue("x%$%y%13%10z 5%"), "x=y\r\nz 5%");
}

// "@" lines are objects whose values are decoded, and "@Vide" without "=" has an empty value. Keys
// match without regard to case and values are trimmed ("marge= 1 " is true). matiere sets contents
// and fond sets screen. The style=2 after the end marker is not read.
TEST(TopicBlock, ReadsWhatTheBlockSays) {
  TTopicBlock block;
  ASSERT_TRUE(ReadTopicBlock(Lines({"**PROPRIETES RUBRIQUE**", "@Couleur=$00FF00", "@Note=a%$%b%13%10c", "@Vide",
                                    "COMPILE=0", "marge= 1 ", "matiere=0", "fond=Ciel", "style= 3", "fenetre=second",
                                    "macro=CB(`a',`b',`c')", "keyword=1", "**FIN PROPRIETES RUBRIQUE**", "style=2"}),
                             block));
  ASSERT_EQ(block.objects.size(), 3u);
  EXPECT_EQ(block.objects[0], (std::pair<std::string, std::string>{"Couleur", "$00FF00"}));
  EXPECT_EQ(block.objects[1].second, "a=b\r\nc");
  EXPECT_EQ(block.objects[2], (std::pair<std::string, std::string>{"Vide", ""}));
  EXPECT_EQ(block.style, 3);
  EXPECT_FALSE(block.styleError);
  EXPECT_EQ(block.window, "second");
  EXPECT_EQ(block.screen, "Ciel");
  EXPECT_EQ(block.macro, "CB(`a',`b',`c')");
  EXPECT_EQ(block.compile, false);
  EXPECT_EQ(block.margin, true);
  EXPECT_EQ(block.contents, false);
  EXPECT_EQ(block.keyword, true);
}

TEST(TopicBlock, StyleValuesAndFaults) {
  struct Case {
    const char* style;
    std::optional<int> expected;
    bool error;
  };
  // Styles 0 to 3 are taken, 4, 7 and -1 leave style unset without error, and empty or non-numeric
  // text sets the error.
  for (const Case& c : std::vector<Case>{{"0", 0, false}, {"2", 2, false}, {"3", 3, false}, {"4", std::nullopt, false},
                                          {"7", std::nullopt, false}, {"-1", std::nullopt, false},
                                          {"", std::nullopt, true}, {"deux", std::nullopt, true}}) {
    TTopicBlock block;
    ASSERT_TRUE(ReadTopicBlock(Lines({"**PROPRIETES RUBRIQUE**", "@o=v", "macro=M()", (std::string("style=") + c.style).c_str(),
                                      "fenetre=w", "marge=1", "**FIN PROPRIETES RUBRIQUE**"}),
                               block))
        << c.style;
    EXPECT_EQ(block.style, c.expected) << c.style;
    EXPECT_EQ(block.styleError, c.error) << c.style;
    // The objects and the macro, read before the style, stand in every case;
    // after a faulty style nothing more is read.
    EXPECT_EQ(block.objects.size(), 1u);
    EXPECT_EQ(block.macro, "M()");
    EXPECT_EQ(block.window.has_value(), !c.error) << c.style;
    EXPECT_EQ(block.margin.has_value(), !c.error) << c.style;
  }
}

TEST(TopicBlock, NoWholeBlockMeansNoBlock) {
  // Cases: no lines, a start marker not on the first line, no end marker, and a start marker with
  // a leading blank.
  const std::vector<std::vector<std::string>> texts = {
      {},
      {"texte", "**PROPRIETES RUBRIQUE**", "style=2", "**FIN PROPRIETES RUBRIQUE**"},  // marker on the second line
      {"**PROPRIETES RUBRIQUE**", "style=2", "texte"},                                // no end marker
      {" **PROPRIETES RUBRIQUE**", "style=2", "**FIN PROPRIETES RUBRIQUE**"},
  };
  for (const auto& text : texts) {
    TTopicBlock block;
    block.macro = "kept";
    EXPECT_FALSE(ReadTopicBlock(text, block));
    // A failed read leaves the block as it was.
    EXPECT_EQ(block.macro, "kept");
    EXPECT_EQ(RemoveTopicBlock(text), text);  // every line kept
  }
  // Lines from the start marker through the end marker go, and the rest is kept.
  EXPECT_EQ(RemoveTopicBlock(Lines({"**PROPRIETES RUBRIQUE**", "style=2", "**FIN PROPRIETES RUBRIQUE**", "a", "b"})),
            Lines({"a", "b"}));
}

TEST(TopicBlock, WrittenBlockReadsBack) {
  TTopicBlockSource source;
  // A default source writes compile 1, margin 0, contents 1, style 1, and empty window and macro.
  EXPECT_EQ(BuildTopicBlock(source), Lines({"**PROPRIETES RUBRIQUE**", "compile=1", "marge=0", "matiere=1", "style=1",
                                            "fenetre=", "macro=", "**FIN PROPRIETES RUBRIQUE**"}));
  source.objects = {{"premier", "1"}, {"second", "x=50%\r\ny"}};
  source.compile = false;
  source.margin = 1;
  source.contents = false;
  source.screen = "Ciel";
  source.style = 2;
  source.window = "main";
  source.macro = "EB(`b')";
  const auto lines = BuildTopicBlock(source);
  EXPECT_EQ(lines[1], "@second=x%$%50%37%%13%10y");  // the last object first
  EXPECT_EQ(lines[2], "@premier=1");
  std::vector<std::string> text = lines;
  text.push_back("Le texte");
  TTopicBlock block;
  ASSERT_TRUE(ReadTopicBlock(text, block));
  ASSERT_EQ(block.objects.size(), 2u);
  EXPECT_EQ(block.objects[0].second, "x=50%\r\ny");
  // Each value comes back as written, and keyword, never written, stays unset.
  EXPECT_EQ(block.style, 2);
  EXPECT_EQ(block.screen, "Ciel");
  EXPECT_EQ(block.window, "main");
  EXPECT_EQ(block.macro, "EB(`b')");
  EXPECT_EQ(block.compile, false);
  EXPECT_EQ(block.margin, true);
  EXPECT_EQ(block.contents, false);
  EXPECT_FALSE(block.keyword.has_value());
}

class TemplateLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(work / "MODELES.VRN/modeles.ini",
               "[standard]\r\nFICHE=Fiche produit\r\nvide=\r\n[Popup]\r\nNOTE=Note en bas\r\n"
               "[Objet]\r\nPROJ@BANDEAU=Bandeau du projet\r\nAUTRE@PIED=Pied d'un autre\r\nLOGO=Logo commun\r\n");
    WriteBytes(project / "SCRIPT/galerie.tvr", "x");
    WriteBytes(project / "SCRIPT/notes.txt", "x");
    WriteBytes(work / "SYSTEM.VRN/SCRIPT/tableau.tvr", "x");
  }
  // The folders are members, so they exist before SetUp writes into them.
  TempDir work;
  TempDir project;
};

// Names and sections match without regard to case. An empty description or a key in another
// section gives "". "!" is stripped before the look-up. A bare name also tries the PROJ@ key,
// while AUTRE@PIED is not found. A folder without the ini gives "".
TEST_F(TemplateLibrary, CaptionsByNameAndSection) {
  struct Case {
    const char* name;
    const char* section;
    const char* caption;
  };
  for (const Case& c : std::vector<Case>{{"FICHE", "Standard", "Fiche produit"},
                                          {"fiche", "STANDARD", "Fiche produit"},
                                          {"vide", "Standard", ""},
                                          {"FICHE", "Popup", ""},
                                          {"!LOGO", "Objet", "Logo commun"},
                                          {"BANDEAU", "Objet", "Bandeau du projet"},  // project@name tried
                                          {"PIED", "Objet", ""},
                                          {"absent", "Standard", ""}}) {
    EXPECT_EQ(GetTemplateCaption(work.Path(), c.name, c.section, "PROJ"), c.caption) << c.name << " " << c.section;
  }
  TempDir empty;
  EXPECT_EQ(GetTemplateCaption(empty.Path(), "FICHE", "Standard", "PROJ"), "");
}

TEST_F(TemplateLibrary, ChooserListsScriptsThenDescribedKeys) {
  // Scripts come first, from the project and then the work folder, and notes.txt is skipped. Then
  // come described keys, each mapped back to its name by ChosenTemplateName.
  auto choices = ListTemplateChoices("Standard", project.Path(), work.Path(), "PROJ");
  ASSERT_EQ(choices.size(), 3u);
  EXPECT_EQ(choices[0].shown, "galerie.tvr");
  EXPECT_EQ(choices[0].key, project / "SCRIPT/galerie.tvr");
  EXPECT_EQ(choices[1].shown, "tableau.tvr");
  EXPECT_EQ(choices[2].shown, "Fiche produit");  // "vide" has no description
  EXPECT_EQ(ChosenTemplateName(choices[2].key), "FICHE");
  EXPECT_NE(ChosenTemplateName(choices[0].key).find(".tvr"), std::string::npos);

  choices = ListTemplateChoices("Objet", project.Path(), work.Path(), "PROJ");
  std::vector<std::string> shown;
  for (const auto& c : choices) shown.push_back(c.shown);
  // PROJ@BANDEAU is shown and AUTRE@PIED is left out.
  EXPECT_EQ(shown, Lines({"galerie.tvr", "tableau.tvr", "Bandeau du projet", "Logo commun"}));
  EXPECT_EQ(ChosenTemplateName(choices[2].key), "BANDEAU");
  EXPECT_EQ(ChosenTemplateName(choices[3].key), "LOGO");
}

TEST(TemplateNames, FromDescriptionAndObjectPaths) {
  // Trims blanks and tabs and drops ":", "/", "\", "*" and "?". An object name gets "!".
  EXPECT_EQ(TemplateNameFromDescription("  Fiche: a/b \\c*?d \t", false), "Fiche ab cd");
  EXPECT_EQ(TemplateNameFromDescription("Logo", true), "!Logo");
  // "!" points to the work folder and another project's "@" prefix to the project folder, with the
  // name trimmed. A plain name goes to the work folder.
  EXPECT_EQ(ResolveObjectTemplatePath("!LOGO.MOJ", "/p/", "/w/"), "/w/MODELES.VRN/LOGO.MOJ");
  EXPECT_EQ(ResolveObjectTemplatePath("AUTRE@ BAND.MOJ ", "/p/", "/w/"), "/p/MODELES.VRN/BAND.MOJ");
  EXPECT_EQ(ResolveObjectTemplatePath("PIED.MOJ", "/p/", "/w/"), "/w/MODELES.VRN/PIED.MOJ");
  EXPECT_EQ(TemplateSectionOfExtension(".mrs"), "Standard");
  EXPECT_EQ(TemplateSectionOfExtension(".MRP"), "Popup");
  // An unknown extension falls to Objet.
  EXPECT_EQ(TemplateSectionOfExtension(".txt"), "Objet");
  EXPECT_EQ(TemplateExtensionOfSection("Objet"), ".MOJ");
}

TEST(TemplateNames, WhereASavedTemplateIsStored) {
  struct Case {
    const char* name;
    const char* extension;
    const char* store;
    const char* caption;
  };
  // Standard and popup names are stored as given. An object with "!" goes to the work folder and
  // keeps "!" in its caption. Without "!" it goes to the project folder with "PROJ@" before its
  // caption.
  for (const Case& c : std::vector<Case>{{"Fiche ab", ".MRS", "Fiche ab", "Fiche ab"},
                                          {"Note", ".MRP", "Note", "Note"},
                                          {"!Logo", ".MOJ", "/w/MODELES.VRN/Logo.MOJ", "!Logo"},
                                          {"Bandeau", ".MOJ", "/p/MODELES.VRN/Bandeau.MOJ", "PROJ@Bandeau"},
                                          {"!Logo", ".MRS", "!Logo", "!Logo"}}) {  // "!" is an object's only
    const TTemplateStoreName where = TemplateStoreName(c.name, c.extension, "/p/", "/w/", "PROJ");
    EXPECT_EQ(where.store, c.store) << c.name << c.extension;
    EXPECT_EQ(where.caption, c.caption) << c.name << c.extension;
  }
}

TEST(PageTemplate, EveryKeyReadsBack) {
  TempDir project;
  TPageTemplate page;
  page.propagateContents = true;
  page.compile = false;
  page.indexIcon = 7;
  page.templateFile = "/w/MODELES.VRN/FICHE.MRS";
  page.macro = "EB(`b')";
  page.screen = 2;
  page.keyword = true;
  page.margin = 1;
  page.window = 3;
  page.header = false;
  page.objectNames = {"Couleur", "Note"};
  page.objects = {{"Couleur", "$0000FF"}, {"Note", "a=b\r\n100%$% fin"}};
  // A blank name is refused and no file is made.
  EXPECT_FALSE(WritePageTemplate(project.Path(), "  ", page));
  EXPECT_FALSE(FileExists(PageTemplatePath(project.Path(), "  ")));
  ASSERT_TRUE(WritePageTemplate(project.Path(), "Fiche", page));

  TIniFile32 ini(project / "MODELES.VRN/Fiche.msp");
  struct Key {
    const char* key;
    const char* value;
  };
  for (const Key& k : std::vector<Key>{{"matiere", "1"}, {"comp", "0"}, {"compr", "0"}, {"chm_index", "7"},
                                        {"modele", "/w/MODELES.VRN/FICHE.MRS"}, {"Macro", "EB(`b')"}, {"tmatiere", "1"},
                                        {"CFond", "2"}, {"key", "1"}, {"marge", "1"}, {"win", "3"}, {"entete", "0"},
                                        {"standard", "1"}, {"popup", "<absent>"}})
    EXPECT_EQ(ini.ReadString("", k.key, "<absent>"), k.value) << k.key;
  EXPECT_EQ(ini.ReadString("ObjetsAssocies", "o0", ""), "Couleur");
  EXPECT_EQ(ini.ReadString("ObjetsAssocies", "o1", ""), "Note");
  // Object values are stored encoded and decode back.
  EXPECT_EQ(DecodeTemplateValue(ini.ReadString("objets", "Note", "")), "a=b\r\n100%$% fin");

  // A popup: "popup" true, "key" and "tmatiere" false, window 0; rewriting
  // with fewer objects leaves none of the old ones.
  page.popup = true;
  page.objects = {{"Couleur", "$0000FF"}};
  page.objectNames = {"Couleur"};
  ASSERT_TRUE(WritePageTemplate(project.Path(), "Fiche", page));
  TIniFile32 again(project / "MODELES.VRN/Fiche.msp");
  for (const Key& k : std::vector<Key>{{"popup", "1"}, {"key", "0"}, {"tmatiere", "0"}, {"win", "0"}, {"standard", "<absent>"}})
    EXPECT_EQ(again.ReadString("", k.key, "<absent>"), k.value) << k.key;
  // Objects dropped from the list leave no key and no "o" entry behind.
  EXPECT_EQ(again.ReadString("objets", "Note", "<absent>"), "<absent>");
  EXPECT_EQ(again.ReadString("ObjetsAssocies", "o1", "<absent>"), "<absent>");
}

}  // namespace
