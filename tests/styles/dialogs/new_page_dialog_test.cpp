/*
 * Tests the topic properties form in two ways: built and filled directly through Form, and run
 * modally through RunNewPageDialog with OnModal answering it. Each test starts from Project's
 * input, acts on the form's named child widgets as an author would, then checks the widgets or the
 * TNewPageResult read back with Result(). Topic, colour, template and exclusion choices go through
 * the dialog's assignable callbacks, which the tests replace with lambdas. Template files are
 * written into temporary folders and read back with TIniFile32.
 */
#include "styles/templates/dialogs/new_page_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/help_topics.h"
#include "services/text/qtext.h"
#include "styles/templates/dialogs/new_page_form.h"
#include "styles/templates/dialogs/template_dialogs.h"
#include "styles/templates/engine/topic_templates.h"
#include "tests/common/modal_dialogs.h"
#include "tests/common/test_support.h"

namespace {

// The shared input has three windows, with "main" second. It has two screens, so in the screen
// list the first comes at index 1 and "Mer" at index 2. It has three topic titles, two object
// names, and one CSS sheet per medium, the print one being a reference to a topic.
TNewPageInput Project(bool creation) {
  TNewPageInput in;
  in.creation = creation;
  in.title = "Accueil";
  in.name = "Accueil";
  in.parent = "Projet";
  in.windows = {"second", "main", "large"};
  in.screens = {"Ciel,ciel.jpg,1", "Mer,mer.jpg,0"};
  in.topicTitles = {"Accueil", "Chapitre", "Annexe"};
  in.objectNames = {"Couleur", "Note"};
  in.version = "1.2.3";
  in.topicCss = {{"screen", "body{color:red}"}, {"print", "@topic:Annexe"}};
  return in;
}

// The form is built, filled from the input and shown without entering a modal loop. This lets a
// test act on it and call Result() directly.
struct Form {
  explicit Form(const TNewPageInput& in) : dialog(nullptr, in) {
    dialog.FormCreate();
    dialog.Fill();
    dialog.show();
  }
  TDlgNewPage dialog;
};

// Widget text is compared as ANSI bytes, so expected values can hold bytes such as \xA0 as they
// stand.
std::string A(const QString& s) { return QStringToAnsi(s); }

// Key clicks, unlike setText, go through the edit's per-keystroke handling. That handling adds the
// leading 0 and replaces the delimiters checked below.
void Type(QLineEdit* edit, const char* text) {
  edit->clear();
  QTest::keyClicks(edit, QString::fromUtf8(text));
}

// The edge cases of the form, one fixture each: what the author does, then
// what the form must show.
TEST(NewPageDialog, EdgeCases) {
  // Each case gets a fresh form, so one case's changes never reach the next.
  struct Case {
    const char* what;
    bool creation;
    std::function<void(TDlgNewPage&)> act;
    std::function<void(TDlgNewPage&)> check;
  };
  const std::vector<Case> cases = {
      {"leading digit gets a 0", false, [](TDlgNewPage& d) { Type(d.NomModule, "1abc"); },
       [](TDlgNewPage& d) { EXPECT_EQ(A(d.NomModule->text()), "01abc"); }},
      {"a name starting with 0 stays", false, [](TDlgNewPage& d) { Type(d.NomModule, "0abc"); },
       [](TDlgNewPage& d) { EXPECT_EQ(A(d.NomModule->text()), "0abc"); }},
      {"markup delimiters and leading blanks", false, [](TDlgNewPage& d) { Type(d.NomModule, "  f(a):b"); },
       [](TDlgNewPage& d) { EXPECT_EQ(A(d.NomModule->text()), "f\xA0" "a\xA0\xA0" "b"); }},
      {"one-character title keeps Ok off", false, [](TDlgNewPage& d) { Type(d.TitreModule, "A"); },
       [](TDlgNewPage& d) { EXPECT_FALSE(d.okbtn->isEnabled()); }},
      {"one-character name keeps Ok off", false, [](TDlgNewPage& d) { Type(d.NomModule, "B"); },
       [](TDlgNewPage& d) { EXPECT_FALSE(d.okbtn->isEnabled()); }},
      {"two characters each enable Ok", false,
       [](TDlgNewPage& d) {
         // Both fields are retyped, because Ok needs at least two characters in the title and two
         // in the name.
         Type(d.TitreModule, "Ab");
         Type(d.NomModule, "Cd");
       },
       [](TDlgNewPage& d) { EXPECT_TRUE(d.okbtn->isEnabled()); }},
      {"the name follows the title in creation", true, [](TDlgNewPage& d) { Type(d.TitreModule, "3 Nouveau(x)"); },
       [](TDlgNewPage& d) { EXPECT_EQ(A(d.NomModule->text()), "03 Nouveau\xA0x\xA0"); }},
      {"popup after standard with a screen", false,
       [](TDlgNewPage& d) {
         // The contents box is ticked and a screen and window are chosen first, so the switch to
         // popup must visibly undo each of them.
         d.TableMatiere->setChecked(true);
         d.Listecran->setCurrentIndex(2);
         d.ListWin->setCurrentIndex(2);
         d.rbPopup->click();
       },
       [](TDlgNewPage& d) {
         // A popup drops its screen back to index 0 and shows the "main" window, even though index
         // 2 was chosen.
         EXPECT_EQ(d.Listecran->currentIndex(), 0);
         EXPECT_FALSE(d.Listecran->isEnabled());
         EXPECT_FALSE(d.ListWin->isEnabled());
         EXPECT_EQ(A(d.ListWin->currentText()), "main");
         EXPECT_FALSE(d.TableMatiere->isChecked());
         EXPECT_FALSE(d.TableMatiere->isEnabled());
         EXPECT_FALSE(d.Macro->isEnabled());
         EXPECT_TRUE(d.Marge->isEnabled());
       }},
      {"a screen ticks and locks the margin", false, [](TDlgNewPage& d) { d.Listecran->setCurrentIndex(1); },
       [](TDlgNewPage& d) {
         // Choosing any screen forces the margin on and locks it.
         EXPECT_TRUE(d.Marge->isChecked());
         EXPECT_FALSE(d.Marge->isEnabled());
       }},
      {"header forces contents and compile, no keyword, pages locked", true,
       [](TDlgNewPage& d) {
         // Contents and compile are unticked and keyword ticked before the header, so each forced
         // value is a real change.
         d.TableMatiere->setChecked(false);
         d.CompileRubri->setChecked(false);
         d.ckKeyWord->setChecked(true);
         d.ckEntete->setChecked(true);
         d.TabbedNotebook1->setCurrentIndex(2);
       },
       [](TDlgNewPage& d) {
         EXPECT_TRUE(d.TableMatiere->isChecked());
         EXPECT_TRUE(d.CompileRubri->isChecked());
         EXPECT_FALSE(d.ckKeyWord->isChecked());
         EXPECT_FALSE(d.TableMatiere->isEnabled() || d.CompileRubri->isEnabled() || d.ckKeyWord->isEnabled());
         // While the header is ticked, asking for tab 2 leaves tab 0 current. Once unticked at
         // 702, the same request succeeds at 705.
         EXPECT_EQ(d.TabbedNotebook1->currentIndex(), 0);
         d.ckEntete->setChecked(false);
         EXPECT_TRUE(d.TableMatiere->isEnabled() && d.CompileRubri->isEnabled() && d.ckKeyWord->isEnabled());
         d.TabbedNotebook1->setCurrentIndex(2);
         EXPECT_EQ(d.TabbedNotebook1->currentIndex(), 2);
       }},
      {"the style-sheet page is a standard topic's", false,
       [](TDlgNewPage& d) {
         d.rbPopup->click();
         // A popup has no style-sheet page, so asking for tab 4 leaves tab 0 current.
         d.TabbedNotebook1->setCurrentIndex(4);
       },
       [](TDlgNewPage& d) { EXPECT_EQ(d.TabbedNotebook1->currentIndex(), 0); }},
      {"version at 32700 and 0", false,
       [](TDlgNewPage& d) {
         d.majeure->setText("32700");
         // Up and keypad plus at 32700 leave the major number there, and down and minus at 0 leave
         // the minor number at 0. The revision shows the ordinary step: 41 becomes 42.
         QTest::keyClick(d.majeure, Qt::Key_Up);
         QTest::keyClick(d.majeure, Qt::Key_Plus, Qt::KeypadModifier);
         d.mineure->setText("0");
         QTest::keyClick(d.mineure, Qt::Key_Down);
         QTest::keyClick(d.mineure, Qt::Key_Minus, Qt::KeypadModifier);
         d.revision->setText("41");
         QTest::keyClick(d.revision, Qt::Key_Up);
       },
       [](TDlgNewPage& d) {
         EXPECT_EQ(d.majeure->text(), "32700");
         EXPECT_EQ(d.mineure->text(), "0");
         EXPECT_EQ(d.revision->text(), "42");
       }},
      {"non-digits in a version field are dropped", false, [](TDlgNewPage& d) { Type(d.mineure, "1a2-b"); },
       [](TDlgNewPage& d) { EXPECT_EQ(d.mineure->text(), "12"); }},
      {"an object name differing only in case is refused", false,
       [](TDlgNewPage& d) {
         d.objname->setCurrentText("Couleur");
         d.adddef->click();
         d.objname->setCurrentText("COULEUR");
         d.adddef->click();
         d.objname->setCurrentText("Taille");
         d.adddef->click();
         // Row 1 now holds "Taille". Renaming it to "couleur" would clash with row 0 regardless of
         // case, so the rename is refused as well.
         d.objets->setCurrentCell(1, 0);
         d.objname->setCurrentText("couleur");
         d.moddef->click();  // renaming onto it is refused too
       },
       [](TDlgNewPage& d) {
         ASSERT_EQ(d.objets->rowCount(), 2);
         EXPECT_EQ(A(d.objets->item(0, 0)->text()), "Couleur");
         EXPECT_EQ(A(d.objets->item(1, 0)->text()), "Taille");
         EXPECT_GE(d.objname->findText("Taille"), 0);  // a new name joins the list
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form form(Project(c.creation));
    c.act(form.dialog);
    c.check(form.dialog);
  }
}

TEST(NewPageDialog, OkGivesTheResultAndCancelNothing) {
  TNewPageInput in = Project(false);
  // Kind 1 and window 2 are given so the result can show them carried through unchanged.
  in.kind = 1;
  in.window = 2;
  in.seeAlso = {"Chapitre", "url:http://exemple.fr"};
  in.objects = {{"Note", "a=b"}};
  in.indexIcon = 5;
  // Sequence, index icon and output folder are not touched in the form. They are checked below to
  // come back exactly as given.
  in.sequence = "principal:00010";
  in.outputFolders = {"", "docs"};
  in.outputFolder = "docs";
  OnModal<TDlgNewPage>([](TDlgNewPage& d) {
    Type(d.TitreModule, "Page d'accueil");
    d.Marge->setChecked(true);
    d.repMat->setChecked(true);
    d.Macro->setText("EB(`b')");
    d.Lettre->setText("x");
    d.revision->setText("9");
    // For a look at the form: VARNEL_SCREENSHOTS=<folder>.
    if (const char* folder = std::getenv("VARNEL_SCREENSHOTS")) {
      // The wait lets the form paint before it is grabbed, so the picture is not blank.
      QTest::qWait(200);
      d.grab().save(QString::fromLocal8Bit(folder) + "/topic_dialog_modification.png");
    }
    d.okbtn->click();
  });
  TNewPageResult r;
  ASSERT_TRUE(RunNewPageDialog(nullptr, in, r));
  EXPECT_TRUE(r.accepted);
  EXPECT_EQ(r.title, "Page d'accueil");
  EXPECT_EQ(r.name, "Accueil");  // in modification the name does not follow
  EXPECT_EQ(r.kind, 1);
  EXPECT_EQ(r.window, 2);
  // Ticking the margin box gives margin 1.
  EXPECT_EQ(r.margin, 1);
  EXPECT_TRUE(r.propagateContents);
  EXPECT_FALSE(r.propagateCompile);
  EXPECT_EQ(r.macros, "EB(`b')");
  EXPECT_EQ(r.accessKey, "x");
  // Only the revision field was set, to 9, so the input's "1.2.3" becomes "1.2.9".
  EXPECT_EQ(r.version, "1.2.9");
  EXPECT_EQ(r.indexIcon, 5);
  EXPECT_EQ(r.sequence, "principal:00010");
  EXPECT_EQ(r.outputFolder, "docs");
  EXPECT_EQ(r.seeAlso, in.seeAlso);
  EXPECT_EQ(r.objects, in.objects);
  // In modification the title list stays empty.
  EXPECT_TRUE(r.titles.empty());
  EXPECT_TRUE(r.topicCss.empty());  // no sheet changed

  // Both the cancel button and SpeedButton1 refuse. The retitle and the edited sheet are then
  // given back in neither case.
  for (const char* button : {"cancelbtn", "SpeedButton1"}) {
    OnModal<TDlgNewPage>([button](TDlgNewPage& d) {
      Type(d.TitreModule, "Autre");
      d.dcss->setPlainText("p{}");
      d.findChild<QAbstractButton*>(button)->click();
    });
    TNewPageResult none;
    EXPECT_FALSE(RunNewPageDialog(nullptr, in, none)) << button;
    EXPECT_FALSE(none.accepted);
    EXPECT_TRUE(none.topicCss.empty());
  }
}

TEST(NewPageDialog, EnterConfirmsOnlyWhatOkWouldAndEscapeCancels) {
  const TNewPageInput in = Project(false);
  OnModal<TDlgNewPage>([](TDlgNewPage& d) {
    d.TitreModule->setText("A");
    // Enter is ignored while Ok would be disabled, so the dialog stays open until the title has
    // two characters.
    QTest::keyClick(&d, Qt::Key_Return);  // a one-character title: Enter does nothing
    EXPECT_TRUE(d.isVisible());
    d.TitreModule->setText("Ab");
    QTest::keyClick(&d, Qt::Key_Return);
  });
  TNewPageResult r;
  ASSERT_TRUE(RunNewPageDialog(nullptr, in, r));
  EXPECT_EQ(r.title, "Ab");
  // Escape ends the dialog with a refusal, so RunNewPageDialog returns false.
  OnModal<TDlgNewPage>([](TDlgNewPage& d) { QTest::keyClick(&d, Qt::Key_Escape); });
  EXPECT_FALSE(RunNewPageDialog(nullptr, in, r));
}

TEST(NewPageDialog, KindsInTheResult) {
  struct Case {
    int kindIn;
    std::function<void(TDlgNewPage&)> act;
    int kind;
    int window;
    bool contents;
  };
  // Each row gives the kind put in, an action, and the expected kind, window and contents flag.
  // Popup gives kind 2, drops the window to 0 and clears contents. Ticking the header gives kind
  // 3.
  const std::vector<Case> cases = {
      {1, [](TDlgNewPage&) {}, 1, 2, true},
      {0, [](TDlgNewPage&) {}, 0, 2, true},  // a standard topic that cannot be changed
      {1, [](TDlgNewPage& d) { d.rbPopup->click(); }, 2, 0, false},
      {1, [](TDlgNewPage& d) { d.ckEntete->setChecked(true); }, 3, 2, true},
  };
  for (const Case& c : cases) {
    TNewPageInput in = Project(false);
    in.kind = c.kindIn;
    in.window = 2;
    in.keyword = true;
    Form form(in);
    c.act(form.dialog);
    const TNewPageResult r = form.dialog.Result();
    EXPECT_EQ(r.kind, c.kind) << c.kindIn;
    EXPECT_EQ(r.window, c.window) << c.kind;
    EXPECT_EQ(r.contents, c.contents) << c.kind;
    EXPECT_FALSE(r.keyword);  // the keyword option is offered in creation only
  }
}

TEST(NewPageDialog, SeveralTitlesSortedAndConfirmed) {
  {
    // Plain "Ok" in creation: the one title is the topic to make.
    Form form(Project(true));
    // A plain Ok in creation ignores the list text and gives only the form's own title.
    form.dialog.rubriques->setPlainText("Autre");
    EXPECT_EQ(form.dialog.Result().titles, std::vector<std::string>{"Accueil"});
    Form modification(Project(false));
    EXPECT_TRUE(modification.dialog.Result().titles.empty());
  }
  TNewPageInput in = Project(true);
  // With no title or name, creation opens on mode index 1, the list of titles.
  in.title = "";
  in.name = "";
  OnModal<TDlgNewPage>([](TDlgNewPage& d) {
    EXPECT_EQ(d.mode->currentIndex(), 1);
    d.rubriques->setPlainText("zeta\n\nAlpha\nbeta ");
    d.Button1->click();
    // Button1 sorts the lines as they are, the blank line first and "beta " keeping its trailing
    // space.
    EXPECT_EQ(A(d.rubriques->toPlainText()), "\nAlpha\nbeta \nzeta");
    EXPECT_FALSE(d.okbtn->isEnabled());  // no title yet: only the list may confirm
    d.utilisermodele->click();
  });
  TNewPageResult r;
  ASSERT_TRUE(RunNewPageDialog(nullptr, in, r));
  // The confirmed titles drop the blank line and the trailing space.
  EXPECT_EQ(r.titles, (std::vector<std::string>{"Alpha", "beta", "zeta"}));
}

TEST(NewPageDialog, StyleSheetsStagedPerMediumAndGivenOnOk) {
  Form form(Project(false));
  TDlgNewPage& d = form.dialog;
  // The first medium shown is "screen", with its own sheet.
  EXPECT_EQ(d.ShownMedium(), "screen");
  EXPECT_TRUE(d.csspropre->isChecked());
  EXPECT_EQ(A(d.dcss->toPlainText()), "body{color:red}");
  d.dcss->setPlainText("body{color:blue}");
  // Own sheet to reference with no topic chosen and back: the sheet stays.
  d.cssTopic->click();
  // Choosing a reference hides the editor but keeps its text, so going back to the own sheet shows
  // the edit again.
  EXPECT_FALSE(d.dcss->isVisibleTo(&d));
  d.csspropre->click();
  EXPECT_EQ(A(d.dcss->toPlainText()), "body{color:blue}");
  // "screen" to "print": the screen sheet is staged before print is shown.
  d.media->setCurrentIndex(d.media->findText("print"));
  // Switching media stages the sheet being left before the new medium's sheet is loaded.
  EXPECT_EQ(d.StagedCss("screen"), "body{color:blue}");
  EXPECT_EQ(d.ShownMedium(), "print");
  EXPECT_TRUE(d.cssTopic->isChecked());
  EXPECT_EQ(A(d.cssrubrique->text()), "Annexe");
  EXPECT_TRUE(d.dcss->toPlainText().isEmpty());
  // A reference emptied to no topic is not stored over the old one.
  d.cssrubrique->clear();
  d.media->setCurrentIndex(d.media->findText("screen"));
  EXPECT_EQ(d.StagedCss("print"), "@topic:Annexe");
  // A new medium gets a reference through the chooser.
  d.chooseTopic = [](const std::vector<std::string>&) { return std::string("Chapitre"); };
  // The third medium is "handheld" when the list has it, otherwise index 1.
  d.media->setCurrentIndex(d.media->findText("handheld") >= 0 ? d.media->findText("handheld") : 1);
  const std::string third = d.ShownMedium();
  d.cssTopic->click();
  // The chooser returns "Chapitre", which becomes the new medium's reference.
  d.choixcss->click();
  const TNewPageResult r = d.Result();
  EXPECT_EQ(r.topicCss.at("screen"), "body{color:blue}");
  // Print was only viewed and never changed, so it is not in the result.
  EXPECT_EQ(r.topicCss.count("print"), 0u);  // unchanged
  EXPECT_EQ(r.topicCss.at(third), "@topic:Chapitre");
}

TEST(NewPageDialog, TemplateBlockSetsOptionsAndObjects) {
  TNewPageInput in = Project(true);
  in.templateNames = {"Fiche", "Faute"};
  in.readTemplate = [](const std::string& name) -> std::string {
    // The "Fiche" template sets objects and options. The other template sets a macro and then has
    // a style that is not an integer.
    if (name == "Fiche")
      return "**PROPRIETES RUBRIQUE**\r\n@Note=50%37% a%$%b\r\n@Couleur=$FF0000\r\ncompile=0\r\nmarge=1\r\nmatiere=0\r\n"
             "fond=Mer\r\nstyle=1\r\nfenetre=large\r\nmacro=CB(`x')\r\nkeyword=1\r\n**FIN PROPRIETES RUBRIQUE**\r\nTexte";
    return "**PROPRIETES RUBRIQUE**\r\n@Seul=1\r\nmacro=M()\r\nstyle=deux\r\nfenetre=large\r\n**FIN PROPRIETES RUBRIQUE**";
  };
  Form form(in);
  TDlgNewPage& d = form.dialog;
  EXPECT_TRUE(d.pmodele->isVisibleTo(&d));
  d.ed_modele->setCurrentText("Fiche");
  ASSERT_EQ(d.addobjets->rowCount(), 2);
  // Two objects come from the template. Note's value appears decoded as "50% a=b".
  EXPECT_EQ(A(d.addobjets->item(0, 1)->text()), "50% a=b");
  EXPECT_FALSE(d.CompileRubri->isChecked());
  EXPECT_TRUE(d.Marge->isChecked());
  EXPECT_FALSE(d.TableMatiere->isChecked());
  // fond=Mer selects index 2, the second screen.
  EXPECT_EQ(d.Listecran->currentIndex(), 2);
  EXPECT_EQ(A(d.ListWin->currentText()), "large");
  EXPECT_EQ(A(d.Macro->text()), "CB(`x')");
  EXPECT_TRUE(d.ckKeyWord->isChecked());
  const TNewPageResult r = d.Result();
  EXPECT_EQ(r.templateName, "Fiche");
  EXPECT_EQ(r.objects.size(), 2u);

  // A "style" that is not an integer: the conversion error, the earlier keys kept.
  QString shown;
  // OnModal is queued before the change that raises the message box, so it is there to answer it.
  OnModal<QMessageBox>([&shown](QMessageBox& box) {
    shown = box.text();
    box.accept();
  });
  d.ed_modele->setCurrentText("Faute");
  EXPECT_TRUE(shown.contains("deux"));
  // The keys read before the bad style still apply: the macro is "M()" and the single object
  // replaces the earlier two.
  EXPECT_EQ(A(d.Macro->text()), "M()");
  ASSERT_EQ(d.addobjets->rowCount(), 1);
  EXPECT_EQ(A(d.ListWin->currentText()), "large");  // set by the first template, not by this one
}

TEST(NewPageDialog, LibraryTemplateChosenByKind) {
  TempDir work;
  TNewPageInput in = Project(true);
  in.workFolder = work.Path();
  WriteBytes(work / "MODELES.VRN/modeles.ini", "[Popup]\r\nNOTE=Note en bas\r\n");
  Form form(in);
  TDlgNewPage& d = form.dialog;
  std::string asked;
  // A "Popup" answer is a key from modeles.ini, and any other is a full path, so both routes are
  // traced.
  d.selectTemplate = [&asked](const std::string& section, std::string& chosen) {
    asked = section;
    chosen = section == "Popup" ? "NOTE" : "/p/SCRIPT/galerie.tvr";
    return true;
  };
  d.bt_modele->click();
  // The kind starts as standard, so the chooser is asked for the "Standard" section.
  EXPECT_EQ(asked, "Standard");
  // A path answer shows only its file name, and the full path goes to ed_fichier.
  EXPECT_EQ(A(d.ed_modele->currentText()), "galerie.tvr");
  EXPECT_EQ(A(d.ed_fichier->text()), "/p/SCRIPT/galerie.tvr");
  d.rbPopup->click();
  EXPECT_TRUE(d.ed_modele->currentText().isEmpty());  // a change of kind forgets the template
  d.bt_modele->click();
  EXPECT_EQ(asked, "Popup");
  // The key NOTE is shown by its description from modeles.ini. Its file is NOTE.MRP in the work
  // folder's MODELES.VRN.
  EXPECT_EQ(A(d.ed_modele->currentText()), "Note en bas");
  EXPECT_EQ(A(d.ed_fichier->text()), work / "MODELES.VRN/NOTE.MRP");
}

TEST(NewPageDialog, SeeAlsoList) {
  Form form(Project(false));
  TDlgNewPage& d = form.dialog;
  // The answers are handed out in order to five clicks: "Chapitre", then "Chapitre" again, then
  // the topic itself, then nothing, then "Annexe".
  std::vector<std::string> answers = {"Chapitre", "Chapitre", "Accueil", "", "Annexe"};
  d.chooseTopic = [&answers](const std::vector<std::string>& titles) {
    // The chooser is always offered all three topic titles.
    EXPECT_EQ(titles.size(), 3u);
    std::string a = answers.front();
    answers.erase(answers.begin());
    return a;
  };
  for (int i = 0; i < 5; ++i) d.ajouter->click();
  // Listed once; never the topic itself; cancelled adds nothing.
  ASSERT_EQ(d.Voiraussi->count(), 2);
  EXPECT_EQ(A(d.Voiraussi->item(0)->text()), "Chapitre");
  EXPECT_EQ(A(d.Voiraussi->item(1)->text()), "Annexe");
  d.Voiraussi->setCurrentRow(1);
  // Row 1, "Annexe", moves up to row 0. A second click at the top changes nothing.
  d.cpUp->click();
  EXPECT_EQ(A(d.Voiraussi->item(0)->text()), "Annexe");
  d.cpUp->click();  // already first
  EXPECT_EQ(A(d.Voiraussi->item(0)->text()), "Annexe");
  d.chooseTopic = [](const std::vector<std::string>&) { return std::string("Accueil"); };
  d.edit->click();  // the topic itself: refused
  EXPECT_EQ(A(d.Voiraussi->item(0)->text()), "Annexe");
  // Delete removes the checked item, here "Chapitre", not the current row.
  d.Voiraussi->item(1)->setCheckState(Qt::Checked);
  d.supprimer->click();
  ASSERT_EQ(d.Voiraussi->count(), 1);
  EXPECT_EQ(A(d.Voiraussi->item(0)->text()), "Annexe");
}

TEST(NewPageDialog, ObjectValueEditors) {
  TNewPageInput in = Project(false);
  in.objects = {{"_NOCOMP_", "pdf"}, {"Fond", "$0000FF"}, {"Lien", "Accueil"}};
  Form form(in);
  TDlgNewPage& d = form.dialog;
  auto valueOf = [&d](int row) { return A(d.objets->item(row, 1)->text()); };
  // The exclusions: "!" is a cancel, anything else the new value.
  std::string exclusion = "!";
  // This editor is reached only through the _NOCOMP_ row, so it must receive that row's value,
  // "pdf".
  d.editExclusions = [&exclusion](const std::string& value) {
    EXPECT_EQ(value, "pdf");
    return exclusion;
  };
  d.objets->setCurrentCell(0, 1);
  d.valeur->click();
  EXPECT_EQ(valueOf(0), "pdf");
  exclusion = "pdf;chm";
  d.valeur->click();
  EXPECT_EQ(valueOf(0), "pdf;chm");
  // A colour code goes straight to the colour dialog: stored blue, green, red.
  TColor seen = -1;
  d.chooseColor = [&seen](TColor& colour) {
    seen = colour;
    colour = 0x00332211;  // red 11, green 22, blue 33
    return true;
  };
  d.objets->setCurrentCell(1, 1);
  d.valeur->click();
  // The stored "$0000FF" reaches the chooser as 0x0000FF, unchanged in digit order.
  EXPECT_EQ(seen, 0x0000FF);
  // The chosen 0x00332211 is written back as "$332211", in the same digit order.
  EXPECT_EQ(valueOf(1), "$332211");
  d.chooseColor = [](TColor&) { return false; };
  // A refused colour choice leaves the value as it was.
  d.TypeEntryClick(d.Couleur1);
  EXPECT_EQ(valueOf(1), "$332211");
  // The menu's entries; an empty answer keeps the value.
  d.objets->setCurrentCell(2, 1);
  d.chooseTopic = [](const std::vector<std::string>&) { return std::string(); };
  d.TypeEntryClick(d.Rubrique1);
  EXPECT_EQ(valueOf(2), "Accueil");
  // The true and false entries write the words "true" and "false" into the current value cell.
  d.TypeEntryClick(d.Vrai1);
  EXPECT_EQ(valueOf(2), "true");
  d.TypeEntryClick(d.Faux1);
  EXPECT_EQ(valueOf(2), "false");
  // Clicking an object names it in the combo box; deleting the last empties the list.
  Q_EMIT d.objets->cellClicked(0, 0);
  EXPECT_EQ(A(d.objname->currentText()), "_NOCOMP_");
  // Deleting row 0 three times removes all three objects.
  for (int i = 0; i < 3; ++i) {
    d.objets->setCurrentCell(0, 0);
    d.deldef->click();
  }
  EXPECT_EQ(d.objets->rowCount(), 0);
}

TEST(NewPageDialog, PageTemplateWrittenWithEveryKey) {
  TempDir project;
  TNewPageInput in = Project(true);
  in.projectFolder = project.Path();
  Form form(in);
  TDlgNewPage& d = form.dialog;
  std::string answer;
  d.askPageTemplateName = [&answer](std::string& name) {
    name = answer;
    return !answer.empty();
  };
  // The folder is not created either, as the next check shows.
  d.savemodele->click();  // an empty name writes nothing
  EXPECT_FALSE(DirectoryExists(project / "MODELES.VRN"));
  d.ed_fichier->setText("/w/MODELES.VRN/FICHE.MRS");

  d.addobjname->setCurrentText("Note");
  d.adddef1->click();
  d.addobjets->item(0, 1)->setText(QString::fromUtf8("100%$% et a=b"));
  d.Listecran->setCurrentIndex(1);
  d.ListWin->setCurrentIndex(2);
  d.chm_auto->setChecked(true);
  d.Macro->setText("EB(`b')");
  d.ckKeyWord->setChecked(true);
  answer = "Fiche";
  d.savemodele->click();
  // The template is written as Fiche.msp in the project's MODELES.VRN.
  TIniFile32 ini(project / "MODELES.VRN/Fiche.msp");
  struct Key {
    const char* key;
    const char* value;
  };
  // Each key is read with "<absent>" as the default, so a key that was never written fails the
  // check.
  for (const Key& k : std::vector<Key>{{"matiere", "0"}, {"comp", "0"}, {"compr", "1"}, {"chm_index", "-1"},
                                        {"modele", "/w/MODELES.VRN/FICHE.MRS"}, {"Macro", "EB(`b')"}, {"tmatiere", "1"}, {"CFond", "1"},
                                        {"key", "1"}, {"marge", "1"}, {"win", "2"}, {"entete", "0"}, {"standard", "1"}})
    EXPECT_EQ(ini.ReadString("", k.key, "<absent>"), k.value) << k.key;
  EXPECT_EQ(ini.ReadString("ObjetsAssocies", "o0", ""), "Couleur");
  EXPECT_EQ(ini.ReadString("ObjetsAssocies", "o1", ""), "Note");
  // The value is stored encoded and comes back unchanged through DecodeTemplateValue.
  EXPECT_EQ(DecodeTemplateValue(ini.ReadString("objets", "Note", "")), "100%$% et a=b");
}

// A help viewer that notes the pages it is asked for.
class TNotedHelp : public THookHelpSystem {
 public:
  // Only ShowTopic records anything. The other requests are ignored.
  std::string HelpFile() const override { return "/aide/"; }
  void ShowTopic(const std::string& page) override { shown.push_back(page); }
  void ShowContext(int) override {}
  void ShowSearch() override {}
  void ShowContents() override {}
  void ShowIndex() override {}
  std::vector<std::string> shown;
};

TEST(NewPageDialog, HelpPagesOfTheFormAndItsPictures) {
  TNotedHelp viewer;
  TkaskF1 stack(&viewer);
  TkaskF1* const before = HelpTopics();
  // The previous help stack is kept so it can be put back at 1143.
  SetHelpTopics(&stack);
  {
    Form form(Project(false));
    // Opening the form pushes its page onto the stack as the current F1 topic.
    EXPECT_EQ(stack.CurrentHelpTopic, "html/rubriques.htm#ARCHITECTURE");  // F1 while the form is open
    struct Picture {
      const char* name;
      const char* page;
    };
    for (const Picture& p : std::vector<Picture>{
             {"aide_objet", "html/proprietes_de_la_rubrique.htm#OBJET_ASSOCIE"},
             {"aide_rubriques_liees", "html/proprietes_de_la_rubrique.htm#RUBRIQUES_LIEES"},
             {"aide_macro", "html/les_macro_commandes.htm"},
             {"aide_fondecran", "html/fond_d_ecrans.htm"},
             {"aide_seq", "html/gestion_des_sequences.htm"},
             {"aide_css", "html/feuilles_de_style_css.htm"}}) {
      viewer.shown.clear();
      auto* picture = form.dialog.findChild<QToolButton*>(p.name);
      ASSERT_NE(picture, nullptr) << p.name;
      picture->click();
      EXPECT_EQ(viewer.shown, std::vector<std::string>{p.page}) << p.name;
    }
  }
  // Destroying the form at the end of the block pops its topic, leaving the stack empty.
  EXPECT_TRUE(stack.CurrentHelpTopic.empty());  // popped with the form
  SetHelpTopics(before);
}

TEST(TemplateDialogs, AskTemplateNameAndSelectTemplate) {
  struct Case {
    const char* section;
    const char* typed;
    bool tickGlobal;
    const char* name;
  };
  // The typed " Fiche: a/b " comes back as "Fiche ab". Only an object template ticked as global
  // gets the "!" prefix. For "Popup" the box is hidden, so ticking it has no effect.
  for (const Case& c : std::vector<Case>{{"Standard", " Fiche: a/b ", false, "Fiche ab"},
                                          {"Objet", "Logo", true, "!Logo"},
                                          {"Popup", "Note", true, "Note"}}) {  // the box is an object template's only
    OnModal<TDlgSaveModele>([&c](TDlgSaveModele& d) {
      EXPECT_FALSE(d.Ok->isEnabled());
      QTest::keyClick(&d, Qt::Key_Return);  // nothing typed: Enter does not accept
      EXPECT_TRUE(d.isVisible());
      EXPECT_EQ(d.global->isVisibleTo(&d), std::string(c.section) == "Objet");
      d.Detail->setText(QString::fromUtf8(c.typed));
      d.global->setChecked(c.tickGlobal);
      d.Ok->click();
    });
    std::string name, description;
    ASSERT_TRUE(AskTemplateName(nullptr, c.section, name, description)) << c.typed;
    EXPECT_EQ(name, c.name);
  }
  TempDir work;
  TempDir project;
  // Only keys with the given prefix, PROJ, are listed. The chosen key comes back without its
  // prefix.
  WriteBytes(work / "MODELES.VRN/modeles.ini", "[Objet]\r\nPROJ@BANDEAU=Bandeau\r\nAUTRE@PIED=Pied\r\n");
  OnModal<TDlgOpenModele>([](TDlgOpenModele& d) {
    ASSERT_EQ(d.liste->count(), 1);
    d.liste->setCurrentRow(0);
    d.Ok->click();
  });
  std::string chosen;
  ASSERT_TRUE(SelectTemplate(nullptr, "Objet", project.Path(), work.Path(), "PROJ", chosen));
  EXPECT_EQ(chosen, "BANDEAU");
  OnModal<TDlgOpenModele>([](TDlgOpenModele& d) { d.Ok->click(); });
  // Ok with no row selected returns false.
  EXPECT_FALSE(SelectTemplate(nullptr, "Objet", project.Path(), work.Path(), "PROJ", chosen));  // nothing selected
}

}  // namespace
