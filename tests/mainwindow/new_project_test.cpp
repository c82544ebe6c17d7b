// New projects as the author makes them from "Nouveau": the model manager,
// the wizard and the definition dialog, filled and clicked; a project from a
// model archive; the checks of the definition and extraction dialogs. The
// disk and the application INI are checked after.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "common/modal_dialogs.h"
#include "mainwindow/main_state.h"
#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "project_window_fixture.h"
#include "samples/sample_project.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"
#include "styles/templates/model_library.h"
#include "tools/archives/archive_dialogs.h"
#include "tools/options/new_project.h"
#include "tools/options/project_wizard.h"

namespace {

constexpr int kTries = 6000;  // the manager's first page may start the web engine

class NewProjects : public ProjectWindowFixture {
 protected:
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    TOutline& outline = form->Outline();
    for (int line = 2; line <= outline.ItemCount(); ++line) titles.push_back(outline.Items(line)->Text());
    return titles;
  }
  bool Told(const std::string& text) const {
    for (const auto& m : messages)
      if (m.text == text) return true;
    return false;
  }
};

}  // namespace

// "Nouveau", blank, online help "Classique", the dialog filled as typed,
// "Valider": the project is registered, open, with its first topic, the
// table of figures and the glossary, the classic header, version 1.0.0 and
// its style sheet as "c0".
TEST_F(NewProjects, BlankClassicHelpIsRegisteredAndOpens) {
  Start();
  OnModal<TFBibliProjet>([](TFBibliProjet& f) { f.evierge->click(); }, kTries);
  OnModal<TAssistantProjet>(
      [](TAssistantProjet& w) {
        EXPECT_TRUE(w.aide->isChecked());
        w.suivant->click();
        EXPECT_EQ(w.Notebook->currentIndex(), 1);
        EXPECT_EQ(w.suivant->text(), QStringLiteral("OK"));
        w.aideclassic->click();
        w.suivant->click();
      },
      kTries);
  OnModal<TNewPrj>(
      [](TNewPrj& d) {
        EXPECT_TRUE(d.Name->text().startsWith(QStringLiteral("PRJ")));
        EXPECT_TRUE(d.Copyright->text().startsWith(QStringLiteral("(C) ")));
        d.Name->clear();
        QTest::keyClicks(d.Name, QStringLiteral("3d model"));
        EXPECT_EQ(d.Name->text(), QStringLiteral("_D_MODEL"));
        QTest::keyClicks(d.Rubrique, QStringLiteral("1 Introduction"));
        EXPECT_EQ(d.Rubrique->text(), QStringLiteral("01 Introduction"));
        d.Titre->setText(QStringLiteral("Manuel"));
        d.Sujet->setText(QStringLiteral("Un essai"));
        d.Valider->click();
      },
      kTries);
  form->cmdNouveauClick();

  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  TkaskVrProject* project = VrProject();
  ASSERT_NE(project, nullptr);
  EXPECT_EQ(project->GetProjectName(), "_D_MODEL");
  const std::string folder = workFolder + "_D_MODEL/";
  EXPECT_TRUE(FileExists(folder + "_D_MODEL.TBX"));
  EXPECT_EQ(DiskValue("_D_MODEL", "R\xE9pertoire du projet"), folder);
  EXPECT_EQ(DiskValue("_D_MODEL", "Infos Projet"), "Un essai");
  EXPECT_FALSE(DiskValue("_D_MODEL", "Date de creation").empty());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"01 Introduction", "Table des illustrations", "Glossaire"}));
  EXPECT_EQ(GlobalPages().GetPage("GLOBALENTETE"), "<<REF(ClassicTopFooter.spr)>>");
  EXPECT_EQ(project->GetProjectVersion(), "1.0.0");
  ASSERT_NE(ProjectCfgIni(), nullptr);
  EXPECT_EQ(ProjectCfgIni()->ReadString("CSS", "c0", ""), "_D_MODEL.css");
  EXPECT_TRUE(FileExists(folder + "_D_MODEL.css"));

  // The project opens again as it was left.
  Stop();
  Start({QString::fromStdString(folder + "_D_MODEL.TBX")});
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(Titles(), (std::vector<std::string>{"01 Introduction", "Table des illustrations", "Glossaire"}));
}

// The wizard's default project gives a styled first site: each published
// page links the project's own sheet, the system's default one, published
// beside it; the window's status line then says where the site was written.
TEST_F(NewProjects, TheWizardsFirstSiteIsStyledAndTheStatusLineSaysWhere) {
  Start();
  OnModal<TFBibliProjet>([](TFBibliProjet& f) { f.evierge->click(); }, kTries);
  OnModal<TAssistantProjet>(
      [](TAssistantProjet& w) {
        w.suivant->click();
        w.suivant->click();
      },
      kTries);
  OnModal<TNewPrj>(
      [](TNewPrj& d) {
        d.Name->setText(QStringLiteral("STYLE"));
        d.Valider->click();
      },
      kTries);
  form->cmdNouveauClick();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  const std::string folder = workFolder + "STYLE/";
  const std::string section = VrProject()->GetProjectName();
  GetAppIni()->WriteBool(section, "HTML auto-test", false);
  GetAppIni()->WriteBool(section, "tidy", false);
  PublishProject(1, otWeb, 0);
  ASSERT_TRUE(FileExists(folder + "HTML/STYLE.css"));
  EXPECT_NE(ReadFileBytes(folder + "HTML/STYLE.css").find("h1.autotitre"), std::string::npos);
  TStringList pages;
  SearchFilesInTree(folder + "HTML/", ".htm", pages);
  ASSERT_GT(pages.Count(), 0);
  for (int i = 0; i < pages.Count(); ++i)
    EXPECT_NE(ReadFileBytes(pages[i]).find("href=\"STYLE.css\""), std::string::npos) << pages[i];
  EXPECT_EQ(QStringToAnsi(form->StatusPanel().BarreEtat->currentMessage()), MsgPublicationWritten() + folder + "HTML/");
}

// The definition dialog's refusals keep it open and create nothing; a
// registered name answered "Non" leaves no project open.
TEST_F(NewProjects, DefinitionDialogRefusesBadNamesAndFolders) {
  Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  struct Case {
    const char* name;
    const char* folder;
    std::string message;
  } cases[] = {
      {"", "", "Nom de projet incorrect"},
      {"BACKUP", "", "Nom de projet incorrect"},
      {"BON", "/", "R\xE9pertoire incorrect !"},
      {"BON", "/a", "R\xE9pertoire incorrect !"},
      {"BON", "/proc/self/non/possible", "R\xE9pertoire incorrect !"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message + " " + c.folder);
    messages.clear();
    TNewPrj dialog(form.get());
    dialog.Name->setText(QString::fromLatin1(c.name));
    dialog.repertoire->setText(QString::fromLatin1(c.folder));
    dialog.show();
    dialog.ValiderClick();
    EXPECT_TRUE(Told(c.message));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
  }
  EXPECT_FALSE(DirectoryExists(workFolder + "BON"));
  EXPECT_EQ(DiskValue("BON", "Date de creation"), "<absent>");

  // The sample's own name: "Ce projet existe déjà", "Non": nothing open, nothing written.
  messages.clear();
  answers = {mrNo};
  TNewPrj dialog(form.get());
  dialog.Name->setText(QStringLiteral("EXEMPLE"));
  dialog.show();
  dialog.ValiderClick();
  EXPECT_TRUE(Told("Ce projet existe d\xE9j\xE0\r\nVoulez-vous l'ouvrir"));
  EXPECT_FALSE(MainWindowCommands().IsProjectOpen());
}

// A model of the library: the manager shows it, "projet" extracts its archive
// under the name typed, and the new project opens with the model's topics.
// Extracting under the open project's name is refused.
TEST_F(NewProjects, ProjectFromModelOpensWithItsTopics) {
  // A model made from the sample project.
  const std::string modelFolder = workFolder + "SYSTEM.VRN/DESIGN/Aides/Manuel/";
  {
    std::string error;
    const std::string point = CreateRestorePoint(sampleFile, "Mod\xE8le", true, &error);
    ASSERT_FALSE(point.empty()) << error;
    CopyFileForced(point, modelFolder + "Manuel.avr");
    DeleteFile(point);
    TkaskStorage storage(modelFolder + "Manuel.avr");
    storage.WriteText("PRJ\\ini.txt", "Infos Projet=Mod\xE8le\r\n");
    storage.Commit();
    WriteBytes(modelFolder + "info/index.htm", "<html><body>Manuel</body></html>");
  }
  Start();
  OnModal<TFBibliProjet>(
      [](TFBibliProjet& f) {
        // The library also holds the shipped model: the author picks this one.
        const QList<QTreeWidgetItem*> found = f.ListB->findItems(QStringLiteral("Manuel"), Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        f.ListB->setCurrentItem(found.front());
        EXPECT_TRUE(f.projet->isVisibleTo(&f));
        EXPECT_EQ(f.projet->text(), QStringLiteral("Manuel"));
        f.projet->click();
      },
      kTries);
  OnModal<TdlgExtraireAVR>(
      [](TdlgExtraireAVR& d) {
        EXPECT_EQ(d.btextraire->text(), QStringLiteral("Utiliser"));
        EXPECT_FALSE(d.btextraire->isEnabled());
        QTest::keyClicks(d.Name, QStringLiteral("depuis"));
        EXPECT_EQ(d.Name->text(), QStringLiteral("DEPUIS"));
        d.btextraire->click();
      },
      kTries);
  form->cmdNouveauClick();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(VrProject()->GetProjectName(), "DEPUIS");
  EXPECT_EQ(DiskValue("DEPUIS", "Infos Projet"), "Mod\xE8le");
  EXPECT_EQ(VrProject()->ModelFolder, modelFolder);
  EXPECT_GE(Titles().size(), 2u);

  // Under the open project's name: refused, nothing written.
  const auto before = FolderBytes(workFolder + "DEPUIS/");
  messages.clear();
  TdlgExtraireAVR dialog(form.get(), false);
  dialog.SetArchive(modelFolder + "Manuel.avr");
  dialog.Name->setText(QStringLiteral("DEPUIS"));
  answers = {mrYes};
  dialog.btExtraireClick();
  EXPECT_TRUE(Told("Vous ne pouvez pas \xE9" "craser un projet ouvert !"));
  EXPECT_EQ(ChangedFiles(before, FolderBytes(workFolder + "DEPUIS/")), std::vector<std::string>());
}

// What the wizard's choices give the definition dialog, and the typing rules.
TEST(NewProjectRules, WizardResultsAndTypedTexts) {
  TWizardChoices web;
  web.Kind = TWizardChoices::WebSite;
  web.Header = web.Footer = web.Right = false;
  web.LeftWidth = 200;
  web.FixedWidth = true;
  web.PageWidth = 730;
  web.Components = {"<<REF(a.spr)>>", "<<REF(b.spr)>>"};
  TWizardResult r = WizardResult(web);
  EXPECT_EQ(r.Header, "<<REF(html-layout.spr:LeftContent=colleft,LeftWidth=200,Width=730,id-Content=content)>>");
  EXPECT_EQ(r.Footer, "<<REF(html-layout-end.spr)>>");
  EXPECT_EQ(r.NoSource, "<<REF(a.spr)>>\r\n<<REF(b.spr)>>");

  TWizardChoices help;
  help.Classic = false;
  help.BandColour = 0x123456;
  r = WizardResult(help);
  EXPECT_EQ(r.Header, "<<REF(topfixedfooter.spr)>>");
  EXPECT_EQ(r.Footer, "<<#IF(_HTMLHELP_)>><<REF(bottomfixedfooter.spr)>><<#END>>");
  EXPECT_EQ(r.FixedZone, 0x123456);

  TWizardChoices show;
  show.Kind = TWizardChoices::SlideShow;
  show.Slides = "Un\r\nDeux";
  r = WizardResult(show);
  EXPECT_EQ(r.Header, "");
  EXPECT_EQ(r.NoSource, "s5.spr");
  EXPECT_EQ(r.Slides, "Un\r\nDeux");

  struct Typed {
    const char* typed;
    const char* title;
  } cases[] = {
      {"3d model", "03d model"},
      {"1 Introduction", "01 Introduction"},
      {"  Chapitre (a)", "Chapitre \xA0" "a\xA0"},
      {"0 base", "0 base"},
  };
  for (const auto& c : cases) EXPECT_EQ(FirstTitleFromTyped(c.typed), c.title) << c.typed;
  EXPECT_EQ(ProjectNameFromTyped("3D MODEL"), "_D_MODEL");
  EXPECT_EQ(TypedProjectFolder("  C:\\projets\\\\ "), "C:/projets");
  EXPECT_FALSE(ProjectOwnerName().empty());
}

// The archiver asks before it replaces an archive: "Non" leaves the old file
// as it was; "Ecraser" replaces it by the new archive, which reads back.
TEST_F(NewProjects, ArchiverAsksBeforeReplacing) {
  Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  const std::string archive = workFolder + "ARCHIVES.VRN/Exemple.avr";
  WriteBytes(archive, "ancienne");
  for (const bool overwrite : {false, true}) {
    TDlgArchiver dialog(form.get(), sampleFile);
    EXPECT_EQ(QStringToAnsi(dialog.archive->text()),
              WorkFolder() + "ARCHIVES.VRN/" + ChangeFileExt(ExtractFileName(sampleFile), ".avr"));
    dialog.archive->setText(AnsiToQString(archive));
    dialog.Comments->setPlainText(QStringLiteral("Livraison"));
    int asked = 0;
    dialog.ConfirmOverwrite = [&](const std::string&) {
      ++asked;
      return overwrite;
    };
    dialog.btArchiverClick();
    EXPECT_EQ(asked, 1);
    if (!overwrite) { EXPECT_EQ(ReadBytes(archive), "ancienne"); }
  }
  TkaskStorage storage;
  storage.OpenFile(archive);
  ASSERT_TRUE(storage.IsOpen());
  EXPECT_EQ(storage.ReadText("commentaires"), "Livraison\r\n");
  EXPECT_NE(storage.ReadText("Liste").find(".HDT"), std::string::npos);
}

// The model shipped with the program: the manager opens on it with its
// preview, "Utiliser" under a name typed, and the new project opens with the
// sample's topics.
TEST_F(NewProjects, ShippedModelIsOfferedFirstAndOpens) {
  Start();
  OnModal<TFBibliProjet>(
      [](TFBibliProjet& f) {
        // Borderless over the whole screen.
        EXPECT_TRUE(f.windowState() & Qt::WindowMaximized);
        EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
        ASSERT_NE(f.ListB->currentItem(), nullptr);
        EXPECT_EQ(f.ListB->currentItem()->text(0), QStringLiteral("Exemple"));
        EXPECT_TRUE(f.PreviewUrl().endsWith(QStringLiteral("/info/index.htm"))) << f.PreviewUrl().toStdString();
        EXPECT_EQ(f.projet->text(), QStringLiteral("Exemple"));
        f.projet->click();
      },
      kTries);
  OnModal<TdlgExtraireAVR>(
      [](TdlgExtraireAVR& d) {
        EXPECT_EQ(d.Label13->text(), QStringLiteral("Exemple"));
        QTest::keyClicks(d.Name, QStringLiteral("guide"));
        d.btextraire->click();
      },
      kTries);
  form->cmdNouveauClick();
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  EXPECT_EQ(VrProject()->GetProjectName(), "GUIDE");
  std::vector<std::string> expected;
  for (const auto& [title, text] : SampleTopicTexts()) expected.push_back(title);
  EXPECT_EQ(Titles(), expected);
  EXPECT_FALSE(DiskValue("GUIDE", "Date de creation").empty());
}

// The archive dialog without the histories: the progress shows each phase
// and step while it works and is cleared after; the data archive travels
// reduced. The extraction dialog shows its steps the same way.
TEST_F(NewProjects, ArchiveAndExtractionShowTheirProgress) {
  Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  const std::string archive = workFolder + "ARCHIVES.VRN/leger.avr";
  TDlgArchiver dialog(form.get(), sampleFile);
  EXPECT_TRUE(dialog.ckhisto->isChecked());
  dialog.ckhisto->setChecked(false);
  dialog.archive->setText(AnsiToQString(archive));
  std::vector<QString> shown;
  // The step label of the dialog at work, read whenever the dialog lets
  // events through.
  QLabel* step = dialog.Etape;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!step->text().isEmpty() && (shown.empty() || shown.back() != step->text())) shown.push_back(step->text());
  });
  watch.start(0);
  dialog.btArchiverClick();
  watch.stop();
  EXPECT_TRUE(dialog.Etape->text().isEmpty());
  EXPECT_TRUE(dialog.titre->text().isEmpty());
  EXPECT_TRUE(dialog.Quitter->isEnabled());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Archiver *.hdt")), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Supression historique")), shown.end());
  {
    TkaskStorage storage;
    storage.OpenFile(archive);
    ASSERT_TRUE(storage.IsOpen());
    EXPECT_NE(storage.ReadText("Liste").find("Exemple.dat.lite"), std::string::npos);
  }

  shown.clear();
  TdlgExtraireAVR extraction(form.get(), false);
  extraction.SetArchive(archive);
  extraction.Name->setText(QStringLiteral("LEGER"));
  step = extraction.Etape;
  watch.start(0);
  extraction.btExtraireClick();
  watch.stop();
  for (const auto& m : messages) ADD_FAILURE() << m.text;
  EXPECT_EQ(extraction.result(), QDialog::Accepted);
  EXPECT_NE(std::find(shown.begin(), shown.end(), QStringLiteral("Extraire exemple.hdt")), shown.end());
  EXPECT_TRUE(FileExists(workFolder + "LEGER/LEGER.dat"));
}

// A failed archive leaves the archive dialog open with the reason told and
// "Quitter" still disabled; "Archiver" may be tried again and Esc still
// closes it. A project whose outline cannot be read is told so, nothing is
// written, and the dialog ends as after an archive.
TEST_F(NewProjects, FailedArchivesKeepTheDialogOpen) {
  Start(SampleArgument());
  ASSERT_TRUE(MainWindowCommands().IsProjectOpen());
  WriteBytes(workFolder + "fichier", "un fichier, pas un dossier");
  {
    const std::string archive = workFolder + "fichier/sous/exemple.avr";
    TDlgArchiver dialog(form.get(), sampleFile);
    dialog.show();
    dialog.archive->setText(AnsiToQString(archive));
    dialog.btArchiverClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, mtError);
    EXPECT_FALSE(dialog.Quitter->isEnabled());
    EXPECT_TRUE(dialog.btarchiver->isEnabled());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(FileExists(archive));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
  messages.clear();
  {
    const std::string broken = workFolder + "CASSE/CASSE.tbx";
    WriteBytes(broken, "pas un projet");
    const std::string archive = workFolder + "ARCHIVES.VRN/casse.avr";
    TDlgArchiver dialog(form.get(), broken);
    dialog.archive->setText(AnsiToQString(archive));
    dialog.btArchiverClick();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, MsgOutlineUnreadable() + broken);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.Quitter->isEnabled());
    EXPECT_FALSE(FileExists(archive));
  }
}

// The wizard's web page over the shipped "projet-wizard.ini": each property
// with its picture and its description (line breaks restored); a checked
// property gives its component line; a property whose picture is missing
// shows no description.
TEST(NewProjectWizard, WebPropertiesComeFromTheShippedIni) {
  TempDir dir;
  const std::string system = dir / "SYSTEM.VRN/";
  ForceFolder(system);
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", system);
  TAssistantProjet wizard(nullptr, system);
  ASSERT_EQ(wizard.horscontenu->count(), 4);
  EXPECT_EQ(wizard.horscontenu->item(0)->text(), QStringLiteral("Recherche dans le site"));
  wizard.ShowProperty(0);
  EXPECT_FALSE(wizard.propertyInfo->isHidden());
  EXPECT_FALSE(wizard.propertyPicture->pixmap().isNull());
  EXPECT_EQ(wizard.propertyInfo->text(),
            QStringLiteral("Un champ de recherche dans les pages du site.\nLes résultats s'affichent dans une page du site."));
  wizard.horscontenu->item(0)->setCheckState(Qt::Checked);
  wizard.horscontenu->item(3)->setCheckState(Qt::Checked);
  EXPECT_EQ(wizard.Choices().Components, (std::vector<std::string>{"webhelp-search.spr", "listoftopic.spr"}));

  // The structure previews: a band at the top, and at the bottom too for "Aide Varnel".
  wizard.SelectStructure(false);
  EXPECT_TRUE(wizard.aidehw->styleSheet().contains(QStringLiteral("border-bottom")));
  EXPECT_FALSE(wizard.aideclassic->styleSheet().contains(QStringLiteral("border-bottom")));
  EXPECT_TRUE(wizard.aideclassic->styleSheet().contains(QStringLiteral("border-top")));

  DeleteFile(system + "SCRIPT/historyline.bmp");
  wizard.ShowProperty(1);
  EXPECT_TRUE(wizard.propertyInfo->isHidden());
  EXPECT_TRUE(wizard.propertyPicture->isHidden());
}
