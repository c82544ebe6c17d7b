// The built-ins over the open project as scripts call them: the outline and
// topic properties, topic texts and lists, generated topics and the search
// data, keywords, object properties, the glossary and footnotes. The fixture
// is a project made by the topic store and opened by the project object: ten
// topics on three levels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/checkers.h"
#include "library_test_support.h"
#include "platform/external_check.h"
#include "project/containers/keyword_store.h"
#include "project/object/compile_log.h"
#include "project/object/project_window.h"
#include "project/object/vr_project.h"
#include "project/store/dyna_topic.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/def_css.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/script_pool.h"
#include "publish/engine/script_side_effects.h"
#include "publish/engine/toolbox_css_links.h"
#include "project/containers/file_project.h"
#include "publish/engine/vr_publish_project.h"
#include "publish/links/jumps.h"
#include "publish/links/link_targets.h"
#include "publish/pages/def_link.h"
#include "publish/pages/topic_page_writer.h"
#include "publish/renderers/text_renderers.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_objects.h"
#include "script/engine/script_test_support.h"
#include "script/library/insert_script_dialog.h"
#include "script/library/library_state.h"
#include "script/library/outline_functions.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/publication_state/compile_variables.h"
#include "services/publication_state/publish_state.h"
#include "services/text/encoding.h"
#include "services/text/string_routines.h"
#include "services/toolbox/css_routines.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/topic_data.h"
#include "styles/model/html_css.h"

void PrepareWorkFolder(const std::string& folder);
void ResetProjectState();

namespace {

// Windows-1252 text from the UTF-8 of this file.
std::string A(const char* utf8) { return Utf8ToAnsi(utf8); }

class ProjectBuiltins : public TLibraryTest {
 protected:
  static void SetUpTestSuite() {
    RegisterTestNatives();
    RegisterListTestNatives();
    // Topic texts converted by scripts run their codes, components included.
    RegisterTextAndPictureRenderers();
    RegisterLinkRenderers();
  }

  void SetUp() override {
    TLibraryTest::SetUp();
    ResetProjectState();
    InitTopicStore();
    SetProjectWindow(&window);
    PrepareWorkFolder(work);
    MakeProjectObject();
    file = MakeProject();
    ASSERT_TRUE(project->OpenProject(file));
    Select(0);
  }

  void TearDown() override {
    DynaTopics().Clear();
    if (project) project->CloseProject();
    project.reset();
    ResetProjectState();
    TLibraryTest::TearDown();
  }

  void MakeProjectObject() {
    TProjectStartup s;
    s.WorkFolder = work;
    s.ProgramFolder = DefaultProgramDataFolder();
    s.ProgramName = "varnel";
    project = std::make_unique<TkaskVrProject>(s);
  }

  // Parent line (from 1, the project line being 1), title and text of each topic.
  struct TTopicSpec {
    int parent;
    std::string title, text;
  };
  virtual std::vector<TTopicSpec> Topics() {
    return {
        {1, "Accueil", "<<DEBUT ZONE FIXE>>Titre<<FIN ZONE FIXE>>\r\nBienvenue ici.\r\nSuite"},
        {2, "Premiers pas", "Premier texte"},
        {3, "Installer", "Installer le programme"},
        {3, "Configurer", "Configurer"},
        {2, A("Réglages"), "Les réglages"},
        {1, A("Référence"), "Tout"},
        {7, "Commandes", "Les commandes"},
        {7, A("Commandes avancées"), "Plus"},
        {1, A("L'été (suite)"), "Texte"},
        {1, "Glossaire", "Termes"},
    };
  }

  std::string MakeProject() {
    const std::string base = projects / "Aide/Aide";
    ForceFolder(projects / "Aide");
    EXPECT_TRUE(OpenTopicStore(base));
    const std::vector<TTopicSpec> topics = Topics();
    for (const auto& t : topics) {
      TStringList lines;
      lines.SetText(t.text);
      TNewTopic n;
      n.Lines = &lines;
      EXPECT_GT(AddTopic(t.title, t.parent, t.title, n), 0) << t.title;
    }
    CloseProjectStore();
    return AnsiPath(FsPath(base + ".tbx"));
  }

  // A whole source when it declares variables, else a body.
  std::string Play(const std::string& script) { return script.starts_with("var") ? RunSource(script) : Run(script); }

  // Makes topic n the current topic, as the publication does.
  void Select(int n) {
    project->CurrentIndex = n + 2;
    project->CurrentTopic = TopicStore().IndexRubrique.Items(n + 2)->Text();
  }

  TempDir projects;
  TProjectWindow window;
  std::unique_ptr<TkaskVrProject> project;
  std::string file;
};

struct TCase {
  const char* body;
  const char* output;
};

TEST_F(ProjectBuiltins, OutlineShapeTitlesAndNumbers) {
  const TCase cases[] = {
      {"Write(IntToStr(GetTopicCount))", "9"},
      {"Write(GetTitreOf(3) + '|' + GetTitreOf(99) + '|' + GetTitreOf(-3))", "Configurer|Accueil|Accueil"},
      {"Write(GetTitreReelOf(-1) + '|' + GetNomOf(2) + '|' + GetTitreReelOf(-2) + '|')", "Aide|Installer||"},
      {"Write(IntToStr(GetNumOf('Configurer')) + ' ' + IntToStr(GetNumOf('absent')) + ' ' + IntToStr(GetNumOf('')))",
       "3 -2 -2"},
      {"Write(IntToStr(GetLevelOf(0)) + IntToStr(GetLevelOf(2)) + ' ' + IntToStr(GetLevelOf(10)) + ' ' + "
       "IntToStr(GetLevelOf(-3)) + ' ' + IntToStr(GetLevelOf(-1)))",
       "24 -1 -1 1"},
      {"Write(GetParentOf(0) + '|' + GetParentOf(3) + '|' + GetParentOf(12) + '|')", "Aide|Premiers pas||"},
      {"Write(GetParentLevelOf(3, 2) + '|' + GetParentLevelOf(3, 5) + '|')", "Accueil||"},
      {"Write(TestStr(IsChildOf(3, 3)) + TestStr(IsChildOf(3, 0)) + TestStr(IsChildOf(3, 4)) + "
       "TestStr(IsChildOf(40, 40)))",
       "TrueTrueFalseFalse"},
      // The position of the last child minus the topic's own: sub-topics of
      // the earlier children count, those of the last do not.
      {"Write(IntToStr(GetChildCountOf(0)) + IntToStr(GetChildCountOf(1)) + IntToStr(GetChildCountOf(2)) + "
       "IntToStr(GetChildCountOf(99)))",
       "4200"},
      {"Write(GetTitre + '|' + GetTitreReel + '|' + GetNom + '|' + IntToStr(GetNum) + '|' + GetParent + '|' + "
       "IntToStr(GetChildCount))",
       "Accueil|Accueil|Accueil|0|Aide|4"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  // A title cut at the title separator ("$" by default).
  EXPECT_EQ(Run("Write(GetShortTitre('Court$long'))"), "Court");
}

TEST_F(ProjectBuiltins, RssModeReadsThePublicationVariables) {
  CompileVariables().SetValue("_RSS_NUM", "5");
  CompileVariables().SetValue("_RSS_TITLE", "Nouvelles$du jour");
  UseRssOutlineFunctions(true);
  const std::string rss = Run("Write(GetTitre + '|' + GetTitreReel + '|' + IntToStr(GetNum))");
  UseRssOutlineFunctions(false);
  EXPECT_EQ(rss, "Nouvelles|Configurer|3");
  EXPECT_EQ(Run("Write(GetTitre + '|' + IntToStr(GetNum))"), "Accueil|0");
}

TEST_F(ProjectBuiltins, RssModeIsSwitchedByScriptsAndEndsWithTheRun) {
  CompileVariables().SetValue("_RSS_TITLE", "Nouvelles");
  EXPECT_EQ(Run("StartRSS; Write(GetTitre)"), "Nouvelles");
  EXPECT_EQ(CompileVariables().GetValue("_RSS_"), "true");
  // Compiled programs call the switched routines too.
  EXPECT_EQ(Run("Write(GetTitre); StopRSS; Write('|' + GetTitre)"), "Nouvelles|Accueil");
  EXPECT_EQ(CompileVariables().GetValue("_RSS_"), "");
  // A run that ends, well or badly, goes through the compile-state reset:
  // RSS mode does not outlive it.
  EXPECT_EQ(Run("StartRSS"), "");
  ResetCompileState();
  EXPECT_EQ(Run("Write(GetTitre)"), "Accueil");
  EXPECT_EQ(CompileVariables().GetValue("_RSS_"), "");
}

TEST_F(ProjectBuiltins, CurrentTopicWindowsMacrosAndTraces) {
  struct TWindows : TProjectFileAccess {
    std::vector<std::string> WindowNames() override { return {"main", "second", "popup"}; }
  } windows;
  SetProjectFileAccess(&windows);
  SetTopicWindow("Installer", "popup");
  Select(3);  // Configurer, under "Premiers pas"
  const TCase cases[] = {
      {"Write(IntToStr(getRubriqueActive))", "5"},
      {"Write(GetTitreFromMacro('Up()') + '|' + GetTitreFromMacro('Next()'))", "Premiers pas|R\xE9glages"},
      // A place outside the outline changes nothing.
      {"setRubriqueActive(0); setRubriqueActive(99); setRubriqueActive(-1); Write(GetTitre)", "Configurer"},
      {"setRubriqueActive(4); Write(GetTitre + IntToStr(getRubriqueActive) + IntToStr(GetNum))", "Installer42"},
      // Every built-in that reads the current topic follows it.
      {"Write(GetTitreFromMacro('Up()') + '|' + GetParent)", "Premiers pas|Premiers pas"},
      {"Write(GetWinOf(2) + '|' + GetWinOf(-5) + '|' + GetWinOf(-1) + '|' + GetWinOf(1))", "popup|main|main|main"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  SetProjectFileAccess(nullptr);

  ASSERT_TRUE(project->Log);
  project->Log->BeginTopic("Accueil");
  project->DebugMode = false;
  EXPECT_EQ(Run("Debug('cach\xE9')"), "");
  project->DebugMode = true;
  EXPECT_EQ(Run("Debug('visible')"), "");
  project->DebugMode = false;
  ASSERT_NE(project->Log->CurrentSection, nullptr);
  // In debug mode the compiler also logs its own time; the traces are the entries of kind 3.
  std::vector<std::string> traces;
  for (const TLogEntry& e : project->Log->CurrentSection->Entries)
    if (e.Kind == 3) traces.push_back(e.Text);
  EXPECT_EQ(traces, std::vector<std::string>{"visible"});
}

TEST_F(ProjectBuiltins, GeneratedTopicIsKnownByItsName) {
  DynaTopics().SetText("Index des mots", "texte");
  project->CurrentIndex = -1;
  project->CurrentTopic = "Index des mots";
  EXPECT_EQ(Run("Write(GetTitre + '|' + GetTitreReel)"), "Index des mots|Index des mots");
}

TEST_F(ProjectBuiltins, TopicFlagsAndTheirSideEffects) {
  EXPECT_EQ(Run("Write(TestStr(IsCompil(1)) + TestStr(GetTableMatiere('Premiers pas')) + "
                "TestStr(IsPopup(1)) + IntToStr(GetStyleOf(1)))"),
            "TrueTrueFalse1");
  EXPECT_EQ(Run("SetCompil('Premiers pas', False); SetTableMatiere('Installer', False); "
                "Write(TestStr(IsCompil(1)) + TestStr(GetTableMatiere('Premiers pas')) + "
                "TestStr(GetTableMatiere('Installer')))"),
            "FalseFalseFalse");
  // While a topic is rendered for another purpose nothing changes.
  ScriptSideEffects = false;
  EXPECT_EQ(Run("SetCompil('Premiers pas', True); SetTableMatiere('Installer', True); "
                "Write(TestStr(IsCompil(1)) + TestStr(GetTableMatiere('Installer')))"),
            "FalseFalse");
  ScriptSideEffects = true;
  // An out-of-range number means topic 0.
  EXPECT_EQ(Run("Write(TestStr(IsCompil(99)) + IntToStr(GetStyleOf(-7)))"), "True1");
}

TEST_F(ProjectBuiltins, DatesOrderingAndModifiedTopics) {
  const char* created[] = {"03/02/2020 10:00:00", "01/02/2020 09:00:00", "05/02/2021 08:00:00",
                           "02/02/2020 11:00:00", "04/02/2020 12:00:00", "06/02/2020 13:00:00",
                           "07/02/2020 14:00:00", "08/02/2020 15:00:00", "09/02/2020 16:00:00",
                           "10/02/2019 17:00:00"};
  for (int i = 0; i < 10; ++i) {
    const std::string title = TopicStore().IndexRubrique.Items(i + 2)->Text();
    SetTopicDate(title, created[i], true);
    SetTopicDate(title, i == 4 ? "01/06/2024 10:00:01" : "01/01/2020 00:00:00", false);
  }
  // Oldest first, the last topic of the outline included.
  EXPECT_EQ(RunSource("var l: integer; begin l := TestNewList; "
                      "Write(IntToStr(GetAllTopicOrderByCreationDate(l)) + ' ' + TestListText(l)) end."),
            A("10 Glossaire|Premiers pas|Configurer|Accueil|Réglages|Référence|Commandes|Commandes avancées|"
              "L'été (suite)|Installer|"));
  const std::string modifiedSince = "var l: integer; begin l := TestNewList; "
                                    "GetAllTopicModified(l); Write(IntToStr(GetAllTopicModified(l)) + ' ' + "
                                    "Copy(TestListText(l), 1, 8)) end.";
  TIniFile32* ini = GetAppIni();
  ASSERT_NE(ini, nullptr);
  // A project never published, or one whose date cannot be read, has every
  // topic modified.
  for (const char* datepub : {"", "n'importe quoi", "32/13/2020 10:00:00"}) {
    ini->WriteString(project->GetProjectName(), "datepub", datepub);
    EXPECT_EQ(RunSource(modifiedSince), "10 Accueil|") << datepub;
  }
  ini->WriteString(project->GetProjectName(), "datepub", "01/06/2024 10:00:00");
  EXPECT_EQ(RunSource(modifiedSince), A("1 Réglages"));
  EXPECT_EQ(Run("Write(IntToStr(GetAllTopicModified(0)))"), "0");
  // Any kind but "creation" orders by modification, newest first.
  EXPECT_EQ(RunSource("var l: integer; begin l := TestNewList; GetListTopic('', l); OrderTopicByDate(l, 'autre'); "
                      "Write(Copy(TestListText(l), 1, 9)); OrderTopicByDate(l, 'creation'); "
                      "Write(Copy(TestListText(l), 1, 10)) end."),
            A("Réglages|Installer|"));
}

TEST_F(ProjectBuiltins, LinksPagesAndIdentifiers) {
  const TCase cases[] = {
      {"Write(LinkTo(1, ''))", "<<MCR(JI(qchPath,`Premiers pas'):Premiers pas)>>"},
      {"Write(LinkTo(1, 'ici'))", "<<MCR(JI(qchPath,`Premiers pas'):Premiers pas^\xA8ici)>>"},
      {"Write(SignetToHtml('2e partie'))", "#_2E_PARTIE"},
      {"Write(SignetToHtml('2nd'))", "#_2ND"},
      {"Write(IntToStr(Length(GUIDTopic('Accueil'))))", "32"},
      {"Write(TestStr(GUIDTopic('Accueil') = GUIDTopic('Accueil')) + TestStr(GUIDTopic('Accueil') = "
       "GUIDTopic('Installer')))",
       "TrueFalse"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  // A title with a quote and parentheses is named by its record in the macro.
  EXPECT_EQ(Run("Write(LinkTo(8, ''))"),
            "<<MCR(JI(qchPath,`@" + IntToStr(GetTopicRecord(A("L'été (suite)"))) + "'):" + A("L'été (suite)") + ")>>");
  GetAppIni()->WriteString(project->GetProjectName(), "URLBASE", "http://exemple.org/aide");
  EXPECT_EQ(Run("Write(BaseUrl)"), "http://exemple.org/aide/");
  const std::string page = Run("Write(TitreToHtmlFile('Installer'))");
  EXPECT_FALSE(page.empty());
  EXPECT_EQ(page.find('/'), std::string::npos) << page;
  EXPECT_EQ(Run("Write(UrlTopic('Installer'))"), "http://exemple.org/aide/" + page);
}

TEST_F(ProjectBuiltins, TopicTextsAndLists) {
  const TCase cases[] = {
      {"Write(GetTextOf('', 'premiers pas'))", "Premier texte\r\n"},
      {"Write(GetTextOf('', 2))", "Installer le programme\r\n"},
      {"Write(GetTextOf('', 'absent') + GetTextOf('', 50) + GetTextOf('Inconnu', 'Accueil') + '|')", "|"},
      // A project name is never taken as a path.
      {"Write(GetTextOf('../Aide/Aide', 'Accueil') + GetTextOf('/etc/passwd', 0) + '|')", "|"},
      {"Write(FirstLineTopic('Accueil'))", "Bienvenue ici."},
      {"var l: integer; begin l := TestNewList; Write(IntToStr(GetListTopic('', l)) + ' ' + TestListText(l)) end.",
       "10 Accueil|Premiers pas|Installer|Configurer|R\xE9glages|R\xE9" "f\xE9rence|Commandes|Commandes avanc\xE9" "es|"
       "L'\xE9t\xE9 (suite)|Glossaire|"},
      // Whole titles only: "Commandes" is not "Commandes avancées".
      {"var l: integer; begin l := TestNewList; Write(IntToStr(GetListChildTopic('', 'Commandes', l))); "
       "Write(IntToStr(GetListChildTopic('', 'Premiers pas', l)) + TestListText(l)); "
       "Write(IntToStr(GetListChildTopic('', 'Glossaire', l)) + TestListText(l)); "
       "Write(IntToStr(GetListChildTopic('', 'Comm', l))); end.",
       "13Premiers pas|Installer|Configurer|1Glossaire|0"},
      {"Write(IntToStr(GetListTopic('', 0)))", "0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Play(c.body), c.output) << c.body;
  // The first line comes from the cache until the project's caches are emptied.
  WriteTopicText("Accueil", "Autre\r\n");
  EXPECT_EQ(Run("Write(FirstLineTopic('Accueil'))"), "Bienvenue ici.");
  project->ClearProjectCaches();
  EXPECT_EQ(Run("Write(FirstLineTopic('Accueil'))"), "Autre");
}

TEST_F(ProjectBuiltins, GeneratedTopics) {
  EXPECT_EQ(Run("SetDynaTopic('Un', 'texte un'); SetDynaTopic('Deux', 'texte deux'); "
                "Write(IntToStr(GetDynaTopicCount) + GetDynaTopicName(1) + '|' + GetDynaTopic('un') + '|' + "
                "GetDynaTopic('absent') + GetDynaTopicName(5))"),
            "2texte deux\r\n|texte un\r\n|");
  ScriptSideEffects = false;
  Run("SetDynaTopic('Trois', 'x'); SetDynaTopicSearch('Quatre', 'y', 'z')");
  ScriptSideEffects = true;
  EXPECT_EQ(DynaTopics().Count(), 2);
}

TEST_F(ProjectBuiltins, SearchDataIsEscapedWrittenOnceAndReadableBack) {
  // The publication root is the open project's folder.
  const std::string data = IncludeTrailingPathDelimiter(PublicationRoot()) + "html/tip_data.js";
  // A preview writes nothing.
  Run("SetDynaTopicSearch('Page', 'texte', 'contenu')");
  ResetCompileState();
  EXPECT_FALSE(FileExists(data));
  SetRunning(true);
  PublishState().OutputHtml = true;
  EXPECT_EQ(Run("SetDynaTopicSearch('Page', 'texte', 'contenu'); SetDynaTopicSearch('Page', 'texte', 'encore')"), "");
  for (int i = 0; i < 50; ++i) Run("SetDynaTopicSearch('P" + IntToStr(i) + "', 't', 'c')");
  EXPECT_FALSE(FileExists(data)) << "written at the end of the run only";
  ResetCompileState();
  ASSERT_TRUE(FileExists(data));
  TStringList lines;
  lines.SetText(ReadFileBytes(data));
  EXPECT_EQ(lines.Count(), 52);
  EXPECT_EQ(lines[0], "var s = new Array();");
  EXPECT_TRUE(lines[1].starts_with("s[0]=\"Page^")) << lines[1];
  // An existing file keeps its lines; the same page is not entered twice.
  Run("SetDynaTopicSearch('Page', 'texte', 'x'); SetDynaTopicSearch('Nouvelle', 't', 'c')");
  ResetCompileState();
  lines.SetText(ReadFileBytes(data));
  EXPECT_EQ(lines.Count(), 53);
  EXPECT_TRUE(lines[52].starts_with("s[51]=\"Nouvelle^")) << lines[52];
  // Titles and texts are JavaScript-escaped: a reader gets them back as written.
  Run("SetDynaTopicSearch('a\\b \"c\" </script>'#10'd', 't', 'c')");
  ResetCompileState();
  SetRunning(false);
  lines.SetText(ReadFileBytes(data));
  ASSERT_EQ(lines.Count(), 54);
  EXPECT_TRUE(lines[53].starts_with("s[52]=\"a\\\\b 'c' <\\/script>\\nd^")) << lines[53];
  if (std::system("node --version >/dev/null 2>&1") != 0)
    VARNEL_CHECKER_MISSING() << "node absent: the file is not read back";
  const std::string check = dir / "lire.js";
  WriteBytes(check, "var fs = require('fs'); eval(fs.readFileSync(process.argv[2], 'latin1'));\n"
                    "process.stdout.write(s.length + '|' + s[0].split('^')[0] + '|' + s[52].split('^')[0]);\n");
  const std::string out = dir / "lu.txt";
  // The file system may hold the folder under another letter case.
  ASSERT_EQ(std::system(("node " + check + " \"" + FsPath(data).string() + "\" > " + out).c_str()), 0);
  EXPECT_EQ(ReadBytes(out), "53|Page|a\\b 'c' </script>\nd");
}

TEST_F(ProjectBuiltins, KeywordsOfTopicsAndPictures) {
  ASSERT_TRUE(project->TopicKeywords);
  TkaskVrKeyWord& keys = *project->TopicKeywords;
  keys.AddKeyWord("Accueil", "Impression", "", "");
  keys.AddKeyWord("Accueil", "Configuration", "", "");
  keys.AddKeyWord("Installer", "Impression", "", "");
  keys.AddKeyWord("Configurer", "Configuration", "", "");
  project->SaveTopicKeywords();
  TIniFile32* ini = project->GetKeywordIni();
  ini->WriteString("Premiers pas", "KEY0", "Menu>haut, Outils ;A%Lien, Autre;k%petit");
  const TCase cases[] = {
      {"Write(IntToStr(GetKeysOf(1)) + GetKey(0) + '|' + GetKeySignet(0) + '|' + GetKey(1) + '|' + GetKeySignet(1) + "
       "'|' + GetKey(9))",
       "5Menu|haut|Outils||"},
      {"Write(IntToStr(GetKeysNoteOf(1, 'k')) + GetKey(0) + GetKey(1))", "2MenuOutils"},
      {"Write(IntToStr(GetKeysNoteOf(1, 'A')) + GetKey(0) + GetKey(1))", "2LienAutre"},
      {"var l: integer; begin l := TestNewList; "
       "Write(IntToStr(GetTopicsForKey('Impression+Configuration', l)) + TestListText(l)); l := TestNewList; "
       "Write(IntToStr(GetTopicsForKey('Impression-Configuration', l)) + TestListText(l)); l := TestNewList; "
       "Write(IntToStr(GetTopicsForKey('Impression, Configuration', l)) + TestListText(l)); l := TestNewList; "
       "Write(IntToStr(GetTopicsForKey('absent', l))); end.",
       "1Accueil|1Installer|4Accueil|Installer|Accueil|Configurer|0"},
      {"Write(IntToStr(GetTopicsForKey('x', 0)))", "0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Play(c.body), c.output) << c.body;
}

TEST_F(ProjectBuiltins, ScriptsGiveTopicsKeywordsDuringAPublicationOnly) {
  ASSERT_TRUE(project->TopicKeywords);
  // A preview adds nothing.
  EXPECT_EQ(Run("SetKeyOf(2, 'Impression')"), "");
  EXPECT_EQ(project->TopicKeywords->GetKeyWordTopics("Impression"), nullptr);
  SetRunning(true);
  const TCase cases[] = {
      {"SetKeyOf(2, 'Impression')", ""},
      {"SetKeyOf(3, 'KLink(`x:R\xE9seau)')", ""},
      {"SetKeyOf(-9, 'Accueil rapide')", ""},  // a number outside: topic 0
      {"SetKeyOf(2, 'rien:)')", ""},
  };
  for (const TCase& c : cases) EXPECT_EQ(Run(c.body), c.output) << c.body;
  SetRunning(false);
  const struct {
    const char* keyword;
    const char* topic;
  } added[] = {{"Impression", "Installer"}, {"R\xE9seau", "Configurer"}, {"Accueil rapide", "Accueil"}};
  // Saved with the project: a fresh read of the keyword file has them.
  project->LoadTopicKeywords();
  for (const auto& k : added) {
    const TStringList* topics = project->TopicKeywords->GetKeyWordTopics(k.keyword);
    ASSERT_NE(topics, nullptr) << k.keyword;
    EXPECT_GE(topics->IndexOf(k.topic), 0) << k.keyword;
  }
  EXPECT_EQ(project->TopicKeywords->KeyWordCount(), 3);
}

TEST_F(ProjectBuiltins, ObjectPropertiesAndLanguages) {
  const TCase cases[] = {
      {"SetObjet('couleur', 'rouge'); Write(GetObjet('Accueil', 'couleur') + GetObjet(0, 'couleur'))", "rougerouge"},
      {"SetObjet('couleur', ''); Write(GetObjet('Accueil', 'couleur') + '|')", "|"},
      {"SetObjetTopic(2, 'note', 'a=b'#13#10'c'); Write(GetObjet('Installer', 'note'))", "a=b\r\nc"},
      {"var k, v: integer; begin k := TestNewList; v := TestNewList; "
       "Write(IntToStr(GetObjets('Installer', k, v)) + TestListText(k) + TestListText(v)); "
       "Write(IntToStr(GetObjets('Installer', k, 0))); end.",
       "1note|a=b\r\nc|0"},
      {"SetGlobalObjet('theme', 'bleu'); Write(GetObjet('Configurer', 'theme'))", "bleu"},
      {"Write(GetTopicLang('Accueil'))", "fr"},
      {"SetObjetTopic('Accueil', '_LANG_', 'de'); Write(GetTopicLang('Accueil') + GetTopicLang(1))", "defr"},
      {"Write(LangToTxt('Bonjour'))", "Bonjour"},
  };
  for (const TCase& c : cases) EXPECT_EQ(Play(c.body), c.output) << c.body;
  // Nothing is written while side effects are off.
  ScriptSideEffects = false;
  EXPECT_EQ(Run("SetObjet('x', '1'); SetObjetTopic('Accueil', 'y', '2'); SetGlobalObjet('z', '3'); "
                "Write(GetObjet('Accueil', 'x') + GetObjet('Accueil', 'y') + GetObjet('', 'z') + '|')"),
            "|");
  ScriptSideEffects = true;
}

TEST_F(ProjectBuiltins, OutputStyleSheets) {
  OutputSheets().Clear();
  BeginPageInjection();
  const std::string main = project->GetProjectName() + "_vr.css";
  EXPECT_EQ(Run("SetCss('', 'h1', 'color', 'red'); SetCss('', 'h1', 'color', ''); "
                "SetCssDuplicate('autre.css', 'p', 'margin', '1px'); SetCssDuplicate('autre.css', 'p', 'margin', '2px'); "
                "MergeCss('print', 'body { color: black }', False); MergeCss('../../dehors/x.css', 'a { color: blue }', False); "
                "LinkCss('lien.css', 'print'); LinkCss('lien.css', 'print'); LinkCss('autre.css', '')"),
            "");
  EXPECT_EQ(OutputSheets().Sheet(main).GetPropertyValue("h1", "color"), "red");
  const std::string duplicated = OutputSheets().Sheet("autre.css").GetRuleDeclarations("p");
  EXPECT_NE(duplicated.find("1px"), std::string::npos) << duplicated;
  EXPECT_NE(duplicated.find("2px"), std::string::npos) << duplicated;
  EXPECT_EQ(OutputSheets().Sheet(project->GetProjectName() + "_print_vr.css").GetPropertyValue("body", "color"), "black");
  // A sheet named with a folder stays a sheet of the output folder.
  EXPECT_TRUE(OutputSheets().HasSheet("x.css"));
  EXPECT_EQ(PageHeadText, "<link rel=\"stylesheet\" type=\"text/css\" href=\"lien.css\" media=\"print\" />\r\n");
  EXPECT_EQ(RunSource("var a, b: string; begin Write(TestStr(UrlAssociee('url:page.htm@cadre', a, b)) + a + '|' + b); "
                      "Write(TestStr(UrlAssociee('rouge', a, b)) + a + '|' + b) end."),
            "Truepage.htm|cadreFalserouge|rouge");
  OutputSheets().Clear();
}

// Sheets read, copied, given fonts and libraries; their media and conditions
// reach the link lines, and every sheet written parses as CSS.
TEST_F(ProjectBuiltins, StyleSheetsReadCopiedAndImported) {
  TPublishCssToolboxLinks cssLinks;
  TInstalled<TCssToolboxLinks> installed{CssToolboxLinks, SetCssToolboxLinks, &cssLinks};
  OutputSheets().Clear();
  BeginPageInjection();
  const std::string folder = IncludeTrailingPathDelimiter(PublicationRoot());
  WriteBytes(folder + "copie.css", "h2 { color: navy }\r\n");
  ForceFolder(work + "SYSTEM.VRN/CSS/Bleu");
  WriteBytes(work + "SYSTEM.VRN/CSS/Bleu/css.css", ".t { color: blue }\r\n");
  WriteBytes(work + "SYSTEM.VRN/CSS/Bleu/fond.gif", "GIF89a");
  ASSERT_EQ(Run("SetCss('a.css', 'h1', 'color', 'red'); SetCss('b.css', 'h1', 'color', 'blue'); "
                "SetCss('b.css', 'p', 'margin', '0'); SetCss('*', 'em', 'color', 'green')"),
            "");
  const std::string main = project->GetProjectName() + "_vr.css";
  const TCase cases[] = {
      // The first sheet of the set that answers, and its name; none: both empty.
      {"var s: string; begin Write(GetCssPropriete('h1', 'color', s) + '|' + s + '|' + "
       "GetCssPropriete('p', 'margin', s) + '|' + s + '|' + GetCssPropriete('p', 'absent', s) + '|' + s + '|') end.",
       "red|a.css|0|b.css|||"},
      {"var s: string; begin Write(GetCssElement('em', s) + '|' + s + '|' + GetCssElement('h6', s) + '|' + s + '|') end.",
       "color:green|a.css|||"},
      // A font description becomes declarations of the selector ("-": left out).
      {"Write(FonteToCss('a.css', 'h5', 'Verdana,12,-,-') + '|' + FonteToCss('a.css', 'h6', '-,-,$0000FF,-'))",
       "Font-Size:12pt; Font-Family:Verdana|Color:#FF0000"},
      // A sheet file not yet held is read, the rule copied and the file written back.
      {"CopyCss('copie.css', 'h2', 'h3'); var s: string; begin Write(GetCssPropriete('h3', 'color', s) + s) end.",
       "navycopie.css"},
      {"ImportLibCss('', 'Bleu'); ImportLibCss('vide.css', 'Absente'); var s: string; begin "
       "Write(GetCssPropriete('.t', 'color', s) + '|' + s) end.",
       "blue|AIDE_vr.css"},
      {"ImportLibCss('', '../../dehors')", "!ImportLibCss : acc\xE8s refus\xE9 hors du projet : ../../dehors"},
  };
  for (const TCase& c : cases) {
    std::string body = c.body;
    // A call before the declarations runs first, in a body of its own.
    if (const std::size_t var = body.find("; var "); var != std::string::npos) {
      EXPECT_EQ(Run(body.substr(0, var)), "") << c.body;
      body.erase(0, var + 2);
    }
    EXPECT_EQ(Play(body), c.output) << c.body;
  }
  EXPECT_EQ(OutputSheets().Sheet(main).GetPropertyValue(".t", "color"), "blue");
  EXPECT_TRUE(FileExists(project->ProjectFolder + "IMAGES.VRN/fond.gif"));
  EXPECT_FALSE(OutputSheets().HasSheet("vide.css"));
  const std::string copied = ReadFileBytes(folder + "copie.css");
  EXPECT_NE(copied.find("h3"), std::string::npos) << copied;
  // A held sheet keeps what scripts put into it when a rule is copied (its
  // file is not read over it); the file is written even where none was.
  EXPECT_EQ(Run("SetCss('copie.css', 'h2', 'margin', '1px'); CopyCss('copie.css', 'h2', 'h5'); "
                "SetCss('neuve.css', 'h2', 'color', 'red'); CopyCss('neuve.css', 'h2', 'h4')"),
            "");
  EXPECT_EQ(OutputSheets().Sheet("copie.css").GetPropertyValue("h5", "margin"), "1px");
  EXPECT_NE(ReadFileBytes(folder + "copie.css").find("1px"), std::string::npos);
  EXPECT_EQ(OutputSheets().Sheet("neuve.css").GetPropertyValue("h4", "color"), "red");
  EXPECT_NE(ReadFileBytes(folder + "neuve.css").find("h4"), std::string::npos);

  // Media and conditions reach the page's link lines; a sheet of the set is
  // never linked by the script as well.
  EXPECT_EQ(Run("SetMediaCss('a.css', 'print'); SetCssConditional('b.css', 'lt IE 8'); LinkCss('a.css', 'print'); "
                "LinkCss('b.css', ''); LinkCss('lien.css', ''); LinkCss('lien.css', '')"),
            "");
  EXPECT_EQ(PageHeadText, "<link rel=\"stylesheet\" type=\"text/css\" href=\"lien.css\" />\r\n");
  const std::string tags = OutputSheets().GetLinkTags("");
  EXPECT_NE(tags.find("href=\"a.css\" media=\"print\""), std::string::npos) << tags;
  EXPECT_NE(tags.find("<!--[if lt IE 8]>\r\n  <link rel=\"stylesheet\" type=\"text/css\" href=\"b.css\""),
            std::string::npos)
      << tags;

  const std::string out = dir / "sortie";
  ForceFolder(out);
  const std::vector<std::string> written = OutputSheets().SaveSheets(out);
  ASSERT_GE(written.size(), 4u);
  OutputSheets().Clear();
  if (std::system("/usr/bin/python3 -c 'import tinycss2' 2>/dev/null") != 0)
    VARNEL_CHECKER_MISSING() << "tinycss2 absent: the sheets are not parsed";
  const std::string check = dir / "lire.py";
  WriteBytes(check, "import sys, tinycss2\n"
                    "bad = 0\n"
                    "for name in sys.argv[1:]:\n"
                    "    for rule in tinycss2.parse_stylesheet(open(name, encoding='latin-1').read(), True, True):\n"
                    "        items = [rule] if rule.type != 'qualified-rule' else "
                    "tinycss2.parse_declaration_list(rule.content, True, True)\n"
                    "        bad += sum(1 for i in items if i.type == 'error')\n"
                    "print(bad)\n");
  std::string command = "/usr/bin/python3 " + check;
  for (const std::string& name : written) command += " '" + out + "/" + name + "'";
  const std::string result = dir / "erreurs.txt";
  ASSERT_EQ(std::system((command + " > " + result).c_str()), 0);
  EXPECT_EQ(ReadBytes(result), "0\n");
}

TEST_F(ProjectBuiltins, GlossaryAndFootnotes) {
  StoreLists().Definitions.Clear();
  StoreLists().Definitions.Add("alpha=[cat] La lettre");
  StoreLists().Definitions.Add("beta=Seconde");
  // The pages that linked each term, in order, once each, whatever the case.
  DefinitionLinks().Clear();
  DefinitionLinks().AddLink("Alpha", "Accueil");
  DefinitionLinks().AddLink("alpha", "Installer");
  DefinitionLinks().AddLink("ALPHA", "accueil");
  EXPECT_EQ(Run("Write(IntToStr(GetDefLinkCount('alpha')) + GetDefLink('Alpha', 0) + '|' + GetDefLink('alpha', 1) + '|' + "
                "GetDefLink('alpha', 2) + GetDefLink('alpha', -1) + IntToStr(GetDefLinkCount('beta')) + GetDefLink('beta', 0))"),
            "2Accueil|Installer|0");
  DefinitionLinks().Clear();
  // External links met: caption and address; an index outside them ends the script.
  LinkState().ExternalLinks = {"Site=http://exemple.org/?a=b", "Doc=https://doc.exemple.org"};
  const std::string url = "var a, b: string; begin Write(IntToStr(GetUrlCount)); GetUrl(%d, a, b); Write(a + '|' + b) end.";
  EXPECT_EQ(RunSource(ReplaceAll(url, "%d", "0")), "2Site|http://exemple.org/?a=b");
  EXPECT_EQ(RunSource(ReplaceAll(url, "%d", "1")), "2Doc|https://doc.exemple.org");
  for (const char* index : {"2", "-1"})
    EXPECT_EQ(RunSource(ReplaceAll(url, "%d", index)), "!GetUrl : indice de liste hors limites (" + std::string(index) + ")");
  ResetLinkState();
  EXPECT_EQ(Run("Write(IntToStr(GetDefCount) + GetDefTerme(0) + '|' + GetDef(0) + '|' + GetDef(1) + '|' + "
                "GetDefTerme(2) + GetDef(-1) + '|')"),
            "2alpha| La lettre|Seconde||");
  // Notes of the current topic, one of them a reference to a note of another topic.
  TIniFile32* bro = project->GetTopicPropertiesIni();
  const std::string accueil = IntToStr(GetTopicRecord("Accueil"));
  const std::string installer = IntToStr(GetTopicRecord("Installer"));
  bro->WriteString("notesbas." + accueil, "n1", "Une note");
  bro->WriteString("notesbas." + accueil, "n2", ":" + installer + "@x");
  bro->WriteString("notesbas." + installer, "x", "Note d'ailleurs");
  TIniFile32* ini = GetAppIni();
  ini->WriteString(project->GetProjectName(), "StartNote", "[");
  ini->WriteString(project->GetProjectName(), "EndNote", "]");
  ini->WriteString(project->GetProjectName(), "TitreNote", "Notes");
  EXPECT_EQ(RunSource("var i, t: integer; a, b: string; r: Boolean; begin i := TestNewList; "
                      "t := TestNewList; Write(IntToStr(GetNotes(i, t, a, b, r)) + a + b + TestStr(r) + "
                      "TestListText(i) + TestListText(t) + GetTitreNotes); end."),
            "2[]Falsen1|n2|Une note|Note d'ailleurs|Notes");
}

TEST_F(ProjectBuiltins, BookmarksOfATopic) {
  ASSERT_TRUE(WriteTopicText("Installer", "<<ICB(Intro  )>>Texte <<ICB(2nd)>> et <<ICB(Intro)>>\r\n"));
  project->ClearProjectCaches();
  // Collected once per topic, sorted, each once, trimmed; a name that begins
  // with a digit is not a valid anchor and gets "_" in front.
  EXPECT_EQ(Run("Write(IntToStr(GetSignetCount('Installer')) + GetSignetOf('Installer', 0) + '|' + "
                "GetSignetOf('Installer', 1) + '|' + GetSignetOf('Installer', 2) + GetSignetOf('Installer', -1) + '|')"),
            "2_2nd|Intro||");
  EXPECT_EQ(Run("Write(IntToStr(GetSignetCount('Premiers pas')) + GetSignetOf('absent', 0) + '|')"), "0|");
}

TEST_F(ProjectBuiltins, LinkToATitleHoldingTheEndOfACode) {
  // ">>" in a title would close the macro code early: the macro names the
  // topic by its record and the caption breaks the pair.
  const std::string title = RenameTopic("Configurer", "Suite >> fin", 5);
  ASSERT_EQ(title, "Suite >> fin");
  const std::string record = IntToStr(GetTopicRecord(title));
  ASSERT_NE(record, "-1");
  EXPECT_EQ(Run("Write(LinkTo(3, ''))"), "<<MCR(JI(qchPath,`@" + record + "'):Suite > > fin)>>");
  EXPECT_EQ(Run("Write(LinkTo(3, 'a'))"), "<<MCR(JI(qchPath,`@" + record + "'):Suite > > fin^\xA8" "a)>>");
}

TEST_F(ProjectBuiltins, MarkupConvertedOnlyDuringAnHtmlOutputAndNeverWithinItself) {
  // A script that converts markup while its own text is being converted.
  ForceFolder(project->ProjectFolder + "SCRIPT");
  WriteScript(project->ProjectFolder + "SCRIPT/imbrique.spr", "begin Write('[' + VrtoHtml('dedans') + ']') end.");
  const std::string outer = "Write(VrtoHtml('avant <<REF(imbrique.spr)>> apr\xE8s'))";
  EXPECT_EQ(Run(outer), "") << "no HTML output is being written";
  SetRunning(true);
  PublishState().OutputHtml = true;
  EXPECT_EQ(Run("Write(VrtoHtml('simple'))"), "simple");
  const std::string html = Run(outer);
  EXPECT_NE(html.find("avant"), std::string::npos) << html;
  EXPECT_NE(html.find("[]"), std::string::npos) << "the nested conversion is empty: " << html;
  EXPECT_EQ(html.find("dedans"), std::string::npos) << html;
  // The guard is released: the next conversion works again.
  EXPECT_EQ(Run("Write(VrtoHtml('encore'))"), "encore");
  SetRunning(false);
}

// A component kept outside the content is appended to the project's list
// or the topic's, in the project's settings store, line by line.
TEST_F(ProjectBuiltins, ComponentsOutsideTheContentAreAppendedToTheirList) {
  ASSERT_TRUE(AppendNoSourceComponent(NoSourceListName(true, 0), "menu.spr", "a=1"));
  ASSERT_TRUE(AppendNoSourceComponent(NoSourceListName(true, 0), "pied.spr", ""));
  ASSERT_TRUE(AppendNoSourceComponent(NoSourceListName(false, 3), "menu.spr", "b=2"));
  TFileProject store(ChangeFileExt(file, ".rvr"));
  std::string text;
  ASSERT_TRUE(store.ReadStreamText("Projet.nosource", text));
  EXPECT_EQ(text, "menu.spr:a=1\r\npied.spr:\r\n");
  ASSERT_TRUE(store.ReadStreamText("3.nosource", text));
  EXPECT_EQ(text, "menu.spr:b=2\r\n");
}

}  // namespace

// The bundled scripts that read the outline, keywords, related topics,
// bookmarks, the glossary and the notes, over a project made by the system's
// own writers: no built-in is replaced.
class BundledScriptsOverAProject : public ProjectBuiltins {
 protected:
  std::vector<TTopicSpec> Topics() override {
    return {
        {1, "Accueil", "Intro"},
        {2, "Brouillon", "Pas fini"},
        {3, "Ebauche", "Plus tard"},
        {2, "Installer", "<<ICB(Suite)>>Texte <<ICB(fig1)>> et <<ICB(Intro)>>"},
        {5, "Windows", "Sous Windows"},
        {1, "Annexe", "La fin"},
    };
  }

  void SetUp() override {
    ProjectBuiltins::SetUp();
    if (HasFatalFailure()) return;
    // Brouillon is left out of the publication, Annexe out of the contents.
    ASSERT_EQ(Run("SetCompil('Brouillon', False); SetTableMatiere('Annexe', False)"), "");
    TIniFile32* keys = project->GetKeywordIni();
    keys->WriteString("Accueil", "KEY0", "Chat, Installation>Intro");
    keys->WriteString("Brouillon", "KEY0", "Secret");
    keys->WriteString("Installer", "KEY0", "Installation, Chat, chat");
    keys->WriteString("Windows", "KEY0", "Windows");
    keys->WriteString("Annexe", "KEY0", "avion");
    TIniFile32* bro = project->GetTopicPropertiesIni();
    const std::string installer = IntToStr(GetTopicRecord("Installer"));
    bro->WriteString("voiraussi." + installer, "0", "Windows");
    bro->WriteString("voiraussi." + installer, "1", "Brouillon");
    bro->WriteString("voiraussi." + installer, "2", "Accueil");
    bro->WriteString("notesbas." + installer, "n1", A("Première note"));
    bro->WriteString("notesbas." + installer, "n2", "Seconde");
    TIniFile32* ini = GetAppIni();
    ini->WriteString(project->GetProjectName(), "StartNote", "[");
    ini->WriteString(project->GetProjectName(), "EndNote", "]");
    StoreLists().Definitions.Clear();
    StoreLists().Definitions.Add("Chat=" + A("Un félin"));
    StoreLists().Definitions.Add("Chien=" + A("Un canidé"));
    DefinitionLinks().Clear();
    DefinitionLinks().AddLink("Chat", "page1.htm");
    DefinitionLinks().AddLink("chat", "page2.htm");
    SetRunning(true);
    PublishState().OutputHtml = true;
    // The topic being published.
    Select(3);
  }

  void TearDown() override {
    SetRunning(false);
    StoreLists().Definitions.Clear();
    DefinitionLinks().Clear();
    ProjectBuiltins::TearDown();
  }

  // The output of a bundled script run with its parameters, or "!" and the error.
  std::string Bundled(const std::string& script, const std::string& parameters) {
    TScriptRunReport report;
    const std::string output = RunScriptFile(work + "SYSTEM.VRN/SCRIPT/" + script, parameters, &report);
    return report.Error.empty() ? output : "!" + report.Error;
  }

  // The page of a topic as the publication names it.
  std::string Page(const std::string& title) { return Run("Write(TitreToHtmlFile('" + title + "'))"); }
};

TEST_F(BundledScriptsOverAProject, EveryScriptWritesItsExactOutput) {
  const std::string accueil = Page("Accueil"), ebauche = Page("Ebauche"), installer = Page("Installer"),
                    windows = Page("Windows"), annexe = Page("Annexe"), brouillon = Page("Brouillon");
  ASSERT_FALSE(accueil.empty());
  struct TScriptCase {
    const char* script;
    const char* parameters;
    std::string output;
  };
  const TScriptCase cases[] = {
      // A level never opens more than one list deeper (Ebauche's parent is
      // not published); "all" ignores the contents flag.
      {"listoftopic.spr", "expandable=false,name=webhelp-toc,cssclass=webhelp-toc-list,maxlevel=8,target=VueRubrique,all=true",
       "<ul id=\"webhelp-toc\" class=\"webhelp-toc-list\">"
       "<li><a href=\"" + accueil + "\" target=\"VueRubrique\">Accueil</a><ul>"
       "<li><a href=\"" + ebauche + "\" target=\"VueRubrique\">Ebauche</a></li>"
       "<li><a href=\"" + installer + "\" target=\"VueRubrique\">Installer</a><ul>"
       "<li><a href=\"" + windows + "\" target=\"VueRubrique\">Windows</a></li></ul></li></ul></li>"
       "<li><a href=\"" + annexe + "\" target=\"VueRubrique\">Annexe</a></li></ul>"},
      {"listoftopic.spr", "expandable=true,maxlevel=2",
       "<ul id=\"toc\" class=\"toc-list expandable\"><li><a href=\"" + accueil + "\">Accueil</a><ul>"
       "<li><a href=\"" + installer + "\">Installer</a></li></ul></li></ul>"},
      {"listoftopic.spr", "FirstTopic=.,LastTopic=.,MaxLevel=9,all=true",
       "<ul id=\"toc\" class=\"toc-list\"><li><a href=\"" + installer + "\">Installer</a><ul>"
       "<li><a href=\"" + windows + "\">Windows</a></li></ul></li></ul>"},
      {"listoftopic.spr", "FirstTopic=Accueil,LastTopic=Ebauche,all=true",
       "<ul id=\"toc\" class=\"toc-list\"><li><a href=\"" + accueil + "\">Accueil</a><ul>"
       "<li><a href=\"" + ebauche + "\">Ebauche</a></li></ul></li></ul>"},
      {"glossaryterme.spr", "CaptionLink=Voir:",
       A("<dl class=\"glossaire\"><dt id=\"chat\">Chat</dt><dd>Un félin <span class=\"glossaire-liens\">Voir: "
         "<a href=\"page1.htm\">page1.htm</a>, <a href=\"page2.htm\">page2.htm</a></span></dd>"
         "<dt id=\"chien\">Chien</dt><dd>Un canidé</dd></dl>")},
      {"notes.spr", "id=NotesPage,Titre=Notes de bas de page",
       A("<div class=\"notes\" id=\"NotesPage\"><p class=\"notes-titre\">Notes de bas de page</p><ol class=\"notes-liste\">"
         "<li id=\"note-n1\"><a class=\"note-retour\" href=\"#appel-n1\">[1]</a> Première note</li>"
         "<li id=\"note-n2\"><a class=\"note-retour\" href=\"#appel-n2\">[2]</a> Seconde</li></ol></div>")},
      {"tocsignet.spr", "skip=FIG*",
       "<ul class=\"tocsignet\"><li><a href=\"#INTRO\">Intro</a></li><li><a href=\"#SUITE\">Suite</a></li></ul>"},
      // Words in alphabetical order whatever their case; a topic carrying a
      // word twice counts once; the most used words get the largest size;
      // the words of a topic left out of the publication do not count.
      {"tag-cloud.spr", "",
       "<div class=\"tag-cloud\"><a class=\"tag-1\" href=\"" + annexe + "\" title=\"1 rubrique(s)\">avion</a> "
       "<a class=\"tag-5\" href=\"" + accueil + "\" title=\"2 rubrique(s)\">Chat</a> "
       "<a class=\"tag-5\" href=\"" + accueil + "\" title=\"2 rubrique(s)\">Installation</a> "
       "<a class=\"tag-1\" href=\"" + windows + "\" title=\"1 rubrique(s)\">Windows</a></div>"},
      {"key-index.spr", "",
       "<div class=\"key-index\"><p class=\"key-index-lettre\">A</p><dl><dt>avion</dt><dd><a href=\"" + annexe +
       "\">Annexe</a></dd></dl><p class=\"key-index-lettre\">C</p><dl><dt>Chat</dt><dd><a href=\"" + accueil +
       "\">Accueil</a>, <a href=\"" + installer + "\">Installer</a></dd></dl><p class=\"key-index-lettre\">I</p><dl>"
       "<dt>Installation</dt><dd><a href=\"" + accueil + "#INTRO\">Accueil</a>, <a href=\"" + installer +
       "\">Installer</a></dd></dl><p class=\"key-index-lettre\">W</p><dl><dt>Windows</dt><dd><a href=\"" + windows +
       "\">Windows</a></dd></dl></div>"},
      {"linkedtopic.spr", "Filtre=all,Style=list",
       "<ul class=\"linkedtopic\"><li><a href=\"" + windows + "\">Windows</a></li><li><a href=\"" + brouillon +
       "\">Brouillon</a></li><li><a href=\"" + accueil + "\">Accueil</a></li></ul>"},
      {"linkedtopic.spr", "Filtre=publiees,Style=inline",
       "<p class=\"linkedtopic\"><a href=\"" + windows + "\">Windows</a>, <a href=\"" + accueil + "\">Accueil</a></p>"},
  };
  for (const TScriptCase& c : cases) EXPECT_EQ(Bundled(c.script, c.parameters), c.output) << c.script << ":" << c.parameters;

  // Notes numbered in Roman numerals; a topic without notes gets no empty list.
  GetAppIni()->WriteString(project->GetProjectName(), "romain", "1");
  EXPECT_NE(Bundled("notes.spr", "").find("<a class=\"note-retour\" href=\"#appel-n2\">[II]</a> Seconde</li>"),
            std::string::npos);
  Select(4);
  EXPECT_EQ(Bundled("notes.spr", ""), "");
  EXPECT_EQ(Bundled("tocsignet.spr", ""), "");

  // The glossary page of a PDF document is topic markup.
  PublishState().OutputPdf = true;
  EXPECT_EQ(Bundled("glossaryterme.spr", "CaptionLink=Voir:"),
            A("<<FNT(Arial,16,$804000,G:Glossaire)>><<¶>>\r\n<<FNT(-,-,-,G:Chat)>> : Un félin<<¶>>\r\n"
              "<<FNT(-,-,-,G:Chien)>> : Un canidé<<¶>>\r\n"));
}

// The same project published as web help by the real driver and page
// writers, its topics calling the bundled scripts: every page passes the HTML
// checker and the search data reads back in a JavaScript engine.
TEST_F(BundledScriptsOverAProject, AWebHelpPublicationPassesTheChecker) {
  // Pages in HTML 5, the document type the checker knows.
  GetAppIni()->WriteInteger(project->GetProjectName(), "doctype", 3);
  const struct {
    const char* title;
    int line;  // in the outline
    const char* text;
    const char* shows;  // what the topic's page holds of its scripts
  } topics[] = {
      {"Accueil", 2, "<<REF(listoftopic.spr:all=true)>>\r\nIntro", "<ul id=\"toc\" class=\"toc-list\">"},
      {"Installer", 5, "<<ICB(Suite)>>Texte <<ICB(Intro)>>\r\n<<REF(tocsignet.spr)>>\r\n<<REF(notes.spr)>>\r\n"
                    "<<REF(linkedtopic.spr:Filtre=all)>>",
       "<div class=\"notes\" id=\"NotesPage\">"},
      {"Windows", 6, "<<REF(key-index.spr)>>\r\n<<REF(tag-cloud.spr)>>", "<div class=\"tag-cloud\">"},
      {"Annexe", 7, "<<REF(glossaryterme.spr)>>", "<dl class=\"glossaire\">"},
  };
  for (const auto& t : topics) ASSERT_TRUE(WriteTopicText(t.title, t.text)) << t.title;
  project->ClearProjectCaches();
  SetRunning(false);
  TVrPublishProject publish;
  TPageTopicWriter writer;
  TPublishRun run(publish);
  run.State.OutputHtml = run.State.PagesByName = run.State.OutputWebHelp = true;
  CompileProject(run, writer, "", 0);
  ASSERT_EQ(run.RunCompleted, 1) << run.ErrorText;
  for (const auto& t : topics) {
    const std::string page = ReadFileBytes(run.HtmlFolder + publish.TopicPage(t.line));
    EXPECT_NE(page.find(t.shows), std::string::npos) << t.title << "\n" << page;
  }
  std::vector<std::string> pages;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(run.HtmlFolder)))
    if (entry.path().extension() == ".htm") pages.push_back(entry.path().string());
  // The topics' pages (the project names them), the contents, the index and both search pages.
  ASSERT_GE(pages.size(), 5u);
  if (const auto r = RunVnu(pages)) {
    EXPECT_EQ(r->exitCode, 0) << r->output;
  }
}
