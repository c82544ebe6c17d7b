// The project file: its sections as exact text, reading them back, the rules
// for lines that cannot be read, and other projects' files read in part.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <vector>

#include "common/test_support.h"
#include "project/store/end_of_body.h"
#include "project/store/help_project_options.h"
#include "project/store/project_file.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"

namespace {
class ProjectFileTest : public ::testing::Test {
 protected:
  TempDir dir;
  TTopicStoreView view;
  std::string base;
  // The messages the project file answered with, for the author.
  std::vector<std::string> told;

  // Keeps the answer's message, if any, and passes the answer on.
  TStoreResult Heard(TStoreResult result) {
    if (!result.Message.empty()) told.push_back(result.Message);
    return result;
  }

  void SetUp() override {
    SetTopicStoreView(&view);
    InitTopicStore();
    SetForceSave(false);
    SetWorkFolder("/travail/");
    base = dir / "Aide";
  }

  void TearDown() override {
    CloseTopicStore();
    GlobalPages().Clear();
    TextStack().Clear();
    SetTopicStoreView(nullptr);
    SetAppIni(nullptr);
    SetWorkFolder("");
    EndOfBodyMarking = false;
  }

  int Add(const std::string& title, int node = 1) { return AddTopic(title, node, title, TNewTopic()); }

  // A project file of a small project, section by section (index 1 to 22).
  struct Tbx {
    std::array<std::vector<std::string>, 23> s;
    Tbx() {
      s[1] = {"Varnel pro", "256"};
      s[2] = {"3", "Projet", "\tUn", "\tDeux", "3", "-1", "\t0", "\t1", "1", "lien", "1", "image.png", "0"};
      s[3] = {"Titre du projet", "Copyright", "Citation", "Macro1;Macro2", "icone.ico", "/c/HCRTF.EXE", "2", "1", "0", "1", "0", "-1"};
      s[4] = {"2",   "main^", "Titre^65280", "0",  "0",  "0",  "0",   "640", "480", "16777215", "16777215",
              "pop^Macro()", "Fenêtre^1024"_a, "101", "1", "10", "20", "300", "200", "255", "8421504"};
      s[5] = {"T1", "N1", "<<L1>>", "<<L2>>", "<<P>>", "T2", "N2", "T3", "N3", "<<B1>>", "<<B2>>"};
      s[6] = {"1", "Onglets:1", "a|Un", "b|Deux", "", "", "", "", "", ""};
      s[7] = {"2", "Livre|<<BMP(C,book.png)>>", "Carré|<<FIG(1)>>"_a};
      s[8] = {"1", "fichier.txt"};
      s[9] = {"1", "Fond,fixed", "10,600", "", "", "", "", "", "", "", "", "", "", "", "", "", "", ""};
      s[10] = {"1", "0", "1", "1", "1", "1", "1", "1", "0"};
      s[11] = {"0", "0", "1"};
      s[12] = {"1", "DEF1"};
      s[13] = {"cond1;cond2"};
      s[14] = {"Sortir"};
      s[15] = {"1", "0", "1", "1"};
      s[16] = {"1"};
      s[17] = {"13565952"};
      s[18] = {"1"};
      s[19] = {"a", "1", "b", "2", "c", "d", "e"};
      s[20] = {"2", "Un=un_nom", "Deux=deux_nom"};
      s[21] = {"1", "CLE=valeur"};
      s[22] = {"1", "GLOBALENTETE", "5"};
    }
    // The sections 1 to `last`, each line ended by CR LF.
    std::string Text(int last = 22) const {
      std::string t;
      for (int i = 1; i <= last; ++i)
        for (const auto& l : s[static_cast<std::size_t>(i)]) t += l + "\r\n";
      return t;
    }
  };

  std::string Write(const std::string& name, const std::string& text) {
    WriteBytes(dir / name, text);
    return dir / name;
  }
};
}  // namespace


// A new project with three topics, written as the sections lay it out.
TEST_F(ProjectFileTest, NewProjectIsWrittenSectionBySection) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Accueil");
  const int chapter = Add("Chapitre");
  AddTopic("Détail"_a, chapter, "detail", TNewTopic());
  ProjectData().StartupMacros = "Un()\r\nDeux()";
  CloseProjectStore();
  const std::string ini = ExpandFileName(base + ".INI");
  const std::string expected =
      "Varnel pro\r\n256\r\n"
      // 2: outline, index, links, pictures, extra files
      "4\r\nAide\r\n\tAccueil\r\n\tChapitre\r\n\t\tDétail\r\n"
      "4\r\n-1\r\n\t0\r\n\t1\r\n\t\t2\r\n"
      "0\r\n0\r\n0\r\n"
      // 3
      "Sans Titre\r\n\r\n\r\nUn();Deux()\r\n\r\n/travail/HCRTF.EXE\r\n0\r\n0\r\n0\r\n1\r\n0\r\n-1\r\n"
      // 4
      "1\r\nmain^\r\nSans Titre^65280\r\n0\r\n0\r\n0\r\n0\r\n640\r\n480\r\n16777215\r\n16777215\r\n"
      // 5
      "Titre 1\r\nNormal\r\n<<Livre Fermé>>\r\n<<Livre Ouvert>>\r\n<<Page Aide>>\r\nTitre 2\r\nNormal\r\n"
      "Titre 1\r\nNormal\r\n<<Carré Rouge>>\r\n<<Carré Rouge>>\r\n"
      // 6 to 9
      "0\r\n5\r\nLivre Fermé|<<BMP(C,book.png,,,,1,1)>>\r\nLivre Ouvert|<<BMP(C,openbook.png,,,,1,1)>>\r\n"
      "Page Aide|<<BMP(C,page.png,,,,1,1)>>\r\nCarré Rouge|<<FIG(1,0,0,0,10,10,10)>>\r\n"
      "Puce ronde|<<FNT(Arial,12,-,G:•)>>\r\n1\r\n" + ini + "\r\n0\r\n"
      // 10, 11
      "1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n1\r\n"
      // 12 to 19
      "0\r\n\r\nQuitter\r\n1\r\n1\r\n1\r\n1\r\n0\r\n13565952\r\n0\r\n\r\n0\r\n\r\n0\r\n\r\n\r\n\r\n"
      // 20 to 22
      "3\r\nAccueil=Accueil\r\nChapitre=Chapitre\r\nDétail=detail\r\n0\r\n0\r\n";
  EXPECT_EQ(ReadBytes(base + ".TBX"), Utf8ToAnsi(expected));
  EXPECT_EQ(ReadBytes(base + ".RUB"), Utf8ToAnsi("Aide\r\n\tAccueil\r\n\tChapitre\r\n\t\tDétail\r\n"));
  EXPECT_EQ(ReadBytes(base + ".RIX"), "-1\r\n\t0\r\n\t1\r\n\t\t2\r\n");

  // Opened again: the same outline on the same records, and written the same.
  ASSERT_TRUE(OpenTopicStore(base));
  ASSERT_EQ(TopicStore().IndexRubrique.ItemCount(), 4);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(4)->Text(), "Détail"_a);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(4)->Level(), 3);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(4)->Data, 2);
  EXPECT_EQ(GetTopicNameAt(2), "detail");
  EXPECT_EQ(ProjectData().StartupMacros, "Un();Deux()");
  CloseProjectStore();
  EXPECT_EQ(ReadBytes(base + ".TBX"), Utf8ToAnsi(expected));
}

TEST_F(ProjectFileTest, AnOutlineOfTheRootAloneReadsBack) {
  ASSERT_TRUE(OpenTopicStore(base));
  CloseProjectStore();
  EXPECT_EQ(ReadBytes(base + ".TBX").substr(0, 33), "Varnel pro\r\n256\r\n1\r\nAide\r\n1\r\n-1\r\n");
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 1);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(1)->Text(), "Aide");
}

// Every section read into its place; written again, the file is the same.
TEST_F(ProjectFileTest, EverySectionReadsAndWritesBack) {
  Tbx tbx;
  const std::string file = Write("Projet.TBX", tbx.Text());
  KeepExistingHelpProject = true;
  ASSERT_TRUE(ReadProjectFile(file));
  const TProjectData& d = ProjectData();
  EXPECT_EQ(TopicStore().IndexRubrique.GetText(), "Projet\r\n\tUn\r\n\tDeux\r\n");
  EXPECT_EQ(TopicStore().IndexRubrique.Items(3)->Data, 1);
  EXPECT_EQ(StoreLists().LinkList.Text(), "lien\r\n");
  EXPECT_EQ(StoreLists().PictureList.Text(), "image.png\r\n");
  EXPECT_EQ(d.Title, "Titre du projet");
  EXPECT_EQ(d.CompilerPath, "/c/HCRTF.EXE");
  EXPECT_EQ(d.Compression, 2);
  EXPECT_EQ(d.NewMacros, 1);
  EXPECT_EQ(d.WindowCount, 2);
  EXPECT_EQ(d.Windows.Names[1], "pop");
  EXPECT_EQ(d.Windows.Macros[1], "Macro()");
  EXPECT_EQ(d.Windows.Captions[1], "Fenêtre"_a);
  EXPECT_EQ(d.Windows.Buttons[1], 1024u);
  EXPECT_EQ(d.Windows.Maximised[1], 1);
  EXPECT_EQ(d.Windows.HeightFromText[1], 1);
  EXPECT_EQ(d.Windows.X[1], 10);
  EXPECT_EQ(d.Windows.ScrollingZoneColour[1], static_cast<TColor>(0x808080));
  EXPECT_EQ(GetWindowIndex("pop"), 1);
  EXPECT_EQ(GetWindowIndex("Pop"), 0);
  EXPECT_EQ(GetWindowIndex(""), 0);
  EXPECT_EQ(d.StyleNames[10], "<<B2>>");
  EXPECT_EQ(StoreLists().TabSets.Count(), 9);
  EXPECT_EQ(StoreLists().Bullets.Count(), 2);
  EXPECT_EQ(StoreLists().Backgrounds.Count(), 17);
  EXPECT_EQ(d.MenuItems[1], 0);
  EXPECT_EQ(d.MakeGlossary, 0);
  EXPECT_FALSE(KeepExistingHelpProject);
  EXPECT_EQ(d.MakeContents, 1);
  EXPECT_EQ(StoreLists().Definitions.Text(), "DEF1\r\n");
  EXPECT_EQ(d.Conditions, "cond1;cond2");
  EXPECT_EQ(d.ExitCaption, "Sortir");
  EXPECT_EQ(d.MainButtons, (std::array<int, 4>{1, 0, 1, 1}));
  EXPECT_EQ(d.RemoveMenuBar, 1);
  EXPECT_EQ(d.MainWindowSize, 1);
  EXPECT_EQ(d.Section19[3], "2");
  EXPECT_EQ(TopicStore().TitleMap.Values("Deux"), "deux_nom");
  EXPECT_EQ(d.FieldValues.Text(), "CLE=valeur\r\n");
  EXPECT_EQ(GlobalPages().Names.Text(), "GLOBALENTETE\r\n");
  EXPECT_EQ(GlobalPages().Numbers.Text(), "5\r\n");
  EXPECT_TRUE(d.CurrentFormat);

  WriteProjectFile(dir / "Projet.TBX");
  EXPECT_EQ(ReadBytes(file), tbx.Text());
}

TEST_F(ProjectFileTest, HeadersAndMissingFiles) {
  Tbx tbx;
  tbx.s[1] = {"Tebrix", "1"};
  EXPECT_TRUE(Heard(ReadProjectFile(Write("Ancien.TBX", tbx.Text()))));
  EXPECT_EQ(ProjectData().FormatNumber, "1");
  EXPECT_EQ(TopicStore().IndexRubrique.Items(1)->Text(), "Ancien");
  tbx.s[1] = {"Autre chose", "256"};
  EXPECT_FALSE(Heard(ReadProjectFile(Write("Autre.TBX", tbx.Text()))));
  EXPECT_FALSE(Heard(ReadProjectFile(Write("Vide.TBX", ""))));
  EXPECT_TRUE(told.empty());
  EXPECT_FALSE(Heard(ReadProjectFile(dir / "Absent.TBX")));
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Impossible de lire le fichier :\r\n" + dir / "Absent.TBX");
  // The project's ".cfg" INI follows the file asked for, even a missing one.
  ASSERT_NE(ProjectCfgIni(), nullptr);
  EXPECT_EQ(ProjectCfgIni()->FileName, dir / "Absent.cfg");
}

// A window count of 0 marks an old file: a new project's data under
// "Titre" / "Copyright", nothing after section 4, each title its own name.
TEST_F(ProjectFileTest, AnOldFileGetsDefaults) {
  Tbx tbx;
  tbx.s[4] = {"0"};
  tbx.s[3][11] = "7";  // head of the deleted chain
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text())));
  const TProjectData& d = ProjectData();
  EXPECT_FALSE(d.CurrentFormat);
  EXPECT_EQ(GetDeletedChainHead(), 7);
  EXPECT_EQ(d.Title, "Titre");
  EXPECT_EQ(d.Copyright, "Copyright");
  EXPECT_EQ(d.ExitCaption, "Quitter");
  EXPECT_EQ(d.StyleNames[0], "Titre 1");
  EXPECT_EQ(StoreLists().Bullets.Count(), 5);
  EXPECT_EQ(StoreLists().LinkList.Count(), 0);
  EXPECT_EQ(TopicStore().TitleMap.Text(), "Un=Un\r\nDeux=Deux\r\n");
  EXPECT_EQ(TopicStore().IndexRubrique.Items(3)->Data, 1);  // the outlines stay
  EXPECT_EQ(GlobalPages().Names.Count(), 0);
}

// Each section from 6 on absorbs a line it cannot read with its own rule.
TEST_F(ProjectFileTest, SectionsAbsorbWhatTheyCannotRead) {
  struct Case {
    const char* what;
    std::function<void(Tbx&)> change;
    int last;  // the file ends after this section
    std::function<void(const TProjectData&)> check;
  } cases[] = {
      {"the file ends after section 5", [](Tbx&) {}, 5,
       [this](const TProjectData& d) {
         EXPECT_EQ(StoreLists().TabSets.Count(), 0);
         EXPECT_EQ(StoreLists().Bullets.Count(), 0);
         EXPECT_EQ(d.MenuItems, (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
         EXPECT_EQ(d.MakeGlossary, 7);  // unchanged
         EXPECT_EQ(d.MakeContents, 0);
         EXPECT_FALSE(KeepExistingRtf);
         EXPECT_EQ(d.Conditions, "");
         EXPECT_EQ(d.ExitCaption, "Quitter");
         EXPECT_EQ(d.MainButtons, (std::array<int, 4>{1, 1, 1, 1}));
         EXPECT_EQ(d.RemoveMenuBar, 0);
         EXPECT_EQ(d.MainWindowStyle, 0xCF0000u);
         EXPECT_EQ(d.MainWindowSize, 0);
         EXPECT_EQ(TopicStore().TitleMap.Text(), "Un=Un\r\nDeux=Deux\r\n");
         EXPECT_EQ(d.FieldValues.Count(), 0);
         EXPECT_EQ(GlobalPages().Names.Count(), 0);
       }},
      {"bullet lines without a bar or ending with one are dropped",
       [](Tbx& t) { t.s[7] = {"4", "sans barre", "fin|", "Nom|<<X>>", "|<<Y>>"}; }, 22,
       [](const TProjectData& d) {
         EXPECT_EQ(StoreLists().Bullets.Text(), "Nom|<<X>>\r\n|<<Y>>\r\n");
         EXPECT_EQ(d.ExitCaption, "Sortir");
       }},
      {"a list longer than the file", [](Tbx& t) { t.s[8] = {"5", "a", "b"}; }, 8,
       [](const TProjectData& d) {
         EXPECT_EQ(StoreLists().AccompanyingFiles.Text(), "a\r\nb\r\n");  // what was read stays
         EXPECT_EQ(d.ExitCaption, "Quitter");
       }},
      {"a menu item that is not a number", [](Tbx& t) { t.s[10] = {"0", "0", "0", "0", "0", "0", "0", "0", "x"}; }, 22,
       [](const TProjectData& d) {
         EXPECT_EQ(d.MenuItems, (std::array<int, 9>{1, 1, 1, 1, 1, 1, 1, 1, 1}));
         EXPECT_EQ(d.MakeContents, 1);  // section 11 read in its place
       }},
      {"menu items other than 1 read as 0", [](Tbx& t) { t.s[10] = {"2", "1", "-1", "0", "1", "1", "1", "1", "1"}; }, 22,
       [](const TProjectData& d) { EXPECT_EQ(d.MenuItems[0], 0); EXPECT_EQ(d.MenuItems[2], 0); }},
      {"a window size above 2", [](Tbx& t) { t.s[18] = {"5"}; }, 22,
       [](const TProjectData& d) { EXPECT_EQ(d.MainWindowSize, 2); }},
      {"section 19 cut short", [](Tbx& t) { t.s[19] = {"a", "1", "b"}; }, 19,
       [this](const TProjectData& d) {
         EXPECT_EQ(d.Section19, (std::array<std::string, 7>{"a", "1", "b", "0", "", "", ""}));
         EXPECT_EQ(TopicStore().TitleMap.Text(), "Un=Un\r\nDeux=Deux\r\n");
       }},
      {"a title map shorter than the outline", [](Tbx& t) { t.s[20] = {"1", "Un=un_nom"}; }, 22,
       [this](const TProjectData&) {
         EXPECT_EQ(GetCachedValue(&TopicStore().TitleMap, "Un"), "un_nom");
         EXPECT_EQ(GetCachedValue(&TopicStore().TitleMap, "Deux"), "Deux");
       }},
      {"main buttons read as 1 add their bit to window main",
       [](Tbx& t) { t.s[4][2] = "Titre^0"; t.s[15] = {"1", "0", "0", "1"}; }, 22,
       [](const TProjectData& d) { EXPECT_EQ(d.Windows.Buttons[0], kButtonContents | kButtonPrint); }},
      {"heights that follow the text",
       [](Tbx& t) { t.s[4][3] = "100"; }, 22,
       [](const TProjectData& d) {
         EXPECT_EQ(d.Windows.Maximised[0], 0);
         EXPECT_EQ(d.Windows.HeightFromText[0], 1);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Tbx tbx;
    c.change(tbx);
    ProjectData().MakeGlossary = 7;
    KeepExistingRtf = true;
    ClearValueCache();
    ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text(c.last))));
    c.check(ProjectData());
  }
}

// A line that sections 3 to 5 cannot read resets the project's values but
// keeps the texts read before it and the lists of the outline section.
TEST_F(ProjectFileTest, ErrorsBeforeSection6ResetTheValues) {
  Tbx tbx;
  tbx.s[5].resize(4);  // the file ends inside section 5
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text(5))));
  const TProjectData& d = ProjectData();
  EXPECT_EQ(d.Title, "Titre du projet");
  EXPECT_EQ(d.Copyright, "Copyright");
  EXPECT_EQ(d.IconFile, "icone.ico");
  EXPECT_EQ(d.Citation, "");
  EXPECT_EQ(d.WindowCount, 1);
  EXPECT_EQ(d.Windows.Names[1], "");
  EXPECT_EQ(d.StyleNames[0], "Titre 1");
  EXPECT_EQ(StoreLists().LinkList.Text(), "lien\r\n");
  EXPECT_EQ(StoreLists().PictureList.Text(), "image.png\r\n");
  EXPECT_EQ(TopicStore().TitleMap.Text(), "Un=Un\r\nDeux=Deux\r\n");

  SetDeletedChainHead(9);  // left by a project read before
  tbx = Tbx();
  tbx.s[3][6] = "deux";  // compression is not a number
  tbx.s[3][11] = "7";
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text())));
  EXPECT_EQ(d.Title, "Titre du projet");
  EXPECT_EQ(d.Compression, 0);
  EXPECT_EQ(d.ExitCaption, "Quitter");
  EXPECT_EQ(GetDeletedChainHead(), -1);  // never read
}

// The windows beyond the eleven slots are read and skipped: the sections
// after them stay in their places.
TEST_F(ProjectFileTest, WindowsBeyondElevenAreSkipped) {
  Tbx tbx;
  tbx.s[4] = {"13"};
  for (int i = 0; i < 13; ++i)
    for (const std::string& l : {"f" + IntToStr(i) + "^", std::string("c^0"), std::string("0"), std::string("0"),
                                 std::string("0"), std::string("0"), std::string("640"), std::string("480"),
                                 std::string("0"), std::string("0")})
      tbx.s[4].push_back(l);
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text())));
  const TProjectData& d = ProjectData();
  EXPECT_EQ(d.WindowCount, 11);
  EXPECT_EQ(d.Windows.Names[10], "f10");
  EXPECT_EQ(d.StyleNames[0], "T1");
  EXPECT_EQ(d.ExitCaption, "Sortir");
  EXPECT_EQ(GlobalPages().Numbers.Text(), "5\r\n");
}

// Counts are 32-bit: a list of more than 32,767 lines survives a save and a
// reload, and a count beyond the lines that follow is a read error.
TEST_F(ProjectFileTest, LongListsSurviveAndCountsAreChecked) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Accueil");
  for (int i = 0; i < 40000; ++i) StoreLists().LinkList.Add("lien " + IntToStr(i));
  CloseProjectStore();
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(StoreLists().LinkList.Count(), 40000);
  EXPECT_EQ(StoreLists().LinkList[39999], "lien 39999");
  EXPECT_EQ(ProjectData().ExitCaption, "Quitter");
  CloseTopicStore();

  Tbx tbx;
  tbx.s[2][8] = "2147483647";  // links: far more than the file holds
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text())));
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 3);
  EXPECT_EQ(ProjectData().Title, "");  // section 3 never came: nothing of the project before stays
  EXPECT_EQ(ProjectData().ExitCaption, "Quitter");
  tbx.s[2][0] = "-4";
  ASSERT_TRUE(ReadProjectFile(Write("Projet.TBX", tbx.Text())));
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 0);
}

// Topics that the index list does not cover get new empty records instead
// of sharing another topic's record; a longer index list is read whole.
TEST_F(ProjectFileTest, IndexListsOfAnotherLength) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Un");
  WriteTopicText("Un", "texte un");
  CloseProjectStore();
  Tbx tbx;
  tbx.s[2] = {"4", "Aide", "\tUn", "\tDeux", "\tTrois", "2", "-1", "\t0", "0", "0", "0"};
  tbx.s[22] = {"0"};  // this store holds no global page
  WriteBytes(base + ".TBX", tbx.Text());
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(TopicStore().IndexRubrique.Items(2)->Data, 0);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(3)->Data, 1);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(4)->Data, 2);
  EXPECT_EQ(TopicStore().tslindex.GetText(), "-1\r\n\t0\r\n\t1\r\n\t2\r\n");
  EXPECT_EQ(ReadTopicText("Un"), "texte un");
  EXPECT_EQ(ReadTopicText("Deux"), "");
  EXPECT_EQ(GetTopicNameAt(2), "Trois");
  CloseTopicStore();

  tbx.s[2] = {"2", "Aide", "\tUn", "4", "-1", "\t0", "\t7", "\t8", "0", "0", "0"};
  ASSERT_TRUE(ReadProjectFile(Write("Long.TBX", tbx.Text())));
  EXPECT_EQ(TopicStore().IndexRubrique.Items(2)->Data, 0);
  EXPECT_EQ(ProjectData().Title, "Titre du projet");
}

TEST_F(ProjectFileTest, WritingReplacesTheFileWholeOrNotAtAll) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Accueil");
  SaveProject();
  const std::string file = base + ".TBX";
  const std::string first = ReadBytes(file);
  struct stat before {};
  ::stat(file.c_str(), &before);
  ::chmod(file.c_str(), 0444);  // read-only: made writable and replaced
  ProjectData().ExitCaption = "Fin";
  WriteProjectFile(file);
  struct stat after {};
  ::stat(file.c_str(), &after);
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_NE(after.st_mode & S_IWUSR, 0u);
  EXPECT_NE(ReadBytes(file).find("\r\nFin\r\n"), std::string::npos);

  // A folder in the way of the final rename: the error reaches the caller.
  EXPECT_THROW(WriteProjectFile(dir / "absent/x.TBX"), EInOutError);
  EXPECT_FALSE(FileExists(dir / "absent/x.TBX"));
}

// Values that hold line breaks are written on one line, so that the lines
// after them keep their places.
TEST_F(ProjectFileTest, LineBreaksInsideValuesNeverShiftTheSections) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Accueil");
  ProjectData().Title = "Deux\r\nlignes";
  ProjectData().Conditions = "a\nb";
  StoreLists().LinkList.Add("lien\rcassé"_a);
  TopicStore().TitleMap.Add("x=y\r\nz");
  CloseProjectStore();
  ASSERT_TRUE(OpenTopicStore(base));
  EXPECT_EQ(ProjectData().Title, "Deux  lignes");
  EXPECT_EQ(ProjectData().Conditions, "a b");
  EXPECT_EQ(ProjectData().ExitCaption, "Quitter");
  EXPECT_EQ(TopicStore().TitleMap.Values("x"), "y  z");
}

TEST_F(ProjectFileTest, DefaultsOfANewProject) {
  SetProjectDefaults("Mon aide", "(C) moi", "aide.ico");
  const TProjectData& d = ProjectData();
  EXPECT_EQ(d.Title, "Mon aide");
  EXPECT_EQ(d.Windows.Captions[0], "Mon aide");
  EXPECT_EQ(d.Windows.Buttons[0], 0xFF00u);
  EXPECT_EQ(d.Windows.Width[5], 640);
  EXPECT_EQ(d.IconFile, "aide.ico");
  EXPECT_EQ(d.CompilerPath, "/travail/HCRTF.EXE");
  EXPECT_EQ(d.MainWindowStyle, 0xCF0000u);
  EXPECT_EQ(StoreLists().Bullets.Text(),
            Utf8ToAnsi("Livre Fermé|<<BMP(C,book.png,,,,1,1)>>\r\nLivre Ouvert|<<BMP(C,openbook.png,,,,1,1)>>\r\n"
                       "Page Aide|<<BMP(C,page.png,,,,1,1)>>\r\nCarré Rouge|<<FIG(1,0,0,0,10,10,10)>>\r\n"
                       "Puce ronde|<<FNT(Arial,12,-,G:•)>>\r\n"));
  EXPECT_EQ(d.StyleNames[2], "<<Livre Fermé>>"_a);
  EXPECT_EQ(GetDeletedChainHead(), -1);
}

// Other projects' files: the record numbers, the outline lines and the
// title-to-name map, each read without touching the open project.
TEST_F(ProjectFileTest, OtherProjectsAreReadInPart) {
  Tbx tbx;
  tbx.s[20] = {"1", " Un = un_nom "};
  const std::string file = Write("Autre.TBX", tbx.Text());
  TStringList records, topics, names;
  EXPECT_TRUE(ReadProjectRecordList(records, file));
  EXPECT_EQ(records.Text(), "-1\r\n\t0\r\n\t1\r\n");
  EXPECT_TRUE(ReadProjectTopicList(topics, file));
  EXPECT_EQ(topics.Text(), "Projet\r\n\tUn\r\n\tDeux\r\n");
  EXPECT_TRUE(ReadProjectTopicNames(names, file));
  EXPECT_EQ(names.Text(), "Un=un_nom\r\nDeux=Deux\r\n");
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), 0);

  // The file changed since it was read, at once and at the same size, then
  // given back its last-write time (as an archive restores it): the cached
  // answers are not taken for it.
  TDateTime written = 0;
  ASSERT_TRUE(FileAge(file, written));
  tbx.s[20] = {"1", " Tr = un_mot "};
  tbx.s[2][2] = "\tTr";
  ASSERT_EQ(Write("Autre.TBX", tbx.Text()), file);
  ASSERT_TRUE(SetFileAge(file, written));
  topics.Clear();
  names.Clear();
  EXPECT_TRUE(ReadProjectTopicList(topics, file));
  EXPECT_EQ(topics.Text(), "Projet\r\n\tTr\r\n\tDeux\r\n");
  EXPECT_TRUE(ReadProjectTopicNames(names, file));
  EXPECT_EQ(names.Text(), "Tr=un_mot\r\nDeux=Deux\r\n");
  tbx.s[2][2] = "\tUn";
  tbx.s[20] = {"1", " Un = un_nom "};

  // An old file, and a file cut before section 20: every title is its own name.
  for (int variant = 0; variant < 2; ++variant) {
    Tbx other;
    if (variant == 0) other.s[4] = {"0"};
    names.Clear();
    EXPECT_TRUE(ReadProjectTopicNames(names, Write("Autre" + IntToStr(variant) + ".TBX", other.Text(variant == 0 ? 22 : 17))));
    EXPECT_EQ(names.Text(), "Un=Un\r\nDeux=Deux\r\n");
  }

  TStringList none;
  EXPECT_FALSE(Heard(ReadProjectRecordList(none, dir / "Absent.TBX")));
  EXPECT_FALSE(Heard(ReadProjectTopicList(none, dir / "Absent.TBX")));
  EXPECT_FALSE(Heard(ReadProjectTopicNames(none, dir / "Absent.TBX")));
  EXPECT_EQ(told.size(), 3u);
  tbx.s[1] = {"Pas un projet"};
  EXPECT_FALSE(Heard(ReadProjectRecordList(none, Write("Faux.TBX", tbx.Text()))));
}

// Every reader of a project file answers a missing file with the author's
// message and leaves showing it to its caller: the store's view hears nothing.
TEST_F(ProjectFileTest, AMissingFileIsAnsweredNotShown) {
  const std::string absent = dir / "Absent.TBX";
  TStringList list;
  const struct {
    const char* name;
    std::function<TStoreResult()> read;
  } readers[] = {
      {"fichier de projet", [&] { return ReadProjectFile(absent); }},
      {"enregistrements", [&] { return ReadProjectRecordList(list, absent); }},
      {"rubriques", [&] { return ReadProjectTopicList(list, absent); }},
      {"noms", [&] { return ReadProjectTopicNames(list, absent); }},
  };
  for (const auto& r : readers) {
    SCOPED_TRACE(r.name);
    list.Clear();
    view.LastError.clear();
    const TStoreResult result = r.read();
    EXPECT_FALSE(result.Ok);
    EXPECT_EQ(result.Message, "Impossible de lire le fichier :\r\n" + absent);
    EXPECT_TRUE(view.LastError.empty()) << view.LastError;
    EXPECT_EQ(list.Count(), 0);
  }
  // A file that is there but no project fails without a message.
  const std::string other = Write("Faux.TBX", "Pas un projet\r\n");
  EXPECT_FALSE(ReadProjectFile(other));
  EXPECT_EQ(ReadProjectFile(other).Message, "");
  EXPECT_EQ(ReadProjectRecordList(list, other).Message, "");
}

// The check made before a project opens: a whole file passes and gives the
// records it names; a file cut anywhere, or damaged in its structure, fails.
TEST_F(ProjectFileTest, TheStructureCheckRefusesCutAndDamagedFiles) {
  std::vector<int> records;
  const std::string sound = Tbx().Text();
  ASSERT_TRUE(CheckProjectFile(Write("P.TBX", sound), records));
  EXPECT_EQ(records, (std::vector<int>{0, 1, 5}));  // the two topics, then the global page

  // Cut after any byte: inside a line, or at a line end before the last
  // section. Only the final LF may go, the last line being whole.
  for (std::size_t size = 0; size + 1 < sound.size(); ++size)
    ASSERT_FALSE(CheckProjectFile(Write("P.TBX", sound.substr(0, size)), records)) << size;
  EXPECT_TRUE(CheckProjectFile(Write("P.TBX", sound.substr(0, sound.size() - 1)), records));

  const struct {
    const char* what;
    std::function<void(Tbx&)> change;
    std::function<void(std::string&)> damage;
  } damaged[] = {
      {"another header", [](Tbx& t) { t.s[1][0] = "Varnel"; }, nullptr},
      {"an outline count past the end", [](Tbx& t) { t.s[2][0] = "30"; }, nullptr},
      {"a link count past the end", [](Tbx& t) { t.s[2][8] = "2147483647"; }, nullptr},
      {"a count that is no number", [](Tbx& t) { t.s[6][0] = "x"; }, nullptr},
      {"a negative count", [](Tbx& t) { t.s[12][0] = "-1"; }, nullptr},
      {"the root line indented", [](Tbx& t) { t.s[2][1] = "\tProjet"; }, nullptr},
      {"an outline line two levels below the one before", [](Tbx& t) { t.s[2][3] = "\t\t\tDeux"; }, nullptr},
      {"a record number that is no number", [](Tbx& t) { t.s[2][7] = "\tx1"; }, nullptr},
      {"a block of lines left out from inside one outline line to inside the next", nullptr,
       [](std::string& b) { b.erase(b.find("\tUn") + 2, b.find("\tDeux") + 3 - b.find("\tUn") - 2); }},
      {"NUL bytes in place of a block", nullptr, [](std::string& b) { b.replace(200, 30, std::string(30, '\0')); }},
      {"NUL bytes only", nullptr, [](std::string& b) { b.assign(b.size(), '\0'); }},
  };
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.what);
    Tbx tbx;
    if (c.change) c.change(tbx);
    std::string text = tbx.Text();
    if (c.damage) c.damage(text);
    EXPECT_FALSE(CheckProjectFile(Write("P.TBX", text), records));
  }
  EXPECT_FALSE(CheckProjectFile(dir / "Absent.TBX", records));

  const struct {
    const char* what;
    std::function<void(Tbx&)> change;
    std::vector<int> records;
  } accepted[] = {
      {"an old file, whose structure ends with its window count", [](Tbx& t) {
         t.s[4] = {"0"};
         for (int i = 5; i <= 22; ++i) t.s[static_cast<std::size_t>(i)].clear();
       }, {0, 1}},
      {"an index list shorter than the outline", [](Tbx& t) {
         t.s[2] = {"3", "Projet", "\tUn", "\tDeux", "2", "-1", "\t4", "0", "0", "0"};
       }, {4, 5}},
      {"an index list longer than the outline", [](Tbx& t) {
         t.s[2] = {"2", "Projet", "\tUn", "4", "-1", "\t3", "\t7", "\t8", "0", "0", "0"};
       }, {3, 5}},
      {"a second top-level line and a line going back up", [](Tbx& t) {
         t.s[2] = {"4", "Projet", "\tUn", "\t\tSous", "Autre", "4", "-1", "\t0", "\t\t2", "3", "0", "0", "0"};
       }, {0, 2, 3, 5}},
  };
  for (const auto& c : accepted) {
    SCOPED_TRACE(c.what);
    Tbx tbx;
    c.change(tbx);
    EXPECT_TRUE(CheckProjectFile(Write("P.TBX", tbx.Text()), records));
    EXPECT_EQ(records, c.records);
  }
  // Lines ended by LF alone.
  std::string lf = sound;
  for (std::size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r', at)) lf.erase(at, 1);
  EXPECT_TRUE(CheckProjectFile(Write("P.TBX", lf), records));
}

// The store finds the project's windows by name and takes their colours.
TEST_F(ProjectFileTest, TopicsUseTheProjectsWindows) {
  ASSERT_TRUE(OpenTopicStore(base));
  Add("Un");
  TProjectData& d = ProjectData();
  d.WindowCount = 2;
  d.Windows.Names[1] = "pop";
  d.Windows.FixedZoneColour[1] = clRed;
  d.Windows.ScrollingZoneColour[1] = static_cast<TColor>(0x808080);
  d.Windows.Names[2] = "hors compte";
  SetTopicWindow("Un", "pop");
  EXPECT_EQ(GetTopicWindowIndex("Un"), 1);
  TColor fixed = clBlack, scrolling = clBlack;
  GetTopicWindowInfo("Un", fixed, scrolling);
  EXPECT_EQ(fixed, clRed);
  EXPECT_EQ(scrolling, static_cast<TColor>(0x808080));
  SetTopicWindow("Un", "hors compte");  // a slot past the window count names no window
  EXPECT_EQ(GetTopicWindowIndex("Un"), 1);
}
