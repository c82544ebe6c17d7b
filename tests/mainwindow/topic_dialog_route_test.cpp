// The topic properties dialog and the alphabetical chooser as the main
// window opens them: every command that adds topics shows the dialog and
// makes what it gives; "Annuler", or a dialog that cannot be made, makes
// nothing and stores no style sheet; a topic saved as a template is offered,
// with its properties, to the next topic made.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "common/modal_dialogs.h"
#include "editor/dialogs/topic_choosers.h"
#include "mainwindow/main_state.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/ribbon/topic_page.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/object_properties.h"
#include "styles/templates/dialogs/new_page_form.h"
#include "styles/templates/dialogs/template_dialogs.h"
#include "styles/templates/dialogs/template_saving.h"
#include "styles/templates/engine/topic_templates.h"

namespace {

using TopicDialogRoute = ProjectWindowFixture;

// Fills the dialog with a title and confirms it; for a look at the form,
// VARNEL_SCREENSHOTS=<folder> keeps a picture of it as `shot`.
void ConfirmWithTitle(const char* title, const char* shot = nullptr) {
  OnModal<TDlgNewPage>([title, shot](TDlgNewPage& d) {
    EXPECT_EQ(d.mode->currentIndex(), 1);  // creation
    d.TitreModule->setText(QString::fromUtf8(title));
    // A picture is taken only when both the VARNEL_SCREENSHOTS folder and a `shot` name are given;
    // the 200 ms wait processes events so the form is laid out and painted before grab() copies
    // it.
    if (const char* folder = std::getenv("VARNEL_SCREENSHOTS"); folder != nullptr && shot != nullptr) {
      QTest::qWait(200);
      d.grab().save(QString::fromLocal8Bit(folder) + "/" + shot);
    }
    d.okbtn->click();
  });
}

// Each entry is run from the same sub-topic: "+" and "Pages" make a sibling of "Créer un projet",
// while "++" and "Chapitres" make a first-level topic. The labels double as the typed titles, so
// each run can find its own topic by name.
TEST_F(TopicDialogRoute, EveryAddingCommandShowsTheDialog) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(f.Ribbon);
  auto* ribbon = dynamic_cast<TeRubrique*>(f.Ribbon->ActivePage());
  ASSERT_NE(ribbon, nullptr);
  const std::string sub = Utf8ToAnsi("Créer un projet");
  struct Entry {
    const char* what;
    std::function<void()> click;
    bool firstLevel;
    const char* shot = nullptr;
  };
  const std::vector<Entry> entries = {
      {"+ of the tree bar", [&f] { QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton); }, false,
       "topic_dialog_creation.png"},
      {"++ of the tree bar", [&f] { QTest::mouseClick(f.TreePanel().sbtChapitre, Qt::LeftButton); }, true},
      {"Chapitres of the topic page", [ribbon] { ribbon->chapitre->click(); }, true},
      {"Pages of the topic page", [ribbon] { ribbon->page->click(); }, false},
  };
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.what);
    Click(sub);
    // The parent is read before the click, so it is the parent of the clicked sub-topic and not of
    // anything made since.
    const int parent = TopicStore().IndexRubrique.Items(LineOf(sub))->ParentIndex();
    ConfirmWithTitle(e.what, e.shot);
    e.click();
    const int line = LineOf(e.what);
    ASSERT_GT(line, 0);
    EXPECT_EQ(TopicStore().IndexRubrique.Items(line)->ParentIndex(), e.firstLevel ? 1 : parent);
    EXPECT_EQ(MainForm()->CurrentTopicTitle, e.what);
  }
  // "Annuler" and the close button make nothing.
  const int count = TopicStore().IndexRubrique.ItemCount();
  for (const char* button : {"cancelbtn", "SpeedButton1"}) {
    OnModal<TDlgNewPage>([button](TDlgNewPage& d) {
      d.TitreModule->setText("Jamais");
      // The buttons are found by object name, so renaming either widget's objectName breaks this
      // loop.
      d.findChild<QAbstractButton*>(button)->click();
    });
    QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
    EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), count) << button;
  }
}

// Window names that cannot be read: the dialog cannot be made.
class TBrokenWindows : public TProjectFileAccess {
 public:
  std::vector<std::string> WindowNames() override { throw std::runtime_error("fen\xEAtres illisibles"); }
};

TEST_F(TopicDialogRoute, ADialogThatCannotBeMadeMakesNothing) {
  TMainForm& f = Start(SampleArgument());
  Click(Utf8ToAnsi("Premiers pas"));
  const int count = TopicStore().IndexRubrique.ItemCount();
  QString said;
  bool dialogShown = false;
  {
    TBrokenWindows broken;
    // `use` is declared after `broken`, so it is destroyed first and the normal access is back
    // before `broken` goes away; the braces end both before the assertions.
    TInstalled<TProjectFileAccess> use(ProjectFileAccess, SetProjectFileAccess, &broken);
    OnModal<QMessageBox>([&said, &dialogShown](QMessageBox& box) {
      said = box.text();
      // Scanning the top-level widgets while the error box is up shows whether a topic dialog had
      // been built before the failure.
      for (QWidget* w : QApplication::topLevelWidgets()) dialogShown = dialogShown || dynamic_cast<TDlgNewPage*>(w);
      box.accept();
    });
    QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  }
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(said, QString::fromUtf8("fenêtres illisibles"));
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), count);
}

TEST_F(TopicDialogRoute, StyleSheetsAreStoredOnOkOnly) {
  TMainForm& f = Start(SampleArgument());
  const std::string shown = Utf8ToAnsi("Premiers pas");
  Click(shown);
  ASSERT_EQ(f.Project->CurrentTopic, shown);
  // Changed on two media, then cancelled: nothing stored.
  auto edit = [](bool confirm) {
    // The dialog keeps one style sheet per medium: red is typed for the medium it opens on
    // (screen), then "print" is chosen and black typed, so confirming stores both.
    OnModal<TDlgNewPage>([confirm](TDlgNewPage& d) {
      d.TitreModule->setText("Avec feuille");
      d.dcss->setPlainText("p{color:red}");
      d.media->setCurrentIndex(d.media->findText("print"));
      d.dcss->setPlainText("p{color:black}");
      (confirm ? d.okbtn : d.cancelbtn)->click();
    });
  };
  edit(false);
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  // The sheets belong to the topic on show when "+" was pressed, not to the topic the dialog would
  // make.
  EXPECT_EQ(f.Project->GetTopicCss(shown, "screen"), "");
  EXPECT_EQ(f.Project->GetTopicCss(shown, "print"), "");
  // Confirmed: both, for the topic that was on show.
  edit(true);
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  EXPECT_EQ(f.Project->GetTopicCss(shown, "screen"), "p{color:red}");
  EXPECT_EQ(f.Project->GetTopicCss(shown, "print"), "p{color:black}");
  // The next opening shows them.
  Click(shown);
  OnModal<TDlgNewPage>([](TDlgNewPage& d) {
    EXPECT_EQ(d.dcss->toPlainText(), "p{color:red}");
    d.cancelbtn->click();
  });
  // Cancelled, so this opening adds no topic.
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
}

TEST_F(TopicDialogRoute, ATopicSavedAsTemplateIsOfferedWithItsProperties) {
  TMainForm& f = Start(SampleArgument());
  const std::string source = Utf8ToAnsi("Premiers pas");
  Click(source);
  WriteObjectProperty(source, "Note", "a=b");
  TTopicProperties props;
  // The properties are read before the template is saved so the saved block can be compared with
  // them field by field.
  GetCurrentTopicProperties(props);
  OnModal<TDlgSaveModele>([](TDlgSaveModele& d) {
    d.Detail->setText("Fiche");
    d.Ok->click();
  });
  // The returned name is the one typed in the naming dialog above.
  ASSERT_EQ(SaveTopicTemplate(&f, f.EditorViews().Page, ".MRS"), "Fiche");
  // The stored template is a topic block followed by the topic text; ReadTopicBlock parses the
  // block and RemoveTopicBlock leaves the text.
  const std::vector<std::string> lines = SplitTemplateLines(f.Project->GetModelVariable("Fiche"));
  TTopicBlock block;
  ASSERT_TRUE(ReadTopicBlock(lines, block));
  EXPECT_EQ(block.objects, (std::vector<std::pair<std::string, std::string>>{{"Note", "a=b"}}));
  EXPECT_EQ(block.style, props.Style);
  EXPECT_EQ(block.compile, props.Compile != 0);
  EXPECT_EQ(block.macro, props.EntryMacros);
  const std::vector<std::string> windows = ProjectFileAccess().WindowNames();
  // The window is saved by name, so the index is checked against the list before it is used to
  // look the name up.
  ASSERT_LT(props.Window, static_cast<int>(windows.size()));
  EXPECT_EQ(block.window, windows[props.Window]);
  EXPECT_EQ(RemoveTopicBlock(lines), SplitTemplateLines(EditorText()));

  // The next topic made is offered the template; choosing it brings its objects.
  OnModal<TDlgNewPage>([](TDlgNewPage& d) {
    // The template part of the form is shown because a template now exists; choosing "Fiche" fills
    // the objects table with its single row, the value being in column 1.
    EXPECT_TRUE(d.pmodele->isVisibleTo(&d));
    d.ed_modele->setCurrentText("Fiche");
    ASSERT_EQ(d.addobjets->rowCount(), 1);
    EXPECT_EQ(QStringToAnsi(d.addobjets->item(0, 1)->text()), "a=b");
    d.TitreModule->setText("Depuis la fiche");
    d.okbtn->click();
  });
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  EXPECT_GT(LineOf("Depuis la fiche"), 0);
}

TEST_F(TopicDialogRoute, AToZFindsATopicInTheAlphabeticalChooser) {
  TMainForm& f = Start(SampleArgument());
  Click(Utf8ToAnsi("Premiers pas"));
  OnModal<TFindRubrique>([](TFindRubrique& d) {
    // Sorting is on when the chooser opens; typing "projet" narrows the list so that "valider"
    // shows "Créer un projet".
    EXPECT_TRUE(d.trier->isChecked());
    QTest::keyClicks(d.recherche, "projet");
    d.valider->click();
  });
  QTest::mouseClick(f.TreePanel().sbtfind, Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, Utf8ToAnsi("Créer un projet"));
  // Cancelled: the selection stays.
  OnModal<TFindRubrique>([](TFindRubrique& d) { d.annuler->click(); });
  QTest::mouseClick(f.TreePanel().sbtfind, Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, Utf8ToAnsi("Créer un projet"));
}

}  // namespace

TEST_F(TopicDialogRoute, TheTreeBarSavesTheTopicOnShowAsATemplateOfItsKind) {
  TMainForm& f = Start(SampleArgument());
  struct TCase {
    const char* title;
    int style;
    const char* section;  // what the naming dialog is asked for
    const char* name;
  };
  // The style set on each topic decides the section the naming dialog is asked for: 1 gives
  // "Standard", 2 gives "Popup".
  const TCase cases[] = {{"Bienvenue", 1, "Standard", "Accueil type"}, {"Liens entre rubriques", 2, "Popup", "Bulle"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.title);
    SetTopicStyle(c.title, c.style);
    Click(c.title);
    // Typed and not yet saved: the template still holds it.
    f.EditorViews().Page->setText(QStringLiteral("Texte tap\u00e9\r\n"));
    std::string section;
    OnModal<TDlgSaveModele>([&section, &c](TDlgSaveModele& d) {
      section = QStringToAnsi(d.Groupe->title());
      d.Detail->setText(QString::fromLatin1(c.name));
      d.Ok->click();
    });
    QTest::mouseClick(f.TreePanel().sbtmodele, Qt::LeftButton);
    EXPECT_EQ(section, c.section);
    EXPECT_EQ(RemoveTopicBlock(SplitTemplateLines(f.Project->GetModelVariable(c.name))),
              SplitTemplateLines(Utf8ToAnsi("Texte tapé\r\n")));
    // The topic itself is also written: its stored text now holds the typed line, trimmed of the
    // trailing CRLF.
    EXPECT_EQ(Trim(ReadTopicText(c.title)), Utf8ToAnsi("Texte tapé"));
  }
  // Cancelled: nothing is stored.
  const std::string before = f.Project->GetModelNames();
  OnModal<TDlgSaveModele>([](TDlgSaveModele& d) { d.Annuler->click(); });
  QTest::mouseClick(f.TreePanel().sbtmodele, Qt::LeftButton);
  EXPECT_EQ(f.Project->GetModelNames(), before);
}
