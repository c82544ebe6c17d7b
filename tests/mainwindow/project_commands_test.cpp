// The main window's project commands as the author uses them: opening another
// project from the open dialog, closing with a restore point, making and
// restoring points, deleting, compacting and recovering projects, the timer,
// and importing topics. Dialogs are filled and clicked; the disk is checked.
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "common/checkers.h"
#include "common/modal_dialogs.h"
#include "mainwindow/main_state.h"
#include "platform/external_check.h"
#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/dialogs/import_dialogs.h"
#include "project/dialogs/open_project_dialog.h"
#include "project/dialogs/restore_dialog.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"

namespace {

std::string Inflate(const std::string& packed) { return InflateZlib(packed); }

class ProjectCommands : public ProjectWindowFixture {
 protected:
  // The points of the sample project: file name -> comment.
  std::map<std::string, std::string> Points(const std::string& folder) {
    std::map<std::string, std::string> points;
    TStringList files;
    ListRestorePointFiles(folder + "RESTAURATION.VRN/", files);
    for (int i = 0; i < files.Count(); ++i) {
      TkaskStorage storage;
      storage.OpenFile(files[i]);
      points[ExtractFileName(files[i])] = storage.IsOpen() ? storage.ReadText("commentaires") : "<unreadable>";
    }
    return points;
  }
  // A second registered project "GUIDE", a copy of the sample under another name.
  std::string MakeGuide() {
    const std::string folder = dir / "projets/Guide/";
    const std::string sampleBase = ChangeFileExt(sampleFile, "");
    CopyFileForced(AnsiPath(FsPath(sampleBase + ".HDT")), folder + "GUIDE.HDT");
    CopyFileForced(sampleFile, folder + "GUIDE.TBX");
    TIniFile32 ini(workFolder + "varnel.ini");
    EXPECT_TRUE(RegisterProjectEntry(ini, folder, "GUIDE"));
    return folder + "GUIDE.TBX";
  }
  TIniFile32& Ini() { return *GetAppIni(); }
};

int RowOf(QListWidget* list, const std::string& text) {
  for (int i = 0; i < list->count(); ++i)
    if (QStringToAnsi(list->item(i)->text()) == text) return i;
  return -1;
}

}  // namespace

// Opening the project makes one restore point; closing it with "Oui" to the
// question makes another, which an independent reader lists, each project
// file inflating to that file's bytes.
TEST_F(ProjectCommands, ClosingWithYesLeavesAPointOfEveryFile) {
  Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  const std::map<std::string, std::string> opened = Points(projectFolder);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_NE(opened.begin()->second.find(" - Ouverture du projet"), std::string::npos);
  answers = {mrYes};
  Stop();
  bool asked = false;
  for (const auto& m : messages) asked = asked || m.text == Utf8ToAnsi("Voulez-vous créer un point de restauration ?");
  EXPECT_TRUE(asked);
  const std::map<std::string, std::string> points = Points(projectFolder);
  ASSERT_EQ(points.size(), 2u);
  std::string closing;
  for (const auto& [name, comment] : points)
    if (comment.find(" - Fermeture du projet") != std::string::npos) closing = projectFolder + "RESTAURATION.VRN/" + name;
  ASSERT_FALSE(closing.empty());

  const TOleListing ole = OleList(closing);
  if (!ole.ok && ole.error.find("No module named") != std::string::npos)
    VARNEL_CHECKER_MISSING() << "olefile is not installed";
  ASSERT_TRUE(ole.ok) << ole.error;
  int files = 0;
  for (const auto& [stream, bytes] : ole.streams) {
    if (stream.rfind("PRJ/", 0) != 0) continue;
    const std::string name = stream.substr(4);
    const std::string path = AnsiPath(FsPath(projectFolder + name));
    ASSERT_TRUE(FileExists(path)) << name;
    EXPECT_TRUE(Inflate(bytes) == ReadBytes(path)) << name;
    ++files;
  }
  EXPECT_GE(files, 4);  // the store, the project file, its configuration and profile

  // "Fermer le projet" asks once, whatever closes the store after it.
  TMainForm& f = Start(SampleArgument());
  messages.clear();
  answers = {mrYes};
  f.cmdFermeClick();
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  int questions = 0;
  for (const auto& m : messages) questions += m.type == mtConfirmation ? 1 : 0;
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(Points(projectFolder).size(), 4u);  // this opening's and this closing's added
}

// A damaged point is refused with a French message; the project opens again as
// it was.
TEST_F(ProjectCommands, ADamagedPointLeavesTheProjectAsItWas) {
  TMainForm& f = Start(SampleArgument());
  WriteBytes(projectFolder + "RESTAURATION.VRN/2030-01-01 00-00-00.rst", "pas un point");
  const std::string title = TopicStore().IndexRubrique.Items(2)->Text();
  const std::string text = ReadTopicText(title);
  messages.clear();
  f.RestoreOpenProjectFromPoint("2030-01-01 00-00-00");
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().type, mtError);
  EXPECT_NE(messages.back().text.find(Utf8ToAnsi("Point de restauration illisible, rien n'a été restauré")),
            std::string::npos)
      << messages.back().text;
  EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(ReadTopicText(title), text);
}

// "Créer un point de restauration" makes a protected point with the title
// given (its exclamation marks moved to the end), the data file included; the
// restore manager lists it and, chosen there, puts the project back as it was.
TEST_F(ProjectCommands, APointMadeOnDemandIsListedAndRestored) {
  TMainForm& f = Start(SampleArgument());
  const std::string title = LineOf("Bienvenue") > 0 ? "Bienvenue" : TopicStore().IndexRubrique.Items(2)->Text();
  const std::string before = ReadTopicText(title);
  f.AskRestorePointTitle = [](std::string& t) {
    t = "Avant! la relecture";
    return true;
  };
  f.saverestauClick();
  std::string made;
  for (const auto& [name, comment] : Points(projectFolder))
    if (comment.find("Avant la relecture") != std::string::npos) made = name;
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(made.substr(made.size() - 5), "!.rst");

  ASSERT_TRUE(WriteTopicText(title, "Texte remplac\xE9"));
  ASSERT_EQ(ReadTopicText(title), "Texte remplac\xE9");
  messages.clear();
  OnModal<TFRestaure>([&](TFRestaure& d) {
    for (int i = 0; i < d.listbox1->count(); ++i)
      if (QStringToAnsi(d.listbox1->item(i)->text()).find("Avant la relecture") != std::string::npos)
        d.listbox1->setCurrentRow(i);
    d.LineClicked();
    EXPECT_FALSE(d.efface->isEnabled()) << "a protected point cannot be deleted";
    d.restaurer->click();
  });
  f.Restaurerleprojet1Click();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(ReadTopicText(title), before);
  EXPECT_TRUE(messages.empty()) << messages.front().text;  // no closing question, no error
  EXPECT_EQ(Ini().ReadString("CONFIG", "OnCloseBackup", "1"), "1");
}

// The open dialog lists the registered projects; choosing another one opens
// it in place of the open one.
TEST_F(ProjectCommands, TheOpenDialogOpensAnotherProject) {
  const std::string guide = MakeGuide();
  TMainForm& f = Start(SampleArgument());
  ASSERT_EQ(MainForm()->ProjectName, "EXEMPLE");
  OnModal<TDlgOuvre>([](TDlgOuvre& d) {
    EXPECT_TRUE(d.connected->isVisible());
    const int row = RowOf(d.listesujet, "GUIDE");
    ASSERT_GE(row, 0);
    d.listesujet->setCurrentRow(row);
    EXPECT_EQ(QStringToAnsi(d.name->text()), "GUIDE");
    EXPECT_FALSE(d.Date->text().isEmpty());
    d.okbtn->click();
  });
  EXPECT_TRUE(f.OpenProject(std::string()));
  EXPECT_EQ(MainForm()->ProjectName, "GUIDE");
  EXPECT_TRUE(SameFile(MainForm()->ProjectFile, guide));
  EXPECT_GT(f.TreeDrawnCount(), 1);

  // A registered project whose file has gone: the author is told, nothing opens.
  f.cmdFermeClick();
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  DeleteFile(guide);
  messages.clear();
  OnModal<TDlgOuvre>([](TDlgOuvre& d) {
    d.listesujet->setCurrentRow(RowOf(d.listesujet, "GUIDE"));
    d.okbtn->click();
  });
  f.OpenProject(std::string());
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "GUIDE\r\nN'existe pas !");
  EXPECT_EQ(messages.back().type, mtError);
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
}

// A file that is no project, taken through "Connecter ..." or registered
// under a name, and a registered project whose file has gone, are judged
// before anything is done: the author is told which file and why, the
// project shown stays open, nothing is made beside the file and nothing is
// registered.
TEST_F(ProjectCommands, AFileThatCannotBeOpenedLeavesTheShownProjectAndTheDiskAlone) {
  const std::string guide = MakeGuide();
  const std::string folder = dir / "ailleurs/";
  const std::string fake = folder + "FAUX.TBX";
  WriteBytes(fake, "Ceci est un simple texte.\r\n");
  const std::string registered = dir / "inscrit/INSCRIT.TBX";
  WriteBytes(registered, "Une liste de courses\r\n");
  {
    TIniFile32 ini(workFolder + "varnel.ini");
    ASSERT_TRUE(RegisterProjectEntry(ini, ExtractFilePath(registered), "INSCRIT"));
  }
  DeleteFile(guide);
  TMainForm& f = Start(SampleArgument());
  ASSERT_EQ(MainForm()->ProjectName, "EXEMPLE");
  const int count = Ini().ReadInteger("Projets", "Nombre de Projets", 0);
  auto chooseInDialog = [&f](const std::string& name) {
    OnModal<TDlgOuvre>([name](TDlgOuvre& d) {
      d.listesujet->setCurrentRow(RowOf(d.listesujet, name));
      d.okbtn->click();
    });
    f.OpenProject(std::string());
  };
  const struct {
    const char* what;
    std::function<void()> act;
    std::string file, message;
  } cases[] = {
      {"a text file connected",
       [&] {
         f.ChooseOpenFile = [&](const std::string&, const std::string&) { return fake; };
         f.recupProjClick();
       },
       fake, fake + "\r\n" + MsgNotAProject()},
      {"a text file registered", [&] { chooseInDialog("INSCRIT"); }, registered,
       registered + "\r\n" + MsgNotAProject()},
      {"a registered project whose file has gone", [&] { chooseInDialog("GUIDE"); }, guide,
       "GUIDE\r\nN'existe pas !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> before;
    if (DirectoryExists(ExtractFilePath(c.file)))
      for (const auto& e : std::filesystem::directory_iterator(ExtractFilePath(c.file)))
        before.push_back(e.path().filename().string());
    messages.clear();
    c.act();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].type, mtError);
    EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
    EXPECT_EQ(MainForm()->ProjectName, "EXEMPLE");
    EXPECT_TRUE(SameFile(MainForm()->ProjectFile, sampleFile));
    EXPECT_GT(f.TreeDrawnCount(), 1);
    std::vector<std::string> after;
    if (DirectoryExists(ExtractFilePath(c.file)))
      for (const auto& e : std::filesystem::directory_iterator(ExtractFilePath(c.file)))
        after.push_back(e.path().filename().string());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << "nothing made beside the file";
  }
  EXPECT_FALSE(Ini().SectionExists("FAUX"));
  EXPECT_FALSE(Ini().ValueExists("hideproject", "FAUX"));
  EXPECT_FALSE(Ini().ValueExists("hideproject", "INSCRIT"));
  EXPECT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", 0), count);
  EXPECT_EQ(DiskValue("Projets", "Nombre de Projets"), std::to_string(count));
}

// Deleting: only after "Oui"; the project's own files go to the trash, other
// files of its folder stay; the register loses it. "Non" keeps everything; a
// protected project is not deleted; the open project is closed first.
TEST_F(ProjectCommands, DeletingAProjectTakesOnlyItsOwnFiles) {
  const std::string guide = MakeGuide();
  const std::string folder = ExtractFilePath(guide);
  WriteBytes(folder + "notes-personnelles.odt", "garde");
  TMainForm& f = Start(SampleArgument());
  TStringList names;
  ReadRegisteredProjects(Ini(), names);
  ASSERT_EQ(names.Count(), 2);

  // "Non" to the question.
  answers = {mrNo};
  EXPECT_FALSE(f.DeleteProject("GUIDE", names));
  EXPECT_TRUE(FileExists(guide));
  EXPECT_FALSE(Ini().ReadString("GUIDE", "Date de creation", "").empty());

  // Protected.
  Ini().WriteBool("GUIDE", "Protection", true);
  messages.clear();
  EXPECT_FALSE(f.DeleteProject("GUIDE", names));
  ASSERT_FALSE(messages.empty());
  EXPECT_NE(messages.back().text.find("le projet est prot\xE9g\xE9"), std::string::npos);
  EXPECT_TRUE(FileExists(guide));
  Ini().WriteBool("GUIDE", "Protection", false);

  // Through the dialog: "&Effacer", then "Oui" and no archive.
  answers = {mrYes, mrNo};
  messages.clear();
  OnModal<TDlgOuvre>([](TDlgOuvre& d) {
    EXPECT_EQ(d.okbtn->text(), QString::fromUtf8("&Effacer"));
    EXPECT_TRUE(d.compact->isVisibleTo(&d));
    d.listesujet->clearSelection();
    d.listesujet->item(RowOf(d.listesujet, "GUIDE"))->setSelected(true);
    d.okbtn->click();
  });
  f.cmdKillProjetClick();
  ASSERT_GE(messages.size(), 2u);
  EXPECT_NE(messages[0].text.find(folder + "GUIDE"), std::string::npos) << "the folder is shown in the question";
  EXPECT_FALSE(FileExists(guide));
  EXPECT_FALSE(FileExists(folder + "GUIDE.HDT"));
  EXPECT_EQ(ReadBytes(folder + "notes-personnelles.odt"), "garde");
  ReadRegisteredProjects(Ini(), names);
  EXPECT_EQ(names.Text(), "Exemple\r\n");
  EXPECT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", -1), 1);
  EXPECT_FALSE(Ini().SectionExists("GUIDE"));
  EXPECT_TRUE(MainWindowCommands().IsProjectOpen()) << "another project stays open";

  // The open project itself: closed first, "Projet ouvert" emptied.
  Ini().WriteString("CONFIG", "Projet ouvert", sampleFile);
  answers = {mrYes, mrNo};
  EXPECT_TRUE(f.DeleteProject("Exemple", names));
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
  EXPECT_TRUE(MainForm()->ProjectFile.empty());
  EXPECT_EQ(Ini().ReadString("CONFIG", "Projet ouvert", ""), "");
  EXPECT_FALSE(FileExists(sampleFile));
}

// Compacting keeps the projects whose file exists.
TEST_F(ProjectCommands, CompactingForgetsProjectsWhoseFileHasGone) {
  const std::string guide = MakeGuide();
  TIniFile32 ini(workFolder + "varnel.ini");
  ASSERT_TRUE(RegisterProjectEntry(ini, dir / "projets/Perdu/", "PERDU"));
  TMainForm& f = Start(SampleArgument());
  ASSERT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", 0), 3);
  OnModal<TDlgOuvre>([](TDlgOuvre& d) { d.compact->click(); });
  f.cmdKillProjetClick();
  TStringList names;
  ReadRegisteredProjects(Ini(), names);
  EXPECT_EQ(names.Text(), "Exemple\r\nGUIDE\r\n");
  EXPECT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", 0), 2);
  EXPECT_FALSE(Ini().SectionExists("PERDU"));
  EXPECT_TRUE(FileExists(guide));
}

// Recovering a project found on disk registers and opens it; a name already
// registered is refused and nothing changes.
TEST_F(ProjectCommands, RecoveringRegistersAndOpensAProject) {
  const std::string folder = dir / "copie/";
  const std::string sampleBase = ChangeFileExt(sampleFile, "");
  CopyFileForced(AnsiPath(FsPath(sampleBase + ".HDT")), folder + "MANUEL.HDT");
  CopyFileForced(sampleFile, folder + "MANUEL.TBX");
  TMainForm& f = Start(SampleArgument());
  f.ChooseOpenFile = [&](const std::string& caption, const std::string&) {
    EXPECT_EQ(caption, Utf8ToAnsi("Récupérer un projet Varnel"));
    return folder + "MANUEL.TBX";
  };
  f.recupProjClick();
  EXPECT_EQ(MainForm()->ProjectName, "MANUEL");
  EXPECT_EQ(Ini().ReadString("MANUEL", Utf8ToAnsi("Répertoire du projet"), ""), folder);
  EXPECT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", 0), 2);

  messages.clear();
  f.recupProjClick();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, Utf8ToAnsi("Impossible de récupérer MANUEL !\r\nUn projet de même nom est déjà référencé !"));
  EXPECT_EQ(Ini().ReadInteger("Projets", "Nombre de Projets", 0), 2);
}

// The timer makes an automatic point only once the interval has passed since
// the last point.
TEST_F(ProjectCommands, TimedPointsWaitForTheirInterval) {
  TMainForm& f = Start(SampleArgument());
  f.Settings.RestoreMinutes = 10;
  f.RestorePeriodStart = 1000;
  const std::size_t at = Points(projectFolder).size();
  f.Timer1Timer(1000 + 600000);
  EXPECT_EQ(Points(projectFolder).size(), at);
  f.Timer1Timer(1000 + 600001);
  const auto points = Points(projectFolder);
  ASSERT_EQ(points.size(), at + 1);
  bool automatic = false;
  for (const auto& [name, comment] : points) automatic = automatic || comment.find(" - automatique") != std::string::npos;
  EXPECT_TRUE(automatic);
  EXPECT_EQ(f.RestorePeriodStart, 1000u + 600001u);
  f.Settings.RestoreMinutes = 0;
  f.Timer1Timer(1000 + 60000000);
  EXPECT_EQ(Points(projectFolder).size(), at + 1);
}

// "Importer" with "Oui" imports a CSV file under the selected topic.
TEST_F(ProjectCommands, ImportingACsvFileAddsItsTopics) {
  TMainForm& f = Start(SampleArgument());
  const int before = TopicStore().IndexRubrique.ItemCount();
  WriteBytes(dir / "sujets.csv", "Premier;texte un\r\nSecond;\"texte\r\nsur deux lignes\"\r\n");
  answers = {mrYes};
  OnModal<TImportCSV>([&](TImportCSV& d) {
    d.LoadFile(dir / "sujets.csv");
    d.delimiter->clear();
    d.import->click();
    d.quitter->click();
  });
  f.imp_topicClick();
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), before + 2);
  EXPECT_EQ(ReadTopicText("Premier"), "texte un\r\n");
  EXPECT_EQ(ReadTopicText("Second"), "texte\r\nsur deux lignes\r\n");
  EXPECT_EQ(f.TreeDrawnCount(), before + 2);
}

// "Restaurer ..." in the open dialog puts a damaged project back from a point
// chosen in the restore manager, and opens it.
TEST_F(ProjectCommands, TheOpenDialogRestoresADamagedProject) {
  TMainForm& f = Start(SampleArgument());
  const std::string store = AnsiPath(FsPath(ChangeFileExt(sampleFile, ".HDT")));
  const std::string good = ReadBytes(store);
  answers = {mrNo};
  f.cmdFermeClick();
  ASSERT_FALSE(MainWindowCommands().IsProjectOpen());
  WriteFileAtomic(store, good.substr(0, 1000));
  messages.clear();
  OnModal<TDlgOuvre>([](TDlgOuvre& d) {
    d.listesujet->setCurrentRow(RowOf(d.listesujet, "Exemple"));
    d.eREstaure->click();
  });
  OnModal<TFRestaure>([](TFRestaure& d) {
    ASSERT_GE(d.listbox1->count(), 1);
    d.listbox1->setCurrentRow(0);
    d.restaurer->click();
  });
  EXPECT_TRUE(f.OpenProject(std::string()));
  EXPECT_TRUE(ReadBytes(store) == good);
  EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(MainForm()->ProjectName, "EXEMPLE");
  for (const auto& m : messages) EXPECT_NE(m.type, mtError) << m.text;
}
