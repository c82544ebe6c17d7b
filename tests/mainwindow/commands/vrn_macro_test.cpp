// The numbered command dispatcher on the sample project.
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <QTabWidget>
#include <QToolButton>

#include "../project_window_fixture.h"
#include "common/modal_dialogs.h"
#include "editor/dialogs/web_link_dialog.h"
#include "mainwindow/ribbon/insert_page.h"
#include "mainwindow/ribbon/ribbon.h"
#include <QComboBox>
#include "objects/dialogs/animation_dialog.h"
#include "objects/dialogs/banner_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/image_button_dialog.h"
#include "objects/dialogs/list_design.h"
#include "objects/dialogs/menu_design.h"
#include "objects/lists/list_file.h"
#include <QLineEdit>
#include <QDialog>
#include "services/files/file_routines.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "services/messages/message_table.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"

namespace {

using Dispatcher = ProjectWindowFixture;

// Photographs the screen: the designer on its entry "Un" (with the translate
// button another language shows), then its markup editor open on it.
void PhotographMarkupEditor(TListDesign& designer, const std::string& folder) {
  const auto photograph = [folder](const char* name) {
    QTest::qWait(300);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(folder + "/" + name));
  };
  designer.findChild<QTabWidget*>()->setCurrentIndex(1);
  auto* tree = designer.findChild<QTreeWidget*>("Entries");
  const auto found = tree->findItems("Un", Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return;
  tree->setCurrentItem(found.first());
  Q_EMIT tree->itemClicked(found.first(), 0);
  designer.SetLanguages("fr", "en");
  photograph("list_designer.png");
  designer.SetLanguages("fr", "");
  std::function<void()> shoot;
  shoot = [&shoot, &photograph] {
    QWidget* editor = QApplication::activeModalWidget();
    if (editor == nullptr || editor->objectName() != "Tdlgkillmodele") {
      QTimer::singleShot(20, shoot);
      return;
    }
    editor->move(40, 60);  // beside the designer rather than over it
    photograph("list_designer_markup_editor.png");
    editor->findChild<QPushButton*>("Cancel")->click();
  };
  QTimer::singleShot(0, shoot);
  designer.findChild<QPushButton*>("FormatCaption")->click();
}

// The captions of a list file's top entries.
std::vector<std::string> ReadListCaptions(const std::string& path) {
  TxdataDocument document;
  EXPECT_EQ(LoadObjectFile(document, path, kListRoot), TObjectFileLoad::Loaded) << path;
  std::vector<std::string> captions;
  for (const TObjectEntry& e : ReadObjectEntries(document)) captions.push_back(e.Caption);
  return captions;
}

// The keys of the topic's section of the project's ".KEY" file, in order.
std::vector<std::string> KeywordLines(const std::string& projectFile, const std::string& section) {
  TIniFile32 keys(ChangeFileExt(projectFile, ".KEY"));
  TStringList lines;
  keys.ReadSectionValues(section, lines);
  std::vector<std::string> out;
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines[i]);
  return out;
}

TEST_F(Dispatcher, EveryNumberSavesTheTopicFirstEvenThoseThatDoNothing) {
  TMainForm& f = Start(SampleArgument());
  for (int number : {7, 15, 37, 43, 255, 264 + 7}) {
    SCOPED_TRACE(number);
    const std::string before = ReadTopicText("Bienvenue");
    Type("a");
    f.Commands->Execute(number, "ignored");
    EXPECT_EQ(ReadTopicText("Bienvenue"), "a" + before);
    EXPECT_EQ(EditorText(), "a" + before);
    EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
  }
}

TEST_F(Dispatcher, KeywordsGoToTheTopicsSectionOneKeyPerPiece) {
  TMainForm& f = Start(SampleArgument());
  const struct {
    const char* text;
    std::vector<std::string> after;
  } steps[] = {
      {"a,b", {"KEY0=a", "KEY1=b"}},
      {"c", {"KEY0=a", "KEY1=b", "KEY2=c"}},
      {"<<JMP(x,y)>>", {"KEY0=a", "KEY1=b", "KEY2=c"}},  // an object code is refused
      {"ligne\r\nautre", {"KEY0=a", "KEY1=b", "KEY2=c"}},  // so is a line break
      {"lien:mot)", {"KEY0=a", "KEY1=b", "KEY2=c", "KEY3=mot"}},
      {"lien:sans fin", {"KEY0=a", "KEY1=b", "KEY2=c", "KEY3=mot"}},  // no ")": asks, and nothing comes
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.text);
    f.Commands->Execute(23, step.text);
    EXPECT_EQ(KeywordLines(sampleFile, "bienvenue"), step.after);
  }
  // Command 24 erases the section of the title given; other topics keep theirs.
  Click("Premiers pas");
  f.Commands->Execute(23, "x");
  f.Commands->Execute(24, "Bienvenue");
  EXPECT_TRUE(KeywordLines(sampleFile, "bienvenue").empty());
  EXPECT_EQ(KeywordLines(sampleFile, "premiers_pas"), std::vector<std::string>{"KEY0=x"});
  f.Commands->Execute(24, "");
  EXPECT_EQ(KeywordLines(sampleFile, "premiers_pas"), std::vector<std::string>{"KEY0=x"});
}

TEST_F(Dispatcher, CaseCommandsChangeTheSelectionOfTheFocusedEditor) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  f.EditorViews().Page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.EditorViews().Page->hasFocus(); }));
  const struct {
    int number;
    const char* text;      // UTF-8
    const char* expected;  // UTF-8
  } cases[] = {
      {27, "été noël", "ÉTÉ NOËL"}, {28, "ÉLAN Vital", "élan vital"}, {29, "élan vital", "Élan vital"}, {29, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    f.EditorViews().Page->setText(AnsiToQString(Utf8ToAnsi(c.text)));
    f.EditorViews().Page->selectAll(true);
    f.Commands->Execute(c.number, "");
    EXPECT_EQ(QStringToAnsi(f.EditorViews().Page->text()), Utf8ToAnsi(c.expected));
    EXPECT_EQ(QStringToAnsi(f.EditorViews().Page->selectedText()), Utf8ToAnsi(c.expected));
  }
  // Without the focus nothing changes.
  f.TreePanel().IndexRubrique->setFocus();
  f.EditorViews().Page->setText("abc");
  f.EditorViews().Page->selectAll(true);
  f.Commands->Execute(27, "");
  EXPECT_EQ(QStringToAnsi(f.EditorViews().Page->text()), "abc");
}

TEST_F(Dispatcher, BrowseSequenceGoesToThePropertiesFile) {
  TMainForm& f = Start(SampleArgument());
  Click(Utf8ToAnsi("Créer un projet"));
  f.Commands->Execute(25, "sequence:1");
  f.Commands->Execute(25, "");
  TIniFile32* properties = VrProject()->GetTopicPropertiesIni();
  ASSERT_NE(properties, nullptr);
  EXPECT_EQ(properties->ReadString("BROWSE", "creer_un_projet", ""), "sequence:1");
}

// Clicks the button of that name on the next designer of class D to open.
template <class D>
void AnswerDesigner(const char* button, bool& opened) {
  OnModal<D>([button, &opened](D& designer) {
    opened = true;
    designer.template findChild<QPushButton*>(button)->click();
  });
}

// In the source view, the last list (21 with 9997) and the last menu (21
// with 158) open their designers on the remembered names; what a designer
// saves replaces the selection and is remembered, and a cancelled one
// inserts nothing. The last list gets its ".lst" before the dialog opens.
TEST_F(Dispatcher, TheLastListAndTheLastMenuOpenTheirDesigners) {
  TMainForm& f = Start(SampleArgument());
  f.EditorViews().TabEdition->setCurrentIndex(1);
  const std::string scripts = IncludeTrailingPathDelimiter(ExtractFilePath(sampleFile)) + "SCRIPT/";
  const struct {
    const char* kind;
    const char* last;
    bool confirm;
    const char* inserted;
    const char* remembered;
    const char* file;  // written in the project's "SCRIPT" folder
  } cases[] = {
      {"9997", "guide", true, "<<REF(guide.lst)>>", "guide.lst", "guide.lst"},
      {"9997", "autre", false, "", "autre.lst", nullptr},
      {"9997", "guide.LST", true, "<<REF(guide.lst)>>", "guide.lst", "guide.lst"},
      {"158", "plan.mnu", true, "<<REF(plan.mnu)>>", "plan.mnu", "plan.mnu"},
      {"158", "vide.mnu", false, "", "vide.mnu", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.last);
    std::string& last = std::string(c.kind) == "9997" ? f.Settings.LastList : f.Settings.LastMenu;
    last = c.last;
    f.EditorViews().Page->setText("");
    bool opened = false;
    if (std::string(c.kind) == "9997")
      AnswerDesigner<TListDesign>(c.confirm ? "Ok" : "Cancel", opened);
    else
      AnswerDesigner<TMenuDesign>(c.confirm ? "Ok" : "Cancel", opened);
    f.Commands->Execute(21, c.kind);
    EXPECT_TRUE(opened);
    EXPECT_EQ(EditorText(), c.inserted);
    EXPECT_EQ(last, c.remembered);
    if (c.file != nullptr) { EXPECT_TRUE(FileExists(scripts + c.file)) << scripts + c.file; }
  }
  EXPECT_FALSE(FileExists(scripts + "autre.lst"));
  EXPECT_FALSE(FileExists(scripts + "vide.mnu"));
}

// In the source view the image button, animation, banner and division
// forms open on a new object and their code replaces the selection; a new
// division wraps it, and a cancelled form inserts nothing.
TEST_F(Dispatcher, ImageObjectsAndDivisionsAreWrittenFromTheSourceView) {
  TMainForm& f = Start(SampleArgument());
  f.EditorViews().TabEdition->setCurrentIndex(1);
  f.EditorViews().Page->setText("avant texte");
  f.EditorViews().Page->setSelection(0, 6, 0, 11);
  OnModal<TDlgBKG>([](TDlgBKG& form) {
    form.Classe->setEditText("encadre");
    form.Ok->click();
  });
  f.Commands->Execute(21, "150");
  EXPECT_EQ(EditorText(), "avant <<DIV(encadre)>>texte<<DIV(END)>>");

  f.EditorViews().Page->setText("x");
  f.EditorViews().Page->selectAll();
  OnModal<TDlgDBT>([](TDlgDBT& form) {
    form.Bitmap->setEditText("logo.bmp");
    form.OK->click();
  });
  f.Commands->Execute(21, "121");
  EXPECT_EQ(EditorText(), "<<DBT(logo.bmp,;|0,1,0)>>");

  f.EditorViews().Page->setText("x");
  f.EditorViews().Page->selectAll();
  OnModal<TDlgAnimation>([](TDlgAnimation& form) { form.Quitter->click(); });
  f.Commands->Execute(21, "140");
  OnModal<TMainBanniere>([](TMainBanniere& form) { form.Annuler->click(); });
  f.Commands->Execute(21, "149");
  EXPECT_EQ(EditorText(), "x");
}

// The ribbon's list command in the source view: selected lines become a new
// list that replaces them (its name asked for); without a selection the last
// list's designer opens.
TEST_F(Dispatcher, TheRibbonListCommandMakesOrEditsAList) {
  TMainForm& f = Start(SampleArgument());
  f.EditorViews().TabEdition->setCurrentIndex(1);
  f.Ribbon->SelectTab(TRibbon::TabInsert);
  auto* list = f.Ribbon->ActivePage()->findChild<QToolButton*>("liste");
  ASSERT_NE(list, nullptr);
  const std::string scripts = IncludeTrailingPathDelimiter(ExtractFilePath(sampleFile)) + "SCRIPT/";

  f.EditorViews().Page->setText("Un\r\nDeux");
  f.EditorViews().Page->selectAll();
  OnModal<QDialog>([](QDialog& input) {
    input.findChild<QLineEdit*>("Texte")->setText("courses");
    input.findChild<QPushButton*>("Ok")->click();
  });
  list->click();
  EXPECT_EQ(EditorText(), "<<REF(courses.lst)>>");
  ASSERT_TRUE(FileExists(scripts + "courses.lst"));
  EXPECT_EQ(ReadListCaptions(scripts + "courses.lst"), (std::vector<std::string>{"Un", "Deux"}));

  f.Settings.LastList = "courses.lst";
  f.EditorViews().Page->setText("");
  bool opened = false;
  OnModal<TListDesign>([&opened](TListDesign& designer) {
    opened = true;
    // For a look at the designer with its markup editor: VARNEL_SCREENSHOTS=<folder>
    // (under a real display, such as xvfb-run's).
    if (const char* folder = std::getenv("VARNEL_SCREENSHOTS")) PhotographMarkupEditor(designer, folder);
    designer.findChild<QPushButton*>("Ok")->click();
  });
  list->click();
  EXPECT_TRUE(opened);
  EXPECT_EQ(EditorText(), "<<REF(courses.lst)>>");
}

// Commands whose dialog is not built yet answer the author instead of doing
// nothing in silence, and change nothing in the project.
TEST_F(Dispatcher, CommandsWithoutTheirDialogSaySo) {
  TMainForm& f = Start(SampleArgument());
  // In the source view, where a video's dialog would open.
  f.EditorViews().TabEdition->setCurrentIndex(1);
  const struct {
    int number;
    const char* argument;
  } cases[] = {{20, ""}, {21, "151"}, {22, ""}, {31, "0"}, {31, "4"},
               {31, "5"}, {32, ""}, {35, ""}, {38, ""}, {39, ""}, {41, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    VrMessageBox().HideBox();
    const std::string before = ReadTopicText("Bienvenue");
    f.Commands->Execute(c.number, c.argument);
    EXPECT_TRUE(VrMessageBox().isVisible());
    EXPECT_EQ(QStringToAnsi(VrMessageBox().info->text()), MsgCommandUnavailable());
    EXPECT_EQ(ReadTopicText("Bienvenue"), before);
    EXPECT_TRUE(MainWindowCommands().IsProjectOpen());
  }
  EXPECT_TRUE(KeywordLines(sampleFile, "bienvenue").empty());
  // The web link has its dialog: cancelled, nothing is said and nothing changes.
  VrMessageBox().HideBox();
  const std::string before = ReadTopicText("Bienvenue");
  bool opened = false;
  OnModal<TDlgLienInternet>([&opened](TDlgLienInternet& d) {
    opened = true;
    d.Annuler->click();
  });
  f.Commands->Execute(42, "");
  EXPECT_TRUE(opened);
  EXPECT_FALSE(VrMessageBox().isVisible());
  EXPECT_EQ(ReadTopicText("Bienvenue"), before);
}

}  // namespace
