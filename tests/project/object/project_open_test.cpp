// Opening and closing a project through the project object: the project
// folder it prepares, the data file and its two backups, the periodic save,
// the topic remembered between sessions, failures that leave nothing open,
// and moving a project.
#include <gtest/gtest.h>

#include "project/containers/kask_zip.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "publish/engine/publication_root.h"
#include "project_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {

// The lines of the text as one entry of a data file.
void PutEntryLines(const std::string& dataFile, const std::string& entry, const std::string& text) {
  TkaskZIP zip;
  zip.Open(dataFile);
  TStringList lines;
  lines.SetText(text);
  zip.AddStrings(entry, lines);
  zip.Close();
}

class ProjectOpening : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Aide", {{"Accueil", "Bienvenue"}, {"Installation", "Pas 1"}, {"Usage", "Menu"}});
    dat = ChangeFileExt(file, ".dat");
  }

 public:
  std::string file, dat;
};

TEST_F(ProjectOpening, MissingFileChangesNothing) {
  EXPECT_FALSE(project->OpenProject(projects / "absent/absent.tbx"));
  EXPECT_FALSE(project->OpenProject(""));
  EXPECT_TRUE(project->ProjectFile.empty());
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_FALSE(window.Busy);
}

TEST_F(ProjectOpening, NewDataFileOpensEmptyAndIsWrittenOnClose) {
  Open(file);
  EXPECT_EQ(project->ProjectFolder, ExtractFilePath(ExpandFileName(file)));
  EXPECT_EQ(project->GetProjectName(), "AIDE");
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(project->Variables->Count(), 0);
  EXPECT_EQ(project->StatusColors->Text(), "1979602\r\n12615808\r\n15112960\r\n5876338\r\n");
  EXPECT_EQ(project->StatusColors->Objects(0), 1979602);
  EXPECT_FALSE(FileExists(dat + ".bak-open"));
  EXPECT_FALSE(window.Busy);
  EXPECT_EQ(PublicationRoot(), project->ProjectFolder);
  for (const char* folder : {"MODELES.VRN", "IMAGES.VRN", "DATABASE.VRN", "RESTAURATION.VRN", "HLP16", "HLP32", "HTMLHELP",
                             "HTML", "SCRIPT", "LOG.VRN"})
    EXPECT_TRUE(DirectoryExists(project->ProjectFolder + folder)) << folder;
  project->CloseProject();
  EXPECT_TRUE(project->ProjectFile.empty());
  EXPECT_FALSE(IsProjectOpen());
  EXPECT_EQ(PublicationRoot(), "");
  ASSERT_TRUE(FileExists(dat));
  EXPECT_EQ(ReadBytes(dat + ".bak-close"), ReadBytes(dat));
  EXPECT_EQ(ZipEntry(dat, "data/statutc.txt"), "1979602\r\n12615808\r\n15112960\r\n5876338\r\n");
  EXPECT_NE(ZipEntry(dat, "data/proprietes.txt").find("_LAST_TOPIC_=Accueil\r\n"), std::string::npos);

  // The next opening keeps the data file as it was in ".dat.bak-open".
  const std::string before = ReadBytes(dat);
  Open(file);
  EXPECT_EQ(ReadBytes(dat + ".bak-open"), before);
}

TEST_F(ProjectOpening, LogFolderGetsTheScriptIconsAndTheirRules) {
  Open(file);
  const std::string log = project->ProjectFolder + "LOG.VRN/";
  EXPECT_TRUE(FileExists(log + "autotitre.png"));
  EXPECT_TRUE(FileExists(log + "log-error-topic.png"));
  EXPECT_NE(project->Log->ExtraCss.find(".autotitre{background-image:url(autotitre.png)}\r\n"), std::string::npos);
  EXPECT_NE(project->Log->ExtraCss.find(".topic-error{background-image:url(log-error-topic.png)}\r\n"), std::string::npos);
  // An icon made once is not made again.
  WriteBytes(log + "autotitre.png", "mien");
  project->CloseProject();
  Open(file);
  EXPECT_EQ(ReadBytes(log + "autotitre.png"), "mien");
}

TEST_F(ProjectOpening, CompiledScriptsAreDeletedExceptZoomedPicturesOutsidePdf) {
  struct Case {
    const char* file;
    bool kept;
  } cases[] = {
      {"SCRIPT/a.bin", false},        {"SCRIPT/sous/b.bin", false}, {"SCRIPT/zoom1.bin", true},
      {"SCRIPT/pdf/zoom2.bin", false}, {"SCRIPT/a.spr", true},      {"SCRIPT/Zoom3.bin", true},
  };
  const std::string folder = ExtractFilePath(file);
  for (const Case& c : cases) WriteBytes(folder + c.file, "x");
  Open(file);
  for (const Case& c : cases) EXPECT_EQ(FileExists(folder + c.file), c.kept) << c.file;

  // The same rule at construction, for the work folder's scripts.
  for (const Case& c : cases) WriteBytes(work / (std::string("SYSTEM.VRN/") + c.file), "x");
  MakeProjectObject();
  for (const Case& c : cases) EXPECT_EQ(FileExists(work / (std::string("SYSTEM.VRN/") + c.file)), c.kept) << c.file;
}

TEST_F(ProjectOpening, LastTopicIsSelectedAgain) {
  Open(file);
  EXPECT_EQ(project->CurrentTopic, "Accueil");
  window.SelectTreeLine(TopicStore().IndexRubrique.GetTextItem("Usage"));
  EXPECT_EQ(project->CurrentTopic, "Usage");
  project->CloseProject();
  EXPECT_NE(ZipEntry(dat, "data/proprietes.txt").find("\r\n_LAST_TOPIC_=Usage\r\n"), std::string::npos);
  Restart(file);
  EXPECT_EQ(project->CurrentTopic, "Usage");
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), TopicStore().IndexRubrique.GetTextItem("Usage"));

  // A remembered title that no longer exists gives the first topic.
  project->SetProjectVariable("_LAST_TOPIC_", "Disparue");
  project->SaveProjectData();
  project->CurrentTopic = "Disparue";
  project->CloseProject();
  Open(file);
  EXPECT_EQ(TopicStore().IndexRubrique.SelectedItem(), 2);
  EXPECT_EQ(project->CurrentTopic, "Accueil");
}

// Each way a project can fail to open leaves no project open and its files
// as they were.
TEST_F(ProjectOpening, FailureLeavesNothingOpen) {
  struct Case {
    const char* name;
    std::function<void(ProjectOpening&)> damage;
  } cases[] = {
      {"damaged data file", [](ProjectOpening& t) { WriteBytes(t.dat, "PK\x03\x04 ceci n'est pas une archive"); }},
      {"unreadable project file", [](ProjectOpening& t) { WriteBytes(t.file, "pas un fichier de projet\r\n"); }},
      {"damaged status entry",
       [](ProjectOpening& t) {
         PutEntryLines(t.dat, "data/statut.txt", "1=2\r\n2=4\r\n");
         ASSERT_TRUE(DamageZipEntry(t.dat, "data/statut.txt"));
       }},
      {"damaged project variables", [](ProjectOpening& t) { ASSERT_TRUE(DamageZipEntry(t.dat, "data/proprietes.txt")); }},
      {"status colour that is no number",
       [](ProjectOpening& t) { PutEntryLines(t.dat, "data/statutc.txt", "1\r\nrouge\r\n3\r\n4\r\n"); }},
  };
  // A good backup exists from an earlier session.
  Open(file);
  project->SetProjectVariable("Bon", "oui");
  project->CloseProject();
  Open(file);
  project->CloseProject();
  const std::string goodBackup = ReadBytes(dat + ".bak-open");
  ASSERT_FALSE(goodBackup.empty());

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string keep = ReadBytes(dat), keepFile = ReadBytes(file);
    c.damage(*this);
    const std::string damagedDat = ReadBytes(dat), damagedFile = ReadBytes(file);
    EXPECT_FALSE(project->OpenProject(file));
    EXPECT_TRUE(project->ProjectFile.empty());
    EXPECT_TRUE(project->ProjectFolder.empty());
    EXPECT_FALSE(IsProjectOpen());
    EXPECT_FALSE(project->DataArchive->IsOpen());
    EXPECT_EQ(project->Variables->Count(), 0);
    EXPECT_FALSE(window.Busy);
    EXPECT_EQ(ReadBytes(dat), damagedDat);
    EXPECT_EQ(ReadBytes(file), damagedFile);
    EXPECT_EQ(ReadBytes(dat + ".bak-open"), goodBackup);
    // Closing what did not open does nothing.
    project->CloseProject();
    EXPECT_EQ(ReadBytes(dat), damagedDat);
    WriteBytes(dat, keep);
    WriteBytes(file, keepFile);
  }
  Open(file);
  EXPECT_EQ(project->GetProjectVariable("Bon"), "oui");
}

// An entry read only on demand (a language's tables, a translation) that is
// damaged reads as missing: the project opens, the reads answer empty instead
// of raising out of the project object, and closing keeps the damaged entry
// as it was.
TEST_F(ProjectOpening, AnEntryDamagedAfterTheOpeningReadsAsMissing) {
  const std::string english = "EN \"English\"";
  Open(file);
  project->SetProjectLanguages(english);
  project->SaveTocTable(english, "Accueil=Home\r\n");
  project->SaveTopicTranslation("Accueil", english, "ABC", "Welcome");
  project->CloseProject();
  ASSERT_TRUE(DamageZipEntry(dat, "lang/EN-toc"));
  ASSERT_TRUE(DamageZipEntry(dat, "lang/0/EN"));

  Open(file);
  EXPECT_EQ(project->LoadTocTable(english), "");
  EXPECT_EQ(project->LoadTopicTranslation("Accueil", english), "");
  EXPECT_NE(project->DataArchive->DamagedEntry(), "");
  project->CloseProject();
  TkaskZIP zip;
  zip.Open(dat);
  TMemoryStream stream;
  zip.ExtractToStream("lang/EN-toc", stream);
  EXPECT_EQ(zip.DamagedEntry(), "lang/EN-toc");
}

TEST_F(ProjectOpening, PeriodicSaveTakesTheDataInMemoryAfterFiveMinutes) {
  Open(file);
  project->CloseProject();  // the data file exists from here
  Open(file);
  const std::string before = ReadBytes(dat);
  project->SetProjectVariable("Auteur", "Moi, même");
  project->CssConditionalComments->Add("ie.css=lt IE 8");
  project->SetTopicStatus("Usage", "2");
  project->StatusColors->Put(0, "255");
  const std::uint64_t last = project->LastFlushTick;
  project->FlushArchiveIfDue(last + 299999);
  EXPECT_EQ(ReadBytes(dat), before);
  project->FlushArchiveIfDue(last + 300000);
  EXPECT_EQ(ReadBytes(dat), before);
  project->FlushArchiveIfDue(last + 300001);
  EXPECT_NE(project->LastFlushTick, last);
  EXPECT_NE(ZipEntry(dat, "data/proprietes.txt").find("Auteur=Moi%44% même\r\n"), std::string::npos);
  EXPECT_EQ(ZipEntry(dat, "data/css-conditional-comments.txt"), "ie.css=lt IE 8\r\n");
  EXPECT_EQ(ZipEntry(dat, "data/statut.txt"), project->GetTopicId("Usage") + "=2\r\n");
  EXPECT_EQ(ZipEntry(dat, "data/statutc.txt").substr(0, 5), "255\r\n");
  // The next save is five minutes after this one.
  const std::string saved = ReadBytes(dat);
  project->SetProjectVariable("Auteur", "Autre");
  project->FlushArchiveIfDue(project->LastFlushTick + 1000);
  EXPECT_EQ(ReadBytes(dat), saved);
}

// The linked projects' folders: every known project that exists, looked up
// when they are first asked for and not by the opening itself, which would
// look each known project up on disk before the window shows anything. So a
// project made known after the opening but before the first question is
// among them.
TEST_F(ProjectOpening, KnownProjectsAreLookedUpWhenTheirFoldersAreFirstAsked) {
  const std::string other = MakeProject("Autre", {{"Accueil", "ailleurs"}});
  const std::string later = MakeProject("Tardif", {{"Accueil", "plus tard"}});
  TIniFile32& ini = *project->AppIni;
  ini.WriteString("Projets", "Nombre de Projets", "3");
  ini.WriteString("Projets", "P0", "Aide");
  ini.WriteString("Projets", "P1", "Autre");
  ini.WriteString("Projets", "P2", "Absent");
  ini.WriteString("Aide", "Répertoire du projet"_a, ExtractFilePath(file));
  ini.WriteString("Autre", "Répertoire du projet"_a, ExtractFilePath(other));
  Open(file);
  ini.WriteString("Projets", "Nombre de Projets", "4");
  ini.WriteString("Projets", "P3", "Tardif");
  ini.WriteString("Tardif", "Répertoire du projet"_a, ExtractFilePath(later));

  const auto folders = [&] {
    std::vector<std::string> v;
    const TFastStringList& linked = project->LinkedFolders();
    for (int i = 0; i < linked.Count(); ++i) v.push_back(linked[i]);
    return v;
  };
  const auto folderOf = [](const std::string& projectFile) {
    return AnsiLowerCase(IncludeTrailingPathDelimiter(ExpandFileName(ExtractFilePath(projectFile))));
  };
  const std::vector<std::string> expected{folderOf(file), folderOf(other), folderOf(later)};
  EXPECT_EQ(folders(), expected);
  EXPECT_EQ(folders(), expected) << "asked again: the same list";

  // The next opening looks them up afresh: a project no longer known leaves.
  project->CloseProject();
  ini.WriteString("Projets", "Nombre de Projets", "2");
  Open(file);
  EXPECT_EQ(folders(), (std::vector<std::string>{folderOf(file), folderOf(other)}));
}

TEST_F(ProjectOpening, MovingTheOpenProjectReopensItFromItsNewFolder) {
  project->AppIni->WriteString("Projets", "Nombre de Projets", "1");
  project->AppIni->WriteString("Projets", "P0", "Aide");
  project->AppIni->WriteString("Aide", "Répertoire du projet"_a, ExtractFilePath(file));
  Open(file);
  project->SetProjectVariable("Avant", "deplacement");
  const std::string target = projects / "ailleurs/";
  ForceFolder(target);
  EXPECT_TRUE(project->MoveProjectTo("aide", target));
  EXPECT_FALSE(DirectoryExists(projects / "Aide"));
  EXPECT_EQ(ExpandFileName(project->ProjectFolder), ExpandFileName(target + "Aide/"));
  EXPECT_TRUE(IsProjectOpen());
  EXPECT_EQ(project->GetProjectVariable("Avant"), "deplacement");
  EXPECT_EQ(project->AppIni->ReadString("Aide", "Répertoire du projet"_a, ""), ExpandFileName(target + "Aide"));

  // Onto its own folder: nothing moves, the project opens again where it is.
  const std::string where = project->ProjectFile;
  EXPECT_FALSE(project->MoveProjectTo("Aide", target));
  EXPECT_EQ(project->ProjectFile, where);
  EXPECT_TRUE(IsProjectOpen());
}

}  // namespace
