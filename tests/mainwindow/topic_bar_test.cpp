// The topic commands beyond adding and moving: the properties dialog over the
// record, topics made from selected lines, importing a file, the status menu,
// the table of contents, the exclusion from outputs and links drawn with the marks.
#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidgetItem>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/modal_dialogs.h"
#include "editor/dialogs/link_properties.h"
#include "editor/dialogs/topic_choosers.h"
#include "mainwindow/commands/vrn_macro.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/project_links.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "services/toolbox/object_properties.h"

namespace {
using TopicBar = ProjectWindowFixture;

// The project's store host, recording the restore points asked for and
// whether the topic was still compiled at that moment.
class TRecordingHost : public TProjectStoreHost {
 public:
  std::string watched;
  std::vector<std::string> comments;
  std::vector<bool> compiledThen;
  void MakeRestorePoint(const std::string& comment) override {
    comments.push_back(comment);
    compiledThen.push_back(IsTopicCompiled(watched));
  }
};

// A properties dialog whose answer the test shapes from what it is shown.
struct TPropertiesDialog {
  int runs = 0;
  bool accept = true;
  TTopicDialogInput shown;
  std::function<void(TTopicDialogResult&)> change;
  bool operator()(const TTopicDialogInput& in, TTopicDialogResult& out) {
    ++runs;
    shown = in;
    out.accepted = accept;
    out.title = in.title;
    out.name = in.name;
    out.kind = in.kind;
    out.window = in.window;
    out.screen = in.screen;
    out.margin = in.margin ? 1 : 0;
    out.contents = in.contents;
    out.compile = in.compile;
    out.macros = in.macros;
    out.version = in.version;
    out.sequence = in.sequence;
    out.indexIcon = in.indexIcon;
    out.accessKey = in.accessKey;
    out.seeAlso = in.seeAlso;
    out.objects = in.objects;
    out.objectNames = in.objectNames;
    if (change) change(out);
    return accept;
  }
};

std::string Line(const std::string& text, int n) {
  std::size_t at = 0;
  for (int i = 0; i < n && at != std::string::npos; ++i) at = text.find('\n', at) + 1;
  return text.substr(at, text.find_first_of("\r\n", at) - at);
}
}  // namespace

TEST_F(TopicBar, PropertiesAreWrittenAfterTheRestorePointAndRefusedOnAProtectedTopic) {
  TMainForm& f = Start(SampleArgument());
  const std::string title = Utf8ToAnsi("Créer un projet");
  Click(title);
  auto dialog = std::make_shared<TPropertiesDialog>();
  f.RunTopicDialog = [dialog](const TTopicDialogInput& in, TTopicDialogResult& out) { return (*dialog)(in, out); };
  TRecordingHost host;
  host.watched = title;
  TInstalled<TTopicStoreHost> installed(&TopicStoreHost, &SetTopicStoreHost, &host);
  f.Settings.AutoRestorePoints = true;
  ASSERT_TRUE(IsTopicCompiled(title));
  ASSERT_TRUE(IsTopicInToc(title));

  // Unchanged: no restore point, nothing written.
  f.sbtModifClick();
  ASSERT_EQ(dialog->runs, 1);
  EXPECT_FALSE(dialog->shown.creation);
  EXPECT_EQ(dialog->shown.title, title);
  EXPECT_TRUE(dialog->shown.compile);
  EXPECT_TRUE(host.comments.empty());

  // Not published any more: out of the contents too; the point was made while it still was.
  WriteObjectProperty(title, "_NOCOMP_", "_PDF_");
  dialog->change = [](TTopicDialogResult& r) {
    r.compile = false;
    r.contents = true;
    r.version = "2.1.0";
    r.sequence = "suite:00010";
    r.accessKey = "c";
    r.seeAlso = {"Bienvenue"};
    r.objects.emplace_back("auteur", "Moi\r\nEt=toi");
  };
  f.sbtModifClick();
  // Associated objects: the new one whole, the others as they were; the see-also entry both ways.
  EXPECT_EQ(ReadObjectProperty(title, "auteur"), "Moi\r\nEt=toi");
  EXPECT_EQ(ReadObjectProperty(title, "_NOCOMP_"), "_PDF_");
  EXPECT_EQ(VrProject()->GetTopicPropertiesIni()->ReadString(
                "voiraussi." + std::to_string(GetTopicRecord("Bienvenue")), "v0", ""),
            title);
  ASSERT_EQ(host.comments.size(), 1u);
  EXPECT_EQ(host.comments[0], Utf8ToAnsi("Edition propriétés \"Créer un projet\""));
  EXPECT_TRUE(host.compiledThen[0]) << "the restore point holds the topic as it was";
  EXPECT_FALSE(IsTopicCompiled(title));
  EXPECT_FALSE(IsTopicInToc(title));
  EXPECT_EQ(GetTopicVersion(title), "2.1.0");
  TIniFile32* bro = VrProject()->GetTopicPropertiesIni();
  ASSERT_NE(bro, nullptr);
  EXPECT_EQ(bro->ReadString("BROWSE", dialog->shown.name, ""), "suite:00010");
  EXPECT_EQ(bro->ReadString("accesskey", dialog->shown.name, ""), "c");
  // The dialog is shown what was stored.
  dialog->change = nullptr;
  f.sbtModifClick();
  EXPECT_EQ(dialog->shown.version, "2.1.0");
  EXPECT_EQ(dialog->shown.sequence, "suite:00010");
  EXPECT_FALSE(dialog->shown.compile);

  // A new title renames the topic; Space in the tree opens the dialog too.
  dialog->change = [](TTopicDialogResult& r) { r.title = "Nouveau projet"; };
  f.IndexRubriqueKeyUp(Qt::Key_Space, Qt::NoModifier);
  EXPECT_EQ(dialog->runs, 4);
  EXPECT_EQ(LineOf(title), 0);
  ASSERT_GT(LineOf("Nouveau projet"), 0);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Nouveau projet");
  EXPECT_EQ(f.TopicBar().etitre->text(), QStringLiteral("Nouveau projet"));

  // Cancelled: nothing. Protected: the notice, no dialog.
  dialog->accept = false;
  dialog->change = [](TTopicDialogResult& r) { r.compile = true; };
  f.sbtModifClick();
  EXPECT_FALSE(IsTopicCompiled("Nouveau projet"));
  dialog->accept = true;
  f.TreePanel().btCadena->click();
  ASSERT_TRUE(f.EditorViews().Page->isReadOnly());
  const int runs = dialog->runs;
  f.sbtModifClick();
  EXPECT_EQ(dialog->runs, runs);
  EXPECT_EQ(QStringToAnsi(f.StatusPanel().RActuel->text()), MsgTopicProtectedHint());

  // What was written is in the project when it is opened again.
  VrProject()->CloseProject();
  ASSERT_TRUE(VrProject()->OpenProject(sampleFile));
  EXPECT_GT(LineOf("Nouveau projet"), 0);
  EXPECT_FALSE(IsTopicCompiled("Nouveau projet"));
}

TEST_F(TopicBar, SelectedLinesBecomeLinkedSubTopics) {
  TMainForm& f = Start(SampleArgument());
  Click("Bienvenue");
  const int parent = LineOf("Bienvenue");
  f.EditorViews().Page->setText(QStringLiteral("Avant\r\nUn\r\nDeux\r\n2015\r\nApr\u00e8s\r\n"));
  f.EditorViews().Page->setSelection(1, 0, 4, 0);
  ASSERT_EQ(f.TopicsFromSelectedLines(), 3);

  const TOutline& o = TopicStore().IndexRubrique;
  const std::vector<std::string> titles = {"Un", "Deux", "02015"};
  const std::string text = EditorText();
  EXPECT_EQ(Line(text, 0), "Avant");
  for (std::size_t i = 0; i < titles.size(); ++i) {
    const int line = LineOf(titles[i]);
    ASSERT_GT(line, 0) << titles[i];
    EXPECT_EQ(o.Items(line)->ParentIndex(), LineOf("Bienvenue")) << titles[i];
    EXPECT_EQ(Line(text, static_cast<int>(i) + 1),
              "<<MCR(@" + std::to_string(GetTopicRecord(titles[i])) + ":" + titles[i] + ")>>");
  }
  EXPECT_EQ(Line(text, 4), Utf8ToAnsi("Après"));
  EXPECT_EQ(f.SelectedEntry(), parent);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
  // The links are in the stored text of the topic.
  EXPECT_NE(ReadTopicText("Bienvenue").find("<<MCR(@"), std::string::npos);

  // Again with a taken title: it gets a number, the link keeps the title before the separator.
  f.EditorViews().Page->setText(QStringLiteral("Un\r\n"));
  f.EditorViews().Page->setSelection(0, 0, 0, 2);
  ASSERT_EQ(f.TopicsFromSelectedLines(), 1);
  const std::string numbered = std::string("Un") + o.ItemSeparator + "0";
  ASSERT_GT(LineOf(numbered), 0);
  EXPECT_EQ(Line(EditorText(), 0), "<<MCR(@" + std::to_string(GetTopicRecord(numbered)) + ":Un)>>");
}

TEST_F(TopicBar, ImportingAFileInsertsItOrSplitsItIntoObjectParts) {
  TMainForm& f = Start(SampleArgument());
  Click("Bienvenue");
  std::string chosen;
  f.ChooseOpenFile = [&chosen](const std::string& caption, const std::string&) {
    EXPECT_EQ(caption, "Importer un fichier");
    return chosen;
  };
  QApplication::clipboard()->setText(QStringLiteral("garde"));

  // A short text goes in place of the selection.
  chosen = dir / "court.txt";
  WriteBytes(chosen, "ligne import\xC3\xA9" "e \xE2\x82\xAC\r\n");
  f.EditorViews().Page->setText(QStringLiteral("AB"));
  f.EditorViews().Page->setSelection(0, 1, 0, 2);
  f.Commands->Execute(14, "");
  EXPECT_EQ(EditorText(), Utf8ToAnsi("Aligne importée <<&8364>>\r\n"));

  // 30,000 characters: two parts, two keys, two object references.
  chosen = dir / "abc.txt";
  std::string big;
  for (int i = 0; big.size() < 30000; ++i) big += "ligne " + std::to_string(i % 10) + "\r\n";
  big.resize(30000);
  WriteBytes(chosen, big);
  f.EditorViews().Page->setText(QString());
  f.Commands->Execute(14, "");
  EXPECT_EQ(EditorText(), "<<ROJ(ab0097381)>>\r\n<<ROJ(ab0097382)>>\r\n");
  const std::string part1 = ReadBytes(projectFolder + "MODELES.VRN/ab0097381.MOJ");
  const std::string part2 = ReadBytes(projectFolder + "MODELES.VRN/ab0097382.MOJ");
  EXPECT_EQ(part1 + part2, big);
  TIniFile32 registry(workFolder + "MODELES.VRN/modeles.ini");
  EXPECT_EQ(registry.ReadString("Objet", MainForm()->ProjectName + "@ab0097381", ""), "Partie 1 du fichier abc.txt");
  EXPECT_EQ(registry.ReadString("Objet", MainForm()->ProjectName + "@ab0097382", ""), "Partie 2 du fichier abc.txt");
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("garde")) << "the clipboard is the author's";

  // A document that LibreOffice cannot convert is read as text; nothing is written beside it.
  const char* saved = std::getenv("VARNEL_SOFFICE");
  const std::string savedValue = saved != nullptr ? saved : "";
  setenv("VARNEL_SOFFICE", (dir / "pas-de-soffice").c_str(), 1);
  chosen = dir / "lettre.doc";
  WriteBytes(chosen, "texte brut");
  f.EditorViews().Page->setText(QString());
  f.Commands->Execute(14, "");
  EXPECT_EQ(EditorText(), "texte brut");
  EXPECT_FALSE(FileExists(dir / "lettre.rtf"));
  if (saved != nullptr) setenv("VARNEL_SOFFICE", savedValue.c_str(), 1);
  else unsetenv("VARNEL_SOFFICE");

  // RTF waits for its converter: the author is told, the topic keeps its text; cancel does nothing.
  chosen = dir / "doc.rtf";
  WriteBytes(chosen, "{\\rtf1 texte}");
  messages.clear();
  f.Commands->Execute(14, "");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, MsgRtfImportUnavailable());
  EXPECT_EQ(EditorText(), "texte brut");
  chosen.clear();
  f.Commands->Execute(14, "");
  EXPECT_EQ(EditorText(), "texte brut");
}

TEST_F(TopicBar, StatusTableOfContentsAndExclusion) {
  TMainForm& f = Start(SampleArgument());
  const std::string title = "Premiers pas";
  Click(title);

  // A status, then the same one again: none.
  f.TopicBar().stat[2]->trigger();
  EXPECT_EQ(VrProject()->GetTopicStatus(title), "2");
  f.PopStatutPopup();
  EXPECT_TRUE(f.TopicBar().stat[2]->isChecked());
  EXPECT_FALSE(f.TopicBar().stat[0]->isChecked());
  f.TopicBar().stat[2]->trigger();
  EXPECT_EQ(VrProject()->GetTopicStatus(title), "0");
  f.PopStatutPopup();
  EXPECT_TRUE(f.TopicBar().stat[0]->isChecked());

  // The table-of-contents command switches the flag; on the project line it does nothing.
  ASSERT_TRUE(IsTopicInToc(title));
  f.TreePanel().TOC->trigger();
  EXPECT_FALSE(IsTopicInToc(title));
  f.TOCClick();
  EXPECT_TRUE(IsTopicInToc(title));
  f.SelectEntry(1);
  f.TOCClick();
  EXPECT_TRUE(IsTopicInToc(title));
  Click(title);

  // Exclusion with the sub-topics: the same formats for each, without "_CHILD_".
  std::string shown = "?";
  std::string answer = "_HLP_ _PDF_ _CHILD_";
  f.RunExcludeDialog = [&](const std::string& current) {
    shown = current;
    return answer;
  };
  f.ExcludeTopicClick();
  EXPECT_EQ(shown, "");
  EXPECT_EQ(ReadObjectProperty(title, "_NOCOMP_"), "_HLP_ _PDF_");
  const std::string child = Utf8ToAnsi("Créer un projet");
  EXPECT_EQ(ReadObjectProperty(child, "_NOCOMP_"), "_HLP_ _PDF_");
  EXPECT_EQ(f.TreePanel().btExclude->toolTip().left(18), QStringLiteral("Rubrique exclue en"));
  // Cancelled: nothing changes; an empty answer publishes the topic everywhere again.
  answer = "!";
  f.ExcludeTopicClick();
  EXPECT_EQ(shown, "_HLP_ _PDF_");
  EXPECT_EQ(ReadObjectProperty(title, "_NOCOMP_"), "_HLP_ _PDF_");
  answer = "";
  f.ExcludeTopicClick();
  EXPECT_EQ(ReadObjectProperty(title, "_NOCOMP_"), "");
  EXPECT_EQ(ReadObjectProperty(child, "_NOCOMP_"), "_HLP_ _PDF_");
  EXPECT_EQ(QStringToAnsi(f.TreePanel().btExclude->toolTip()), MsgTopicInAllFormats());
}

TEST_F(TopicBar, AMarkLinksTheSelectionInLinkDrawingMode) {
  TMainForm& f = Start(SampleArgument());
  f.btM1DragDrop(0, LineOf("Liens entre rubriques"));
  Click("Bienvenue");
  f.EditorViews().Page->setText(QStringLiteral("voir ici\r\n"));
  f.EditorViews().Page->setSelection(0, 5, 0, 8);
  // A plain selection in an editable topic waits for a link target.
  f.UpdateLinkDrawingMode();
  ASSERT_TRUE(f.LinkDrawingMode);
  QTest::mouseClick(f.TreePanel().btM[0], Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue") << "the mark links, it does not go";
  const std::string linked = Line(EditorText(), 0);
  EXPECT_EQ(linked.rfind("voir <<JMP(ici,", 0), 0u) << linked;
  EXPECT_TRUE(linked.ends_with(")>>")) << linked;
  EXPECT_FALSE(f.LinkDrawingMode);
  // Without a selection the mark goes to its topic.
  f.EditorViews().Page->setSelection(0, 0, 0, 0);
  f.UpdateLinkDrawingMode();
  EXPECT_FALSE(f.LinkDrawingMode);
  QTest::mouseClick(f.TreePanel().btM[0], Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Liens entre rubriques");
  // A selection holding a code is no link text.
  f.EditorViews().Page->setText(QStringLiteral("<<GRAS>>x\r\n"));
  f.EditorViews().Page->setSelection(0, 0, 0, 9);
  f.UpdateLinkDrawingMode();
  EXPECT_FALSE(f.LinkDrawingMode);
}

// A selection too long for a link: the store answers, the window tells the
// author once, in an information box, and the text stays as it was.
TEST_F(TopicBar, AMarkOnASelectionTooLongForALinkTellsTheAuthor) {
  TMainForm& f = Start(SampleArgument());
  f.btM1DragDrop(0, LineOf("Liens entre rubriques"));
  Click("Bienvenue");
  const QString longText(100, QLatin1Char('a'));
  f.EditorViews().Page->setText("voir " + longText + "\r\n");
  f.EditorViews().Page->setSelection(0, 5, 0, 105);
  f.UpdateLinkDrawingMode();
  ASSERT_TRUE(f.LinkDrawingMode);
  messages.clear();
  QTest::mouseClick(f.TreePanel().btM[0], Qt::LeftButton);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Lien trop long !");
  EXPECT_EQ(messages[0].type, mtInformation);
  EXPECT_EQ(Line(EditorText(), 0), "voir " + std::string(100, 'a'));
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
}

TEST_F(TopicBar, InPlaceRenameKeepsTheTitleOnlyOnEscape) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  QApplication::setActiveWindow(&f);
  Click("Bienvenue");
  // A click elsewhere keeps what was typed.
  f.IndexRubriqueKeyUp(Qt::Key_F2, Qt::NoModifier);
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TreePanel().InPlaceEdit->hasFocus(); }));
  f.TreePanel().InPlaceEdit->setText(QStringLiteral("Accueil"));
  f.TopicBar().etitre->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TopicBar().etitre->hasFocus(); }));
  EXPECT_TRUE(f.TreePanel().InPlaceEdit->isHidden());
  EXPECT_GT(LineOf("Accueil"), 0);
  EXPECT_EQ(LineOf("Bienvenue"), 0);
  EXPECT_TRUE(f.TopicBar().etitre->hasFocus()) << "the focus stays where the author put it";

  // Folding a branch drops a rename in progress.
  f.IndexRubriqueKeyUp(Qt::Key_F2, Qt::NoModifier);
  ASSERT_FALSE(f.TreePanel().InPlaceEdit->isHidden());
  f.TreeItemAt(LineOf("Premiers pas"))->setExpanded(false);
  EXPECT_TRUE(f.TreePanel().InPlaceEdit->isHidden());
  EXPECT_GT(LineOf("Accueil"), 0);

  // A protected topic is not renamed in place: the notice says why.
  f.TreePanel().btCadena->click();
  ASSERT_TRUE(f.EditorViews().Page->isReadOnly());
  f.IndexRubriqueKeyUp(Qt::Key_F2, Qt::NoModifier);
  EXPECT_TRUE(f.TreePanel().InPlaceEdit->isHidden());
  EXPECT_EQ(QStringToAnsi(f.StatusPanel().RActuel->text()), MsgTopicProtectedHint());
}

TEST_F(TopicBar, WithTheAutomaticClickPassingOverAButtonActs) {
  TMainForm& f = Start(SampleArgument());
  Click("Bienvenue");
  const int last = TopicStore().IndexRubrique.ItemCount();
  auto passOver = [](QWidget* button) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(button, &enter);
  };
  // Off (as at every start): passing over does nothing.
  f.Settings.AutoClick = false;
  passOver(f.TreePanel().sbtend);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
  f.Settings.AutoClick = true;
  passOver(f.TreePanel().sbtend);
  EXPECT_EQ(f.SelectedEntry(), last);
  passOver(f.TreePanel().sbtfirst);
  EXPECT_EQ(f.SelectedEntry(), 2);
  f.btM1DragDrop(3, LineOf("Liens entre rubriques"));
  passOver(f.TreePanel().btM[3]);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Liens entre rubriques");
}

TEST_F(TopicBar, TheAlphabeticalSearchOpensTheFoldedBranchOfTheChosenTopic) {
  TMainForm& f = Start(SampleArgument());
  Click("Bienvenue");
  const int reference = LineOf(Utf8ToAnsi("Référence"));
  f.TreeItemAt(reference)->setExpanded(false);
  // The chooser itself: the author searches and confirms.
  QTimer::singleShot(0, [] {
    auto* chooser = dynamic_cast<TFindRubrique*>(QApplication::activeModalWidget());
    ASSERT_NE(chooser, nullptr);
    chooser->recherche->setText(QStringLiteral("liens"));
    ASSERT_TRUE(chooser->SearchFrom(0));
    chooser->valider->click();
  });
  QTest::mouseClick(f.TreePanel().sbtfind, Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Liens entre rubriques");
  EXPECT_TRUE(f.TreeItemAt(reference)->isExpanded());

  // Cancelled: nothing moves.
  QTimer::singleShot(0, [] {
    if (auto* chooser = dynamic_cast<TFindRubrique*>(QApplication::activeModalWidget())) chooser->annuler->click();
  });
  QTest::mouseClick(f.TreePanel().sbtfind, Qt::LeftButton);
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Liens entre rubriques");
}

TEST_F(TopicBar, NewTopicsStartFromTheirTemplateOrModel) {
  TMainForm& f = Start(SampleArgument());
  Click("Bienvenue");
  const std::string withBlock = dir / "bloc.mrs";
  WriteBytes(withBlock, "**PROPRIETES RUBRIQUE**\r\nstyle=1\r\nmacro=x\r\n**FIN PROPRIETES RUBRIQUE**\r\nCorps du "
                        "mod\xE8le\r\n");
  const std::string script = dir / "plan.tvr";
  WriteBytes(script, "begin end.");
  VrProject()->SetModelVariable("Fiche", "Texte de la fiche");
  struct TCase {
    const char* title;
    std::string file, name;
    std::string text;  // the topic's text, trimmed
    bool notice;
  };
  const TCase cases[] = {
      {"Avec bloc", withBlock, "", "Corps du mod\xE8le", false},
      {"Sans fichier", "", "fiche", "Texte de la fiche", false},
      {"Script", script, "", "", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.title);
    f.RunTopicDialog = [&c](const TTopicDialogInput&, TTopicDialogResult& out) {
      out.accepted = true;
      out.titles = {c.title};
      out.templateFile = c.file;
      out.templateName = c.name;
      return true;
    };
    VrMessageBox().info->clear();
    f.sbtPageClick();
    ASSERT_GT(LineOf(c.title), 0);
    EXPECT_EQ(Trim(ReadTopicText(c.title)), c.text);
    EXPECT_EQ(QStringToAnsi(VrMessageBox().info->text()) == MsgCommandUnavailable(), c.notice);
  }
}

TEST_F(TopicBar, TheRowButtonsFollowAMovedTopic) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  Click(Utf8ToAnsi("À propos"));
  f.DropTopic(LineOf(Utf8ToAnsi("À propos")), LineOf("Premiers pas"), QPoint());
  f.TreePanel().PopupMove->hide();
  f.TreePanel().Ajouterenfant->trigger();
  const int line = LineOf(Utf8ToAnsi("À propos"));
  ASSERT_EQ(f.SelectedEntry(), line);
  const QRect row = f.TreePanel().IndexRubrique->visualItemRect(f.TreeItemAt(line));
  EXPECT_TRUE(f.TreePanel().btCadena->isVisible());
  EXPECT_EQ(f.TreePanel().btCadena->geometry().top(), row.top());
  EXPECT_EQ(f.TreePanel().btlinktopic->geometry().top(), row.top());
}

TEST_F(TopicBar, TheTitleFrameShowsTheFocusAndFollowsTheBarsWidth) {
  TMainForm& f = Start(SampleArgument());
  f.resize(1000, 700);
  f.show();
  QApplication::setActiveWindow(&f);
  Click("Bienvenue");
  const QColor focused = f.TopicBar().etitre->palette().color(QPalette::Highlight);
  const QColor flat = f.TopicBar().etitre->palette().color(QPalette::Mid);
  ASSERT_NE(focused, flat);
  auto frameColour = [&f] { return f.TopicBar().p_titre->palette().color(QPalette::Window); };
  f.TreePanel().IndexRubrique->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TreePanel().IndexRubrique->hasFocus(); }));
  EXPECT_EQ(frameColour(), flat);
  f.TopicBar().etitre->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.TopicBar().etitre->hasFocus(); }));
  EXPECT_EQ(frameColour(), focused);
  // Enter renames and the field keeps the focus and its colour.
  f.TopicBar().etitre->setText(QStringLiteral("Accueil"));
  QTest::keyClick(f.TopicBar().etitre, Qt::Key_Return);
  EXPECT_GT(LineOf("Accueil"), 0);
  EXPECT_EQ(frameColour(), focused);
  f.EditorViews().Page->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&f] { return f.EditorViews().Page->hasFocus(); }));
  EXPECT_EQ(frameColour(), flat);

  // Whatever the bar's width, the frame ends 4 pixels before its right edge
  // and the field fills the frame but for its inset (and 2 more pixels).
  const int laidOut = f.TopicBar().pnTitre->width();
  for (const int width : {laidOut, 600, 300, 200}) {
    SCOPED_TRACE(width);
    f.TopicBar().pnTitre->resize(width, f.TopicBar().pnTitre->height());
    const int bar = f.TopicBar().pnTitre->width();
    ASSERT_EQ(bar, width);
    EXPECT_EQ(f.TopicBar().p_titre->width(), bar - f.TopicBar().p_titre->x() - 4);
    EXPECT_EQ(f.TopicBar().etitre->width(), f.TopicBar().p_titre->width() - 2 * f.TopicBar().etitre->x() - 2);
    EXPECT_GT(f.TopicBar().etitre->width(), 0);
    // The buttons stand before the title, none under it.
    for (QWidget* button : {static_cast<QWidget*>(f.TopicBar().Image7), static_cast<QWidget*>(f.TopicBar().version)})
      EXPECT_LE(button->geometry().right(), f.TopicBar().p_titre->x());
  }
}

TEST_F(TopicBar, LinkDrawingTakesPlainTextFontRunsAndPictures) {
  TMainForm& f = Start(SampleArgument());
  f.btM1DragDrop(0, LineOf("Liens entre rubriques"));
  Click("Bienvenue");
  struct TCase {
    const char* text;
    int from, to;           // the selection on the first line
    bool linking;
    const char* selected;   // what the click left selected
  };
  const TCase cases[] = {
      {"voir <<FNT(ici,-,-,-,G)>> fin", 12, 12, true, "<<FNT(ici,-,-,-,G)>>"},
      {"<<BMP(C,logo.png)>> fin", 9, 9, true, "<<BMP(C,logo.png)>>"},
      {"voir <<JMP(lien,cible)>>", 12, 12, false, "<<JMP(lien,cible)>>"},
      {"voir <<FIG(a)>>", 12, 12, false, "<<FIG(a)>>"},
      {"voir ici", 6, 6, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    f.EditorViews().Page->setText(QString::fromLatin1(c.text) + QStringLiteral("\r\n"));
    f.EditorViews().Page->setSelection(0, c.from, 0, c.to);
    // A link under the caret opens its properties: closed, the link stays.
    bool opened = false;
    if (std::string(c.text).find("<<JMP(") != std::string::npos)
      OnModal<TFormPropLien>([&opened](TFormPropLien& d) {
        opened = true;
        d.Annuler->click();
      });
    f.UpdateLinkDrawingMode();
    EXPECT_EQ(opened, std::string(c.text).find("<<JMP(") != std::string::npos);
    EXPECT_EQ(f.LinkDrawingMode, c.linking);
    EXPECT_EQ(QStringToAnsi(f.EditorViews().Page->selectedText()), c.selected);
    if (!c.linking) continue;
    // The mark makes the selected code the link's caption.
    QTest::mouseClick(f.TreePanel().btM[0], Qt::LeftButton);
    EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
    const std::string line = Line(EditorText(), 0);
    EXPECT_NE(line.find("<<JMP(" + std::string(c.selected) + ","), std::string::npos) << line;
    EXPECT_FALSE(f.LinkDrawingMode);
  }

  // The author's own click: inside a font run it selects the run; with Ctrl
  // held it looks at no code.
  f.show();
  QApplication::setActiveWindow(&f);
  f.EditorViews().Flatpage->setCurrentIndex(0);
  f.EditorViews().TabEdition->setCurrentIndex(1);
  f.EditorViews().Page->setText(QStringLiteral("voir <<FNT(ici,-,-,-,G)>> fin\r\n"));
  const long at = 12;
  const QPoint point(
      static_cast<int>(f.EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, at)),
      static_cast<int>(f.EditorViews().Page->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, at)) + 4);
  QTest::mouseClick(f.EditorViews().Page->viewport(), Qt::LeftButton, Qt::ControlModifier, point);
  QApplication::processEvents();
  EXPECT_FALSE(f.LinkDrawingMode);
  EXPECT_FALSE(f.EditorViews().Page->hasSelectedText());
  QTest::mouseClick(f.EditorViews().Page->viewport(), Qt::LeftButton, Qt::NoModifier, point);
  EXPECT_TRUE(QTest::qWaitFor([&f] { return f.LinkDrawingMode; }));
  EXPECT_EQ(f.EditorViews().Page->selectedText(), QStringLiteral("<<FNT(ici,-,-,-,G)>>"));
}

TEST_F(TopicBar, TheMarkOfTheTopicOnShowIsDrawnInTheMarkColour) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  const QColor marked = f.palette().color(QPalette::Highlight);
  // Pixels of the mark colour in the button as drawn.
  auto markPixels = [&f, &marked] {
    const QImage image = f.TreePanel().btM[0]->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y).rgb() == marked.rgb();
    return n;
  };
  f.btM1DragDrop(0, LineOf("Liens entre rubriques"));
  EXPECT_GT(markPixels(), 0) << "a filled mark";
  Click("Liens entre rubriques");
  EXPECT_GT(markPixels(), 0) << "the mark of the topic on show";
  Click("Bienvenue");
  EXPECT_EQ(markPixels(), 0) << "another topic on show";
}

TEST_F(TopicBar, ThePropertiesPictureWithCtrlAsksForSeveralTopicsProperties) {
  TMainForm& f = Start(SampleArgument());
  f.show();
  Click("Bienvenue");
  int runs = 0;
  f.RunTopicDialog = [&runs](const TTopicDialogInput&, TTopicDialogResult& out) {
    ++runs;
    out.accepted = false;
    return false;
  };
  // With Ctrl: the dialog of several topics, which says it is not built yet.
  VrMessageBox().info->clear();
  QTest::mouseClick(f.TopicBar().Image7, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(QStringToAnsi(VrMessageBox().info->text()), MsgCommandUnavailable());
  EXPECT_EQ(MainForm()->CurrentTopicTitle, "Bienvenue");
  // Without: the topic's own properties.
  VrMessageBox().info->clear();
  QTest::mouseClick(f.TopicBar().Image7, Qt::LeftButton);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(VrMessageBox().info->text().isEmpty());
}
