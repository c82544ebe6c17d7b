// The topic tree as the author uses it: adding topics with "+" and "++"
// through the properties dialog, renaming in the title field and in place,
// moving by drag and drop with the three placements, and the marks.
#include <QAction>
#include <QApplication>
#include <QDragMoveEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollBar>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "mainwindow/application_events.h"
#include "mainwindow/main_state.h"
#include "mainwindow/markup_lexer.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/object/project_links.h"
#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"

namespace {
using TopicTree = ProjectWindowFixture;

// "title@level" of every outline line.
std::vector<std::string> Shape() {
  const TOutline& o = TopicStore().IndexRubrique;
  std::vector<std::string> out;
  for (int i = 1; i <= o.ItemCount(); ++i) out.push_back(o.Items(i)->Text() + "@" + std::to_string(o.Items(i)->Level()));
  return out;
}

// A dialog that answers with these titles and kind, recording what it was shown.
struct TFakeDialog {
  std::vector<std::string> titles;
  int kind = 1;
  bool accept = true;
  int runs = 0;
  TTopicDialogInput last;
  bool operator()(const TTopicDialogInput& in, TTopicDialogResult& out) {
    ++runs;
    last = in;
    out.accepted = accept;
    out.titles = titles;
    out.kind = kind;
    return accept;
  }
};
}  // namespace

TEST_F(TopicTree, PlusAndPlusPlusAddTopicsThroughTheDialog) {
  TMainForm& f = Start(SampleArgument());
  const char sep = TopicStore().IndexRubrique.ItemSeparator;
  auto dialog = std::make_shared<TFakeDialog>();
  f.RunTopicDialog = [dialog](const TTopicDialogInput& in, TTopicDialogResult& out) { return (*dialog)(in, out); };

  // "+" beside a sub-topic: the new topics are its siblings; a taken title gets a number.
  Click(Utf8ToAnsi("Créer un projet"));
  dialog->titles = {"Nouvelle", "", "Nouvelle", Utf8ToAnsi("Créer un projet")};
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  ASSERT_EQ(dialog->runs, 1);
  EXPECT_TRUE(dialog->last.creation);
  const int parent = LineOf("Premiers pas");
  for (const std::string& t : {std::string("Nouvelle"), std::string("Nouvelle") + sep + "0",
                               Utf8ToAnsi("Créer un projet") + sep + "0"}) {
    const int line = LineOf(t);
    ASSERT_GT(line, 0) << t;
    EXPECT_EQ(TopicStore().IndexRubrique.Items(line)->ParentIndex(), parent) << t;
    EXPECT_TRUE(Trim(ReadTopicText(t)).empty()) << t;
  }
  // The last one made is shown.
  EXPECT_EQ(MainForm()->CurrentTopicTitle, Utf8ToAnsi("Créer un projet") + sep + "0");
  EXPECT_EQ(f.TreeDrawnCount(), TopicStore().IndexRubrique.ItemCount());

  // "++": first level, at the end; a popup starts with an empty font run, a heading with blanks.
  dialog->titles = {"Annexe"};
  dialog->kind = 3;
  QTest::mouseClick(f.TreePanel().sbtChapitre, Qt::LeftButton);
  const int annexe = LineOf("Annexe");
  ASSERT_GT(annexe, 0);
  EXPECT_EQ(TopicStore().IndexRubrique.Items(annexe)->Level(), 2);
  EXPECT_EQ(annexe, TopicStore().IndexRubrique.ItemCount());
  EXPECT_EQ(GetTopicStyle("Annexe"), 3);
  dialog->titles = {"def_terme"};
  dialog->kind = 2;
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  ASSERT_GT(LineOf("DEF_TERME"), 0) << "a popup term is made upper-case";
  EXPECT_GE(StoreLists().Definitions.IndexOf("TERME"), 0);
  EXPECT_EQ(ReadTopicText("DEF_TERME").rfind("<<FNT(", 0), 0u);

  // Only empty titles: refused with the message; Cancel: nothing.
  const int count = TopicStore().IndexRubrique.ItemCount();
  messages.clear();
  dialog->titles = {"", "  "};
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, Trim(MsgTopicTitleExists()));
  dialog->titles = {"Jamais"};
  dialog->accept = false;
  QTest::mouseClick(f.TreePanel().sbtChapitre, Qt::LeftButton);
  EXPECT_EQ(TopicStore().IndexRubrique.ItemCount(), count);

  // The new topics are in the store: they are there after the project is opened again.
  VrProject()->CloseProject();
  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  EXPECT_GT(LineOf("Annexe"), 0);
  EXPECT_GT(LineOf(std::string("Nouvelle") + sep + "0"), 0);
}

TEST_F(TopicTree, RenamingInTheTitleFieldAndInPlace) {
  TMainForm& f = Start(SampleArgument());
  Click(Utf8ToAnsi("À propos"));
  f.TopicBar().etitre->setText(QStringLiteral("Informations"));
  QTest::keyClick(f.TopicBar().etitre, Qt::Key_Return);
  EXPECT_EQ(LineOf(Utf8ToAnsi("À propos")), 0);
  const int line = LineOf("Informations");
  ASSERT_GT(line, 0);
  EXPECT_EQ(QStringToAnsi(f.TreeItemAt(line)->text(0)), "Informations");
  EXPECT_FALSE(ReadTopicText("Informations").empty());

  // F2 opens the in-place editor; Escape keeps the title, Enter renames.
  f.TreePanel().IndexRubrique->setFocus();
  f.IndexRubriqueKeyUp(Qt::Key_F2, Qt::NoModifier);
  ASSERT_FALSE(f.TreePanel().InPlaceEdit->isHidden());
  EXPECT_EQ(f.TreePanel().InPlaceEdit->text(), QStringLiteral("Informations"));
  f.TreePanel().InPlaceEdit->setText(QStringLiteral("Perdu"));
  QTest::keyClick(f.TreePanel().InPlaceEdit, Qt::Key_Escape);
  EXPECT_TRUE(f.TreePanel().InPlaceEdit->isHidden());
  EXPECT_EQ(LineOf("Perdu"), 0);
  EXPECT_GT(LineOf("Informations"), 0);
  f.IndexRubriqueKeyUp(Qt::Key_F2, Qt::NoModifier);
  f.TreePanel().InPlaceEdit->setText(QStringLiteral("Colophon"));
  QTest::keyClick(f.TreePanel().InPlaceEdit, Qt::Key_Return);
  EXPECT_GT(LineOf("Colophon"), 0);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Colophon");

  // An empty title changes nothing.
  f.TopicBar().etitre->setText(QStringLiteral("  "));
  QTest::keyClick(f.TopicBar().etitre, Qt::Key_Return);
  EXPECT_GT(LineOf("Colophon"), 0);
  EXPECT_EQ(f.TopicBar().etitre->text(), QStringLiteral("Colophon"));
}

TEST_F(TopicTree, DroppingATopicOffersThreePlacementsAndSavesEach) {
  TMainForm& f = Start(SampleArgument());
  const std::vector<std::string> start = Shape();
  const int apropos = LineOf(Utf8ToAnsi("À propos"));
  // No move: onto the project line, onto itself, outside the items.
  for (const int target : {1, apropos, 0, 99}) {
    f.DropTopic(apropos, target, QPoint());
    EXPECT_FALSE(f.TreePanel().PopupMove->isVisible()) << target;
  }
  f.DropTopic(1, 3, QPoint());
  EXPECT_FALSE(f.TreePanel().PopupMove->isVisible());
  EXPECT_EQ(Shape(), start);

  // "à la place" of "Premiers pas": the moved topic takes its line and is selected.
  const int premiers = LineOf("Premiers pas");
  f.DropTopic(apropos, premiers, QPoint(10, 10));
  ASSERT_TRUE(f.TreePanel().PopupMove->isVisible());
  f.TreePanel().PopupMove->hide();
  f.TreePanel().insere->trigger();
  EXPECT_EQ(LineOf(Utf8ToAnsi("À propos")), premiers);
  EXPECT_EQ(f.SelectedEntry(), premiers);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, Utf8ToAnsi("À propos"));

  // "en tant que sous-rubrique" of "Référence", then "à la fin" after "Bienvenue".
  f.DropTopic(LineOf("Bienvenue"), LineOf(Utf8ToAnsi("Référence")), QPoint());
  f.TreePanel().PopupMove->hide();
  f.TreePanel().Ajouterenfant->trigger();
  const TOutline& o = TopicStore().IndexRubrique;
  EXPECT_EQ(o.Items(LineOf("Bienvenue"))->Parent()->Text(), Utf8ToAnsi("Référence"));
  EXPECT_EQ(MainForm()->CurrentTopicTitle, Utf8ToAnsi("À propos")) << "the selection stays on its topic";
  f.DropTopic(LineOf("Premiers pas"), LineOf("Bienvenue"), QPoint());
  f.TreePanel().PopupMove->hide();
  f.TreePanel().Ajouter->trigger();
  EXPECT_EQ(o.Items(LineOf("Premiers pas"))->Parent()->Text(), Utf8ToAnsi("Référence"));
  EXPECT_EQ(LineOf("Premiers pas"), o.ItemCount() - 2) << "after Bienvenue, with its two sub-topics";
  const std::vector<std::string> moved = Shape();
  EXPECT_EQ(f.TreeDrawnCount(), o.ItemCount());

  // A topic cannot go under itself.
  f.DropTopic(LineOf(Utf8ToAnsi("Référence")), LineOf("Bienvenue"), QPoint());
  f.TreePanel().PopupMove->hide();
  EXPECT_EQ(f.MoveDraggedTopic(TOutline::TMovePlace::LastChild), 0);
  EXPECT_EQ(Shape(), moved);

  // Every placement was saved: the project reads back as it was left.
  VrProject()->CloseProject();
  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  EXPECT_EQ(Shape(), moved);
}

TEST_F(TopicTree, MarksLeadToTheirTopicAfterMovesAndDeletions) {
  TMainForm& f = Start(SampleArgument());
  const std::string apropos = Utf8ToAnsi("À propos");
  f.btM1DragDrop(0, LineOf(apropos));
  f.btM1DragDrop(1, LineOf("Liens entre rubriques"));
  f.btM1DragDrop(2, 1);  // the project line is no topic
  EXPECT_EQ(QStringToAnsi(f.TreePanel().btM[0]->toolTip()), apropos);
  EXPECT_TRUE(f.TreePanel().btM[2]->toolTip().isEmpty());

  // A topic above is deleted: the mark still leads to its own topic.
  Click("Bienvenue");
  answers = {mrYes};
  f.cmdSPageClick();
  ASSERT_EQ(LineOf("Bienvenue"), 0);
  QTest::mouseClick(f.TreePanel().btM[0], Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, apropos);

  // The marked topic itself is deleted: its mark is emptied.
  Click("Liens entre rubriques");
  answers = {mrYes};
  f.cmdSPageClick();
  EXPECT_TRUE(f.TreePanel().btM[1]->toolTip().isEmpty());
  const std::string shown = MainForm()->CurrentTopicTitle;
  QTest::mouseClick(f.TreePanel().btM[1], Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, shown);

  // Delete on a topic with sub-topics does nothing.
  Click("Premiers pas");
  answers = {mrYes};
  f.IndexRubriqueKeyUp(Qt::Key_Delete, Qt::NoModifier);
  EXPECT_GT(LineOf("Premiers pas"), 0);
}

TEST_F(TopicTree, ProtectionMakesTheEditorReadOnlyAndKeepsTheDate) {
  TMainForm& f = Start(SampleArgument());
  const std::string title = Utf8ToAnsi("Créer un projet");
  Click(title);
  const std::string modified = GetTopicDate(title, false);
  ASSERT_FALSE(IsTopicProtected(title));
  ASSERT_FALSE(f.EditorViews().Page->isReadOnly());

  f.TreePanel().btCadena->click();
  EXPECT_TRUE(f.EditorViews().Page->isReadOnly());
  EXPECT_TRUE(f.TopicBar().etitre->isReadOnly());
  EXPECT_EQ(f.PageLexer->paper(0), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_TRUE(f.mnProtege->isChecked());
  EXPECT_EQ(QStringToAnsi(f.TreePanel().btCadena->toolTip()), MsgTopicProtected());
  EXPECT_TRUE(IsTopicProtected(title)) << "the record holds the flag";
  EXPECT_EQ(GetTopicDate(title, false), modified) << "protecting is no edit";

  // Shown again later, it is still read-only; switched off, editable and white again.
  Click("Bienvenue");
  EXPECT_FALSE(f.EditorViews().Page->isReadOnly());
  Click(title);
  EXPECT_TRUE(f.EditorViews().Page->isReadOnly());
  f.TreePanel().btCadena->click();
  EXPECT_FALSE(f.EditorViews().Page->isReadOnly());
  EXPECT_NE(f.PageLexer->paper(0), QColor(0xC0, 0xC0, 0xC0));
  EXPECT_FALSE(IsTopicProtected(title));
  EXPECT_EQ(GetTopicDate(title, false), modified);
}

TEST_F(TopicTree, TitlesTypedWithBlanksKeepThem) {
  TMainForm& f = Start(SampleArgument());
  auto dialog = std::make_shared<TFakeDialog>();
  f.RunTopicDialog = [dialog](const TTopicDialogInput& in, TTopicDialogResult& out) { return (*dialog)(in, out); };
  Click("Bienvenue");
  // Through "+", and as lines of the editor that become sub-topics; the blanks
  // at the ends are the author's slips and go.
  dialog->titles = {"Deux mots", "  Au bord  "};
  QTest::mouseClick(f.TreePanel().sbtpage, Qt::LeftButton);
  Click("Bienvenue");
  f.EditorViews().Page->setText(QStringLiteral("Trois  mots ici\r\n"));
  f.EditorViews().Page->setSelection(0, 0, 0, 15);
  ASSERT_EQ(f.TopicsFromSelectedLines(), 1);
  for (const std::string title : {"Deux mots", "Au bord", "Trois  mots ici"}) {
    const int line = LineOf(title);
    ASSERT_GT(line, 0) << title;
    EXPECT_EQ(QStringToAnsi(f.TreeItemAt(line)->text(0)), title);
    EXPECT_EQ(GetTopicRecord(title) >= 0, true) << title;
  }
}

TEST_F(TopicTree, APressOnTheProjectLineOpensTheProjectOptions) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  Click("Bienvenue");
  auto press = [&f](int line) {
    VrMessageBox().info->clear();
    const QRect row = f.TreePanel().IndexRubrique->visualItemRect(f.TreeItemAt(line));
    QTest::mousePress(f.TreePanel().IndexRubrique->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QTest::mouseRelease(f.TreePanel().IndexRubrique->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    QApplication::processEvents();
    // The options dialog is not built yet: the author is told so.
    return QStringToAnsi(VrMessageBox().info->text()) == MsgCommandUnavailable();
  };
  EXPECT_TRUE(press(1));
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue") << "the project line is no topic to show";
  EXPECT_FALSE(press(LineOf("Premiers pas")));
}

TEST_F(TopicTree, ADragScrollsOnTheRowsNextToTheTreesEdgesAndTheTopEdgeTakesNoDrop) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QTreeWidget* tree = f.TreePanel().IndexRubrique;
  const int row = tree->visualItemRect(f.TreeItemAt(1)).height();
  tree->setFixedHeight(5 * row + 2 * tree->frameWidth());
  QApplication::processEvents();
  ASSERT_EQ(tree->viewport()->height() / row, 5);
  QScrollBar* bar = tree->verticalScrollBar();
  ASSERT_GE(bar->maximum(), 2) << "the sample's tree must scroll";
  // A topic dragged into the tree on its middle row (which neither scrolls nor
  // refuses), then over the middle of a visible row (0 the first) or to a
  // height: whether a drop is taken there.
  auto over = [tree, row](int visibleRow, int y) {
    QMimeData data;
    data.setData("application/x-varnel-topic", "3");
    QDragEnterEvent enter(QPoint(40, 2 * row + row / 2), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &enter);
    const QPoint at(40, y >= 0 ? y : visibleRow * row + row / 2);
    QDragMoveEvent move(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tree->viewport(), &move);
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree->viewport(), &leave);
    return move.isAccepted();
  };
  struct TCase {
    const char* where;
    bool atBottom;   // the tree scrolled to its end first
    int visibleRow;
    int y;           // or this height in the tree
    bool taken;
    int scroll;      // rows scrolled
  };
  const TCase cases[] = {
      {"top edge", true, 0, 5, false, 0},
      {"second row, topics above", true, 1, -1, true, -1},
      {"middle row", true, 2, -1, true, 0},
      {"second row at the start", false, 1, -1, true, 0},
      {"last row but one, topics below", false, 3, -1, true, 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.where);
    bar->setValue(c.atBottom ? bar->maximum() : 0);
    const int before = bar->value();
    EXPECT_EQ(over(c.visibleRow, c.y), c.taken);
    EXPECT_EQ(bar->value() - before, c.scroll);
  }
}

TEST_F(TopicTree, NoIdleWorkRunsWhileFirstLevelTopicsAreMadeOrATopicMoves) {
  TMainForm& f = Start(SampleArgument());
  ASSERT_TRUE(HasIdleHandler());
  // "++": none while its dialog is open.
  bool idleInDialog = true;
  f.RunTopicDialog = [&idleInDialog](const TTopicDialogInput&, TTopicDialogResult& out) {
    idleInDialog = HasIdleHandler();
    out.accepted = true;
    out.titles = {"Annexe"};
    return true;
  };
  QTest::mouseClick(f.TreePanel().sbtChapitre, Qt::LeftButton);
  EXPECT_FALSE(idleInDialog);
  EXPECT_GT(LineOf("Annexe"), 0);
  EXPECT_TRUE(HasIdleHandler());

  // A move: none when its restore point is made.
  struct THost : TProjectStoreHost {
    std::vector<bool> idle;
    void MakeRestorePoint(const std::string&) override { idle.push_back(HasIdleHandler()); }
  } host;
  TInstalled<TTopicStoreHost> installed(&TopicStoreHost, &SetTopicStoreHost, &host);
  f.Settings.AutoRestorePoints = true;
  f.DropTopic(LineOf("Annexe"), LineOf("Premiers pas"), QPoint());
  f.TreePanel().PopupMove->hide();
  f.TreePanel().Ajouter->trigger();
  EXPECT_EQ(host.idle, std::vector<bool>{false});
  EXPECT_TRUE(HasIdleHandler());
}
