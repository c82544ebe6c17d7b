// The link dialogs, the rollover dialog, the outline chooser, the macro
// editor and the floating toolbar on a project made by the project fixture.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include "platform/scintilla/qscintilla.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "editor/dialogs/editor_dialog_host.h"
#include "editor/dialogs/format_toolbar.h"
#include "editor/dialogs/link_properties.h"
#include "editor/dialogs/macro_editor.h"
#include "editor/dialogs/rollover_dialog.h"
#include "editor/dialogs/topic_choosers.h"
#include "editor/dialogs/topic_target_dialog.h"
#include "editor/lookups/link_topics.h"
#include "mainwindow/main_state.h"
#include "project/object/service_dialogs.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"
#include "services/toolbox/winhelp_macros.h"
#include "services/windows/main_window_commands.h"
#include "tests/common/modal_dialogs.h"
#include "tests/project/object/project_fixture.h"

namespace link_dialogs_test {

// Each test gets the project "Liens". Intro has the bookmarks haut and bas, Note has n1, Chapitre
// has c1, and Fin has none. Note gets style 2 and Chapitre style 3.
class LinkDialogs : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    file = MakeProject("Liens", {{"Intro", "Bonjour <<ICB(haut)>> texte <<ICB(bas)>>"},
                                 {"Note", "Une note <<ICB(n1)>>"},
                                 {"Chapitre", "Titre <<ICB(c1)>>"},
                                 {"Fin", "Sans signet"}});
    Open(file);
    SetTopicStyle("Note", 2);
    SetTopicStyle("Chapitre", 3);
    BuildMacroCatalogue();
  }
  // The path of the project file. It is used to reopen the project and to find its .RUB file.
  std::string file;
};

// ---------------------------------------------------------------- JMP

TEST_F(LinkDialogs, JumpPropertiesOpenAndWriteBack) {
  struct Case {
    std::string code;
    std::function<void(TFormPropLien&)> act;
    std::string result;
  };
  // Four "$" colours after the label make a non-standard link: standard is unticked and the colour
  // buttons are enabled.
  const std::string colours = "<<JMP(Voir^$0000FF^$00FF00^$FF0000^$000000,intro)>>";
  // Ticking CheckEtat adds "%" before the target. A "%" already present ticks it and is left out
  // of cible. A "%" inside the label ticks nothing. Annuler returns the code unchanged, and
  // Supprimer returns "".
  const std::vector<Case> cases = {
      {"<<JMP(Voir^lien,intro)>>",
       [](TFormPropLien& d) {
         EXPECT_EQ(d.css->currentText(), "lien");
         EXPECT_TRUE(d.standard->isChecked());
         for (QPushButton* b : d.Colours) EXPECT_FALSE(b->isEnabled());
         d.Valider->click();
       },
       "<<JMP(Voir^lien,intro)>>"},
      {colours,
       [](TFormPropLien& d) {
         EXPECT_FALSE(d.standard->isChecked());
         for (QPushButton* b : d.Colours) EXPECT_TRUE(b->isEnabled());
         d.Valider->click();
       },
       colours},
      {"<<JMP(Voir,intro)>>",
       [](TFormPropLien& d) {
         d.CheckEtat->click();
         d.Valider->click();
       },
       "<<JMP(Voir,%intro)>>"},
      {"<<JMP(Voir,%intro)>>",
       [](TFormPropLien& d) {
         EXPECT_TRUE(d.CheckEtat->isChecked());
         EXPECT_EQ(d.cible->text(), "intro");
         d.Valider->click();
       },
       "<<JMP(Voir,%intro)>>"},
      {"<<JMP(50% off,intro)>>",
       [](TFormPropLien& d) {
         EXPECT_FALSE(d.CheckEtat->isChecked());
         d.Valider->click();
       },
       "<<JMP(50% off,intro)>>"},
      {"<<JMP(Voir,intro)>>",
       [](TFormPropLien& d) {
         d.intitule->setText("Autre");
         d.Annuler->click();
       },
       "<<JMP(Voir,intro)>>"},
      {"<<JMP(Voir,intro)>>", [](TFormPropLien& d) { d.Supprimer->click(); }, ""},
  };
  for (const Case& c : cases) {
    OnModal<TFormPropLien>([&c](TFormPropLien& d) { c.act(d); });
    EXPECT_EQ(EditLinkProperties(nullptr, c.code), c.result) << c.code;
  }
}

// ---------------------------------------------------------------- MCR

TEST_F(LinkDialogs, MacroLinkPropertiesOpenAndWriteBack) {
  // The separator byte that comes before a class in the MCR extras.
  const std::string mark = "\xA8";
  struct Case {
    std::string code;
    std::function<void(TFormPropMac&)> act;
    std::string result;
  };
  // "^aide" is read as a window title with newwin ticked. Ticking newwin and typing "2" gives
  // "^F2". A class adds "^" plus the separator. A target with parentheses and "%20" is read
  // intact. Escape acts like a cancel.
  const std::vector<Case> cases = {
      {"<<MCR(@12:Voir^aide)>>",
       [](TFormPropMac& d) {
         EXPECT_EQ(d.titre->text(), "aide");
         EXPECT_TRUE(d.newwin->isChecked());
         d.Valider->click();
       },
       "<<MCR(@12:Voir^aide)>>"},
      {"<<MCR(@12:Voir)>>",
       [](TFormPropMac& d) {
         d.newwin->click();
         d.titre->setText("2");
         d.Valider->click();
       },
       "<<MCR(@12:Voir^F2)>>"},
      {"<<MCR(@12:Voir)>>",
       [](TFormPropMac& d) {
         d.css->setEditText("note");
         d.Valider->click();
       },
       "<<MCR(@12:Voir^" + mark + "note)>>"},
      {"<<MCR(@12:%Voir)>>", [](TFormPropMac& d) { d.Valider->click(); }, "<<MCR(@12:%Voir)>>"},
      {"<<MCR(EF(http://a.fr/x%20y):Voir)>>",
       [](TFormPropMac& d) {
         EXPECT_EQ(d.cible->text(), "EF(http://a.fr/x%20y)");
         d.Valider->click();
       },
       "<<MCR(EF(http://a.fr/x%20y):Voir)>>"},
      {"<<MCR(@12:Voir^$0000FF^$00FF00)>>", [](TFormPropMac& d) { d.Valider->click(); },
       "<<MCR(@12:Voir^$0000FF^$00FF00)>>"},
      {"<<MCR(@12:Voir)>>",
       [](TFormPropMac& d) {
         d.intitule->setText("x");
         QTest::keyClick(&d, Qt::Key_Escape);
       },
       "<<MCR(@12:Voir)>>"},
      {"<<MCR(@12:Voir)>>", [](TFormPropMac& d) { d.Supprimer->click(); }, ""},
  };
  for (const Case& c : cases) {
    OnModal<TFormPropMac>([&c](TFormPropMac& d) { c.act(d); });
    EXPECT_EQ(EditMacroLinkProperties(nullptr, c.code), c.result) << c.code;
  }
  // The referred topic's title shows for an "@" macro of a topic of the project.
  const std::string id = VrProject()->GetTopicId("Intro");
  // An "@" target with this project's topic id and a bookmark shows that topic's title.
  TFormPropMac d(nullptr, "<<MCR(@" + id + ">haut:Voir)>>");
  // isVisible is true only for a widget that is shown, so the dialog must be shown first.
  d.show();
  EXPECT_EQ(d.reftitre->text(), "Intro");
  EXPECT_TRUE(d.reftitre->isVisible());
  d.cible->setText("Back()");
  // A target that is not an "@" topic hides the title.
  EXPECT_FALSE(d.reftitre->isVisible());
}

// ---------------------------------------------------------------- rollover

TEST_F(LinkDialogs, RolloverPicturesAndTopic) {
  const std::string pictures = project->ProjectFolder + "IMAGES.VRN/";
  std::filesystem::create_directories(FsPath(pictures));
  std::ofstream(FsPath(pictures + "repos.png")) << "x";
  TFRollOver d(nullptr);
  std::string asked;
  // The lambda answers in place of the file dialog and records the folder and filter it was given.
  d.PickPicture = [&](const std::string& folder, const std::string& filter) {
    asked = folder + "|" + filter;
    return pictures + "repos.png";
  };
  const int before = StoreLists().PictureList.Count();
  d.Button3->click();
  // The folder is given without its trailing '/'.
  EXPECT_EQ(asked, project->ProjectFolder + "IMAGES.VRN|*.bmp;*.png;*.gif;*.jpg;*.jpeg;*.wmf;*.shg");
  // A picture inside IMAGES.VRN is stored by its bare name. It is picked twice but added to
  // PictureList once.
  EXPECT_EQ(d.Picture1Name, "repos.png");
  d.Button2->click();
  EXPECT_EQ(d.Picture2Name, "repos.png");
  EXPECT_EQ(StoreLists().PictureList.Count(), before + 1);  // listed once
  d.PickPicture = [](const std::string&, const std::string&) { return std::string("/tmp/ailleurs/clic.gif"); };
  d.Button1->click();
  // A picture elsewhere keeps its full path, its folder is remembered with '/', and it is not
  // listed.
  EXPECT_EQ(d.Picture3Name, "/tmp/ailleurs/clic.gif");
  EXPECT_EQ(d.LastPictureFolder, "/tmp/ailleurs/");
  EXPECT_EQ(StoreLists().PictureList.Count(), before + 1);
  // An empty answer, as on cancel, leaves the earlier picture.
  d.PickPicture = [](const std::string&, const std::string&) { return std::string(); };
  d.Button1->click();
  EXPECT_EQ(d.Picture3Name, "/tmp/ailleurs/clic.gif");
  d.PickTopic = [] { return std::string("Intro>haut"); };
  d.Button4->click();
  // The chosen topic is stored with a "." prefix.
  EXPECT_EQ(d.lien->text(), ".Intro>haut");
  d.show();
  // Return in the name box accepts the dialog, giving result 1.
  QTest::keyClick(d.nom, Qt::Key_Return);
  EXPECT_EQ(d.result(), 1);
}

// ---------------------------------------------------------------- outline chooser

TEST_F(LinkDialogs, TopicTargetChooserGivesTitlesAndBookmarks) {
  OnModal<TDlgRub>([](TDlgRub& d) {
    // Neither the other-project button nor the window box shows in this use.
    EXPECT_FALSE(d.AutreProjet->isVisible());
    EXPECT_FALSE(d.CheckFenetre->isVisible());
    // The root is never the selection.
    d.SelectLine(1);
    EXPECT_EQ(d.SelectedTitle(), "Intro");
    EXPECT_TRUE(d.CheckSignet->isEnabled());
    // The two bookmarks of Intro, haut and bas.
    EXPECT_EQ(d.cibles->count(), 2);
    // The search is case-insensitive: "FI" finds Fin, which has no bookmark, so CheckSignet is
    // disabled.
    QTest::keyClicks(d.recherche, "FI");
    EXPECT_EQ(d.SelectedTitle(), "Fin");
    EXPECT_FALSE(d.CheckSignet->isEnabled());
    d.recherche->clear();
    QTest::keyClicks(d.recherche, "n");  // Intro, Note, Fin
    EXPECT_EQ(d.SelectedTitle(), "Intro");
    // F3 and suivante go to the next title holding "n", and from Fin they wrap back to Intro.
    QTest::keyClick(&d, Qt::Key_F3);
    EXPECT_EQ(d.SelectedTitle(), "Note");
    d.suivante->click();
    EXPECT_EQ(d.SelectedTitle(), "Fin");
    d.suivante->click();
    EXPECT_EQ(d.SelectedTitle(), "Intro");
    d.cibles->setCurrentIndex(1);
    d.CheckSignet->setChecked(true);
    d.Valider->click();
  });
  const std::string target = ChooseTopicTarget();
  // Either bookmark is accepted, since the test does not fix the order of cibles.
  EXPECT_TRUE(target == "Intro>haut" || target == "Intro>bas") << target;
  // The dumps were written; an unchanged outline writes nothing the second time.
  const std::string rub = ChangeFileExt(file, ".RUB");
  ASSERT_TRUE(FileExists(rub));
  const auto stamp = std::filesystem::last_write_time(FsPath(rub));
  // Setting the time back an hour makes any rewrite show as a new time.
  std::filesystem::last_write_time(FsPath(rub), stamp - std::chrono::hours(1));
  OnModal<TDlgRub>([](TDlgRub& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_EQ(ChooseTopicTarget(), "");
  EXPECT_EQ(std::filesystem::last_write_time(FsPath(rub)), stamp - std::chrono::hours(1));
}

TEST_F(LinkDialogs, TheStyleOfATargetIsReadWithoutItsBookmark) {
  // The bookmark after ">" is dropped before the topic is looked up.
  EXPECT_EQ(LinkTopicFacts("Note>n1").Style, 2);
  EXPECT_EQ(LinkTopicFacts("Chapitre>c1").Style, 3);
  EXPECT_EQ(LinkTopicFacts("Note>n1").Id, VrProject()->GetTopicId("Note"));
  // A popup's bookmark makes a popup link; a heading's bookmark is refused.
  OnModal<TDlgRub>([](TDlgRub& d) {
    d.SelectLine(3);
    ASSERT_EQ(d.SelectedTitle(), "Note");
    d.CheckSignet->setChecked(true);
    // With the window box unticked, a popup's bookmark gives an MCR with "@id>n1".
    d.CheckFenetre->setChecked(false);
    d.Valider->click();
  });
  EXPECT_EQ(BuildTopicLinkMarkup("voir"), "<<MCR(@" + VrProject()->GetTopicId("Note") + ">n1:voir)>>");
  OnModal<TDlgRub>([](TDlgRub& d) {
    d.SelectLine(4);
    ASSERT_EQ(d.SelectedTitle(), "Chapitre");
    d.CheckSignet->setChecked(true);
    d.Valider->click();
  });
  // A bookmark in a style-3 topic gives no link.
  EXPECT_EQ(BuildTopicLinkMarkup("voir"), "");
}

TEST_F(LinkDialogs, PopupChooserListsPopupsOnly) {
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    // Only Note, the one style-2 topic, is listed. Sorting twice keeps that single entry.
    EXPECT_EQ(d.thecaption->text().trimmed(), QString::fromUtf8("Référencer une rubrique popup"));
    ASSERT_EQ(d.liste->count(), 1);
    d.trier->click();
    d.trier->click();
    ASSERT_EQ(d.liste->count(), 1);
    EXPECT_EQ(d.liste->item(0)->text(), "Note");
    d.liste->setCurrentRow(0);
    d.valider->click();
  });
  EXPECT_EQ(ChoosePopupTopic(nullptr, TopicStore().IndexRubrique), "Note");
}

// Answers the project chooser with `name` whatever the list, and always accepts.
class ChosenProject : public TServiceDialogs {
 public:
  std::string name;
  bool ChooseProject(const TStringList&, std::string& chosen) override {
    chosen = name;
    return true;
  }
};

TEST_F(LinkDialogs, TopicsOfAnotherProject) {
  // A project of 25 characters, registered in its folder (names are lower
  // case: the registry gives project files lower-cased).
  const std::string longName = "projetaunomtreslongde25ca";
  // The help name keeps only the first 20 characters ("projetaunomtreslongd") plus ".HLP". The
  // extra-file path uses the full name.
  ASSERT_EQ(longName.size(), 25u);
  const std::string other = MakeProject(longName, {{"Accueil", "Bienvenue"}, {"Suite", "Texte"}});
  // Reopens Liens, because MakeProject for the other project came after it.
  Open(file);
  // Registered through the cache of project paths (the registry's own path
  // is lower-cased, which a temporary folder may not be).
  project->PathCache->SetValue(longName, other);
  ChosenProject chooser;
  TInstalled<TServiceDialogs> installed(ServiceDialogs, SetServiceDialogs, &chooser);

  chooser.name = longName;
  OnModal<TDlgRub>([](TDlgRub& d) {
    // The dialog opens on the other project with its first topic, Accueil, selected.
    EXPECT_EQ(d.SelectedTitle(), "Accueil");
    d.SelectLine(3);
    d.Valider->click();
  });
  EXPECT_EQ(ChooseTopicInOtherProject(), "JI(\"projetaunomtreslongd.HLP\",`Suite')");
  const TStringList& baggage = StoreLists().ExtraFiles;
  const std::string help = WorkFolder() + longName + "/" + longName + ".HLP";
  // The other project's help file is added to ExtraFiles, and choosing it again does not add it
  // twice.
  EXPECT_GE(baggage.IndexOf(help), 0);
  // Chosen again: listed once.
  OnModal<TDlgRub>([](TDlgRub& d) { d.Valider->click(); });
  ChooseTopicInOtherProject();
  int listed = 0;
  for (int i = 0; i < baggage.Count(); ++i) listed += baggage[i] == help ? 1 : 0;
  EXPECT_EQ(listed, 1);

  // The current project chosen: nothing.
  chooser.name = "Liens";
  project->PathCache->SetValue("Liens", file);
  OnModal<TDlgRub>([](TDlgRub& d) { d.Valider->click(); });
  // Choosing the current project gives "".
  EXPECT_EQ(ChooseTopicInOtherProject(), "");

  // A file that is no project, and a project that cannot be found.
  const std::string fake = "faux";
  ForceFolder(projects / fake);
  { std::ofstream(FsPath(projects / (fake + "/" + fake + ".tbx"))) << "Autre chose\r\n"; }
  // A .tbx file that is not a project. "absent" has no entry at all. Both show a message and give
  // "".
  project->PathCache->SetValue(fake, projects / (fake + "/" + fake + ".tbx"));
  struct Case {
    std::string name;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{{fake, "Ce n'est pas un projet VARNEL !"},
                                         {"absent", "Impossible de lire le fichier :"}}) {
    chooser.name = c.name;
    QString shown;
    OnModal<QMessageBox>([&shown](QMessageBox& box) {
      shown = box.text();
      box.accept();
    });
    OnModal<TDlgRub>([](TDlgRub& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    EXPECT_EQ(ChooseTopicInOtherProject(), "");
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.message.c_str()))) << shown.toStdString();
  }
}

// ---------------------------------------------------------------- macro editor

class ToolbarWindowForMacro : public TMainWindowCommands {
 public:
  QsciScintilla* source = nullptr;
  // The macro editor reads the selected caption through this editor.
  QsciScintilla* SourceEditor() override { return source; }
};

TEST_F(LinkDialogs, MacroEditorInsertsCatalogueEntries) {
  OnModal<TDlgMacro>([](TDlgMacro& d) {
    // The memo starts with the macro passed to EditMacro.
    EXPECT_EQ(d.MacroTxt->toPlainText(), "Back()");
    d.ShowTab(0);
    d.InsertMacro("Contents");  // after ")": a ";" first
    // Accueil adds a second "Contents()", and ";" is added before it too.
    d.Accueil->click();
    // The lambda answers in place of the file dialog. Each backslash of the path comes out as four
    // in the macro.
    d.PickFile = [](const std::string& kind) {
      EXPECT_EQ(kind, "prog");
      return std::string("C:\\Prog\\a.exe");
    };
    d.LancerProgramme->click();
    // JumpId through the link target dialog, on a topic without a name of its own.
    OnModal<TDlgRub>([](TDlgRub& r) {
      r.SelectLine(2);
      r.Valider->click();
    });
    d.LienInterne->click();
    d.OK->click();
  });
  const std::string id = VrProject()->GetTopicId("Intro");
  EXPECT_EQ(EditMacro(nullptr, "Back()"),
            "Back();Contents();Contents();EP(`C:\\\\\\\\Prog\\\\\\\\a.exe',0);@" + id);
  // With a selection in the memo, no ";" is added; cancel gives nothing.
  OnModal<TDlgMacro>([](TDlgMacro& d) {
    // With the whole memo selected, the insertion replaces it and no ";" is added.
    d.MacroTxt->selectAll();
    d.InsertText("Next()");
    EXPECT_EQ(d.MacroTxt->toPlainText(), "Next()");
    // fermer makes EditMacro return "".
    d.fermer->click();
  });
  EXPECT_EQ(EditMacro(nullptr, "Back()"), "");
  // The memo leaves room for the caption selected in the source editor.
  QsciScintilla source;
  // A 40-character selection in the source editor. With it, MaxLength is 200.
  source.setText(QString(40, 'c'));
  source.selectAll();
  ToolbarWindowForMacro window;
  window.source = &source;
  TInstalled<TMainWindowCommands> installed(MainWindowCommands, SetMainWindowCommands, &window);
  OnModal<TDlgMacro>([](TDlgMacro& d) {
    EXPECT_EQ(d.MaxLength(), 200);
    d.InsertText(std::string(195, 'a'));
    // 195 + 6 = 201 exceeds 200, so the whole insertion is refused.
    d.InsertText("Back()");  // would pass 200: refused
    EXPECT_EQ(d.MacroTxt->toPlainText().size(), 195);
    d.OK->click();
  });
  EXPECT_EQ(EditMacro(nullptr, ""), std::string(195, 'a'));
}

// ---------------------------------------------------------------- toolbar

class ToolbarWindow : public TMainWindowCommands {
 public:
  QsciScintilla* editor = nullptr;
  int view = 0;
  // View 0 is the "Édition" page.
  int TopicView() override { return view; }
  QsciScintilla* MarkupEditor() override { return editor; }
};

class ToolbarHost : public TEditorDialogHost {
 public:
  std::vector<int> codes;
  std::string component;
  // Records each applied action code and the last component text.
  void ApplyFormatTool(TFtool& t) override {
    codes.push_back(t.ActionCode);
    component = t.ComponentText;
  }
};

TEST_F(LinkDialogs, ToolbarEnablesActsAndPassesKeys) {
  QsciScintilla editor;
  editor.setText("Bonjour haut");
  // Selects "haut", a bookmark of Intro, so the bookmark box shows it.
  editor.setSelection(0, 8, 0, 12);
  ToolbarWindow window;
  window.editor = &editor;
  ToolbarHost host;
  TInstalled<TMainWindowCommands> w(MainWindowCommands, SetMainWindowCommands, &window);
  TInstalled<TEditorDialogHost> h(EditorDialogHost, SetEditorDialogHost, &host);
  VrProject()->SelectTopic("Intro");

  ShowEditorToolbar(true);
  TFtool* t = EditorToolbar();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isVisible());
  // On page 0 the link buttons are disabled and the formatting buttons enabled. Page 1 reverses
  // this.
  for (QToolButton* b : {t->link, t->macro, t->rubs}) EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  for (QToolButton* b : {t->sbif, t->sbbkg, t->key, t->btnet}) EXPECT_TRUE(b->isEnabled());
  EXPECT_TRUE(t->signets->isEnabled());
  EXPECT_EQ(t->signets->currentText(), "haut");
  EXPECT_TRUE(t->linksignet->isEnabled());

  // "Niveau supérieur" gives 804 though no button carries it.
  t->links->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, so the signal is emitted here directly.
  Q_EMIT t->links->activated(2);
  EXPECT_FALSE(t->isVisible());
  t->tfXPButton11->click();
  t->AddComponentButton("Bouton", "bouton.spr\nUn bouton");
  // The added component button is the first tool button in barre_script, and clicking it passes
  // its text.
  t->barre_script->findChildren<QToolButton*>().front()->click();
  EXPECT_EQ(host.codes, (std::vector<int>{804, 31, 700}));
  EXPECT_EQ(host.component, "bouton.spr\nUn bouton");

  // Another page than "Édition"; a topic without bookmarks.
  window.view = 1;
  VrProject()->SelectTopic("Fin");
  ShowEditorToolbar(false);
  for (QToolButton* b : {t->sbif, t->sbbkg, t->sbtlistpuce, t->sbtlistnum, t->btnet, t->templ, t->key})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  for (QToolButton* b : {t->link, t->macro, t->rubs}) EXPECT_TRUE(b->isEnabled());
  EXPECT_FALSE(t->signets->isEnabled());
  EXPECT_FALSE(t->linksignet->isEnabled());

  // "Enrichir" leaves the toolbar shown and applies nothing.
  t->enrichi->click();
  EXPECT_TRUE(t->isVisible());
  // ActionCode stays -1 and the host gets no new code.
  EXPECT_EQ(t->ActionCode, -1);
  EXPECT_EQ(host.codes.size(), 3u);

  // A key reaching the toolbar goes to the editor, and the toolbar hides.
  editor.setCursorPosition(0, 0);
  QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  // sendEvent delivers the key at once, which hides the toolbar. The character reaches the editor
  // only after processEvents.
  QApplication::sendEvent(t, &press);
  EXPECT_FALSE(t->isVisible());
  QApplication::processEvents();
  EXPECT_TRUE(editor.text().startsWith("x")) << editor.text().toStdString();
  // The component tabs: the current project's "tool." tab first, another
  // registered project's dropped, "Gabarit" first of all with selection templates.
  {
    // "menu.X" is not a "tool." tab. "Autre" is another registered project, so its tab is dropped.
    // The current project's tab comes before "Outils".
    std::ofstream(FsPath(WorkFolder() + "SYSTEM.VRN/composants.ini"))
        << "[scripts.tabs]\r\np0=tool.Autre\r\np1=tool.Outils\r\np2=tool.Liens\r\np3=menu.X\r\n";
  }
  GetAppIni()->WriteString("Projets", "P0", "Autre");
  GetAppIni()->WriteString("Projets", "P1", "Liens");
  // KnownProjectCount is set so that both "Projets" entries count, and restored afterwards.
  const int known = KnownProjectCount;
  KnownProjectCount = 2;
  auto tabs = [t] {
    std::vector<std::string> names;
    for (int i = 0; i < t->scripts->count(); ++i) names.push_back(QStringToAnsi(t->scripts->tabText(i)));
    return names;
  };
  t->LoadComponentBar();
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Liens", "Outils"}));
  ForceFolder(project->ProjectFolder + "SCRIPT");
  { std::ofstream(FsPath(project->ProjectFolder + "SCRIPT/liste.select.tvr")) << "x"; }
  t->LoadComponentBar();
  EXPECT_EQ(tabs(), (std::vector<std::string>{"Gabarit", "Liens", "Outils"}));
  KnownProjectCount = known;
  HideEditorToolbar();
  // After FreeEditorToolbar, EditorToolbar gives null.
  FreeEditorToolbar();
  EXPECT_EQ(EditorToolbar(), nullptr);
}

}  // namespace link_dialogs_test
