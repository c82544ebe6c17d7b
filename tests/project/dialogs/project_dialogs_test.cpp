// The open-project dialog, the restore manager and the two imports, filled
// and clicked as the author does, with the project files checked on disk.
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

#include "common/modal_dialogs.h"
#include "project/object/project_fixture.h"
#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/dialogs/import_dialogs.h"
#include "project/dialogs/open_project_dialog.h"
#include "project/dialogs/restore_dialog.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/projects/project_routines.h"
#include "services/text/qtext.h"

namespace {

std::vector<std::string> Lines(QListWidget* list) {
  std::vector<std::string> out;
  for (int i = 0; i < list->count(); ++i) out.push_back(QStringToAnsi(list->item(i)->text()));
  return out;
}

class ProjectDialogs : public ProjectFixture {
 protected:
  // Projects A, B (protected) and C (hidden), registered with their dates and descriptions.
  void Register() {
    TIniFile32& ini = *project->AppIni;
    for (const char* name : {"ALPHA", "BETA", "GAMMA"}) {
      const std::string file = MakeProject(name, {{"Accueil", std::string("Texte de ") + name}});
      ASSERT_TRUE(RegisterProjectEntry(ini, ExtractFilePath(file), name));
      ini.WriteString(name, "Infos Projet", std::string("Projet ") + name);
    }
    ini.WriteBool("BETA", "Protection", true);
    project->SetProjectShown("GAMMA", false);
  }
};

}  // namespace

// The projects in progress, the selection's date and description, the
// protected one marked; a title not in the list selects the first line.
TEST_F(ProjectDialogs, OpenDialogShowsTheProjectsInProgress) {
  Register();
  TDlgOuvre dialog(nullptr);
  dialog.FillShownProjects("BETA");
  EXPECT_EQ(Lines(dialog.listesujet), (std::vector<std::string>{"ALPHA", "BETA"}));
  EXPECT_EQ(dialog.CurrentTitle(), "BETA");
  EXPECT_EQ(QStringToAnsi(dialog.name->text()), "BETA");
  EXPECT_FALSE(dialog.Date->text().isEmpty());
  EXPECT_EQ(QStringToAnsi(dialog.Sujet->text()), "Projet BETA");
  EXPECT_FALSE(dialog.listesujet->item(1)->icon().isNull()) << "BETA is protected";
  EXPECT_TRUE(dialog.listesujet->item(0)->icon().isNull());
  EXPECT_EQ(Lines(dialog.all), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
  EXPECT_EQ(dialog.all->item(2)->checkState(), Qt::Unchecked);

  dialog.FillShownProjects("OMEGA");
  EXPECT_EQ(dialog.CurrentTitle(), "ALPHA");

  // Unticking on "Tous" takes the project out of "En cours" at once, and for good.
  dialog.tab->setCurrentIndex(1);
  EXPECT_EQ(dialog.book->currentIndex(), 1);
  dialog.all->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(Lines(dialog.listesujet), (std::vector<std::string>{"BETA"}));
  EXPECT_EQ(project->AppIni->ReadString("hideproject", "ALPHA", ""), "0");
  dialog.all->item(2)->setCheckState(Qt::Checked);
  EXPECT_EQ(Lines(dialog.listesujet), (std::vector<std::string>{"BETA", "GAMMA"}));

  // The description, edited and confirmed with Enter, is stored; the dialog stays.
  dialog.show();
  dialog.tab->setCurrentIndex(0);
  dialog.listesujet->setCurrentRow(0);
  dialog.Sujet->setFocus();
  dialog.Sujet->setText("Nouvelle description");
  QTest::keyClick(dialog.Sujet, Qt::Key_Return);
  EXPECT_EQ(project->AppIni->ReadString("BETA", "Infos Projet", ""), "Nouvelle description");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), 0);
}

// Each way out gives its result; "Nouveau..." runs the new-project command.
TEST_F(ProjectDialogs, OpenDialogResults) {
  Register();
  const struct {
    const char* what;
    std::function<void(TDlgOuvre&)> act;
    int result;
  } cases[] = {
      {"Ouvrir", [](TDlgOuvre& d) { d.okbtn->click(); }, 1},
      {"Enter", [](TDlgOuvre& d) { QTest::keyClick(d.listesujet, Qt::Key_Return); }, 1},
      {"Escape", [](TDlgOuvre& d) { QTest::keyClick(d.listesujet, Qt::Key_Escape); }, 2},
      {"Restaurer ...", [](TDlgOuvre& d) { d.eREstaure->click(); }, 5},
      {"Connecter ...", [](TDlgOuvre& d) { d.connected->click(); }, 2},
      {"Nouveau...", [](TDlgOuvre& d) { d.nouveau->click(); }, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TDlgOuvre dialog(nullptr);
    int news = 0, connects = 0;
    dialog.OnNewProject = [&] { ++news; };
    dialog.OnConnectProject = [&] { ++connects; };
    dialog.FillShownProjects("ALPHA");
    OnModal<TDlgOuvre>(c.act);
    EXPECT_EQ(dialog.exec(), c.result);
    EXPECT_EQ(news, std::string(c.what) == "Nouveau..." ? 1 : 0);
    EXPECT_EQ(connects, std::string(c.what) == "Connecter ..." ? 1 : 0);
  }
  // An empty list: "Ouvrir" gives 1 with no current line, and nothing to open.
  project->AppIni->EraseSection("Projets");
  TDlgOuvre empty(nullptr);
  empty.FillShownProjects("");
  EXPECT_TRUE(empty.name->text().isEmpty());
  OnModal<TDlgOuvre>([](TDlgOuvre& d) { d.okbtn->click(); });
  EXPECT_EQ(empty.exec(), 1);
  EXPECT_EQ(empty.CurrentTitle(), "");
  // The plain chooser shows no tabs and none of the three buttons.
  TDlgOuvre chooser(nullptr);
  chooser.SetChooserLook();
  chooser.show();
  EXPECT_FALSE(chooser.tab->isVisible());
  EXPECT_FALSE(chooser.nouveau->isVisible() || chooser.connected->isVisible() || chooser.eREstaure->isVisible());
}

// The restore manager: newest first, by comment; protected points cannot be
// deleted until unprotected; deleting asks; the chosen point is returned.
TEST_F(ProjectDialogs, RestoreManagerDeletesProtectsAndChooses) {
  const std::string file = MakeProject("Points", {{"Accueil", "texte"}});
  const std::string folder = ExtractFilePath(file);
  const std::string points = folder + "RESTAURATION.VRN/";
  for (const auto& [stamp, comment] : std::vector<std::pair<std::string, std::string>>{
           {"2025-01-01 10-00-00", "01/01/2025 10:00:00 - premier"},
           {"2025-01-02 10-00-00!", "02/01/2025 10:00:00 - Version officielle 1.0"},
           {"2025-01-03 10-00-00", "03/01/2025 10:00:00 - dernier"}}) {
    TkaskStorage storage;
    storage.CreateFile(points + stamp + ".rst");
    ASSERT_TRUE(storage.WriteText("commentaires", comment));
    ASSERT_TRUE(storage.Commit());
  }
  TFRestaure dialog(nullptr, folder);
  std::vector<std::string> answers;
  dialog.AskUser = [&](const std::string& text, TMsgDlgType, TMsgDlgButtons) {
    answers.push_back(text);
    return answers.size() == 1 ? mrNo : mrYes;
  };
  EXPECT_EQ(Lines(dialog.listbox1), (std::vector<std::string>{"03/01/2025 10:00:00 - dernier",
                                                              "02/01/2025 10:00:00 - Version officielle 1.0",
                                                              "01/01/2025 10:00:00 - premier"}));
  EXPECT_FALSE(dialog.efface->isEnabled());
  EXPECT_EQ(dialog.protege->text(), "Prot\u00e9ger");
  dialog.listbox1->setCurrentRow(1);
  dialog.LineClicked();
  EXPECT_FALSE(dialog.efface->isEnabled());
  EXPECT_EQ(dialog.protege->text(), QString::fromUtf8("Déprotéger"));
  EXPECT_FALSE(dialog.listbox1->item(1)->icon().isNull());

  // Unprotected, then deletable: "Non" keeps it, "Oui" deletes it.
  dialog.protege->click();
  EXPECT_TRUE(FileExists(points + "2025-01-02 10-00-00.rst"));
  EXPECT_FALSE(FileExists(points + "2025-01-02 10-00-00!.rst"));
  EXPECT_TRUE(dialog.efface->isEnabled());
  dialog.efface->click();
  EXPECT_TRUE(FileExists(points + "2025-01-02 10-00-00.rst"));
  dialog.efface->click();
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], "Supprimer le point de restauration ?");
  EXPECT_FALSE(FileExists(points + "2025-01-02 10-00-00.rst"));
  EXPECT_EQ(dialog.listbox1->count(), 2);

  // Chosen and restored: the name of the point on the current line.
  std::string chosen;
  OnModal<TFRestaure>([](TFRestaure& d) {
    d.listbox1->setCurrentRow(1);
    d.restaurer->click();
  });
  EXPECT_TRUE(ChooseRestorePoint(nullptr, folder, chosen));
  EXPECT_EQ(chosen, "2025-01-01 10-00-00");
  OnModal<TFRestaure>([](TFRestaure& d) { d.annuler->click(); });
  EXPECT_FALSE(ChooseRestorePoint(nullptr, folder, chosen));
  EXPECT_EQ(chosen, "");
  // Opening the manager prunes to the configured maximum.
  project->AppIni->WriteInteger("CONFIG", "maxrestauration", 1);
  OnModal<TFRestaure>([](TFRestaure& d) {
    EXPECT_EQ(d.listbox1->count(), 1);
    d.annuler->click();
  });
  ChooseRestorePoint(nullptr, folder, chosen);
  TStringList left;
  ListRestorePointFiles(points, left);
  EXPECT_EQ(left.Count(), 1);
}

// The CSV import: one topic per record under the selected topic, quoted line
// breaks kept in the text (and as a marker in a title), empty titles
// skipped, repeated titles numbered, a restore point first, the notice at the end.
TEST_F(ProjectDialogs, CsvImportMakesOneTopicPerRecord) {
  const std::string file = MakeProject("Import", {{"Parent", "p"}, {"Doublon", "d"}});
  Open(file);
  TopicStore().IndexRubrique.SetSelectedItem(TopicStore().IndexRubrique.GetTextItem("Parent"));
  WriteBytes(projects / "donnees.csv",
             "Alpha;premier texte\r\n"
             "\"Beta\";\"ligne 1\r\nligne 2\"\r\n"
             ";sans titre\r\n"
             "Doublon;encore\r\n"
             "Doublon;et encore\r\n"
             "\"Titre\r\ncoup\xE9\";texte\r\n");
  TImportCSV dialog(nullptr);
  dialog.ChooseFile = [&] { return projects / "donnees.csv"; };
  dialog.browse->click();
  EXPECT_EQ(QStringToAnsi(dialog.csv->text()), projects / "donnees.csv");
  dialog.delimiter->clear();  // an empty box means ";"
  window.LastInfo.clear();
  dialog.import->click();
  EXPECT_EQ(dialog.Imported(), 5);
  TOutline& o = TopicStore().IndexRubrique;
  const int parent = o.GetTextItem("Parent");
  EXPECT_EQ(o.Items(o.GetTextItem("Alpha"))->ParentIndex(), parent);
  EXPECT_EQ(ReadTopicText("Beta"), "ligne 1\r\nligne 2\r\n");
  EXPECT_GT(o.GetTextItem("Doublon" + std::string(1, o.ItemSeparator) + "0"), 0);
  EXPECT_GT(o.GetTextItem("Doublon" + std::string(1, o.ItemSeparator) + "1"), 0);
  EXPECT_EQ(ReadTopicText("Doublon" + std::string(1, o.ItemSeparator) + "1"), "et encore\r\n");
  EXPECT_GT(o.GetTextItem("Titre@13@10coup\xE9"), 0);
  EXPECT_EQ(window.LastInfo, "Importation des rubriques termin\xE9" "e");
  EXPECT_EQ(dialog.import->text(), "Importer");
  bool pointMade = false;
  TStringList comments, names;
  project->ListRestorePoints("", &comments, &names);
  for (int i = 0; i < comments.Count(); ++i) pointMade = pointMade || comments[i].find("Importation de rubriques") != std::string::npos;
  EXPECT_TRUE(pointMade);

  // "Annuler" during the import stops it after the current topic.
  const int before = o.ItemCount();
  TImportCSV again(nullptr);
  again.vue->setPlainText("Un;1\nDeux;2\nTrois;3\nQuatre;4\n");
  again.delimiter->setText(";");
  again.AfterTopic = [&](int done) {
    if (done == 2) again.import->click();
  };
  again.import->click();
  EXPECT_EQ(again.Imported(), 2);
  EXPECT_EQ(o.ItemCount(), before + 2);
}

// Topics of another registered project: the ticked ones, with their texts.
TEST_F(ProjectDialogs, ImportFromAnotherProjectCopiesTheTickedTopics) {
  const std::string other = MakeProject("SOURCE", {{"Un", "texte un"}, {"Deux", "texte deux"}, {"Trois", "texte trois"}});
  ASSERT_TRUE(RegisterProjectEntry(*project->AppIni, ExtractFilePath(other), "SOURCE"));
  const std::string file = MakeProject("CIBLE", {{"Accueil", "a"}});
  ASSERT_TRUE(RegisterProjectEntry(*project->AppIni, ExtractFilePath(file), "CIBLE"));
  Open(file);
  project->AppIni->WriteInteger("CONFIG", "LAST-IMPORT-INTER", 0);
  OnModal<TImportVr>([](TImportVr& d) {
    EXPECT_EQ(QStringToAnsi(d.projets->currentText()), "SOURCE");
    EXPECT_EQ(Lines(d.rubriques), (std::vector<std::string>{"Un", "Deux", "Trois"}));
    d.CheckAll(true);
    d.rubriques->item(1)->setCheckState(Qt::Unchecked);
    d.import->click();
    EXPECT_EQ(d.Imported(), 2);
    EXPECT_EQ(d.rubriques->item(0)->checkState(), Qt::Unchecked);
    d.projets->setCurrentIndex(1);
    d.quitter->click();
  });
  EXPECT_TRUE(ImportTopicsDialog(nullptr));
  EXPECT_EQ(ReadTopicText("Un"), "texte un\r\n");
  EXPECT_EQ(ReadTopicText("Trois"), "texte trois\r\n");
  EXPECT_EQ(TopicStore().IndexRubrique.GetTextItem("Deux"), 0);
  EXPECT_EQ(project->AppIni->ReadInteger("CONFIG", "LAST-IMPORT-INTER", -1), 1);
}

// A registered project whose file went away since its path was found: the
// dialog tells the author in an information box naming the file, and keeps
// the list it had.
TEST_F(ProjectDialogs, ImportFromAProjectWhoseFileIsGoneTellsTheAuthor) {
  const std::string other = MakeProject("SOURCE", {{"Un", "texte un"}});
  ASSERT_TRUE(RegisterProjectEntry(*project->AppIni, ExtractFilePath(other), "SOURCE"));
  const std::string gone = MakeProject("PERDU", {{"Rien", "r"}});
  ASSERT_TRUE(RegisterProjectEntry(*project->AppIni, ExtractFilePath(gone), "PERDU"));
  const std::string file = MakeProject("CIBLE", {{"Accueil", "a"}});
  ASSERT_TRUE(RegisterProjectEntry(*project->AppIni, ExtractFilePath(file), "CIBLE"));
  Open(file);
  const std::string path = GetProjectFilePath("PERDU");
  ASSERT_FALSE(path.empty());
  ASSERT_TRUE(DeleteFile(path));
  project->AppIni->WriteInteger("CONFIG", "LAST-IMPORT-INTER", 0);
  std::vector<std::string> told;
  OnModal<TImportVr>([&told](TImportVr& d) {
    d.projets->setCurrentIndex(d.projets->findText("SOURCE"));
    const std::vector<std::string> before = Lines(d.rubriques);
    OnModal<QMessageBox>([&told](QMessageBox& box) {
      told.push_back(QStringToAnsi(box.windowTitle()) + "|" + QStringToAnsi(box.text()));
      box.accept();
    });
    d.projets->setCurrentIndex(d.projets->findText("PERDU"));
    EXPECT_EQ(Lines(d.rubriques), before);
    d.quitter->click();
  });
  ImportTopicsDialog(nullptr);
  ASSERT_EQ(told.size(), 1u);
  // The box shows the message's line break as a plain one.
  EXPECT_EQ(told[0], "Information|Impossible de lire le fichier :\n" + path);
}
