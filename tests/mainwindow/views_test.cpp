// The topic views on the sample project: what leaving a view keeps, the
// "Html" view's page list, source button and browser, and Tidy's verdict on
// the published page beside the tidy command's.
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <filesystem>

#include "editor/net/universal_browser.h"
#include "mainwindow/main_state.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/topic_preview_pane.h"
#include "topic/markup/image_topic.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "project_window_fixture.h"
#include "publish/dialogs/output_type_dialog.h"
#include "publish/engine/publish_command.h"
#include "publish/help/help_build_view.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "platform/vcl/sysutils.h"

namespace {

class TopicViews : public ProjectWindowFixture {
 protected:
  void SetUp() override {
    // The option file of Tidy as the program ships it.
    CopyFileForced(DefaultProgramDataFolder() + "tidy-standard-settings.txt",
                   workFolder + "tidy-standard-settings.txt");
    Start(SampleArgument());
    ASSERT_NE(VrProject(), nullptr);
    const std::string section = VrProject()->GetProjectName();
    TIniFile32& ini = *GetAppIni();
    ini.WriteBool(section, "HTML auto-test", false);
    ini.WriteBool(section, "OpenDoc", false);
    ini.WriteBool(section, "HHW_RUN", false);
    SetPublishCommandView(&view);
    savedBuildView_ = &HelpBuildView();
    SetHelpBuildView(nullptr);
  }
  void TearDown() override {
    SetPublishCommandView(nullptr);
    SetHelpBuildView(savedBuildView_);
  }
  std::string Notice() const { return QStringToAnsi(VrMessageBox().info->text()); }

  THelpBuildView* savedBuildView_ = nullptr;
  TDialogPublishCommandView view;
};

TEST_F(TopicViews, LeavingTheEditorStoresTheTopicAndSharedContentHasNoHtmlView) {
  const std::string codes = Utf8ToAnsi("Codes de mise en forme");
  Click(codes);
  const std::string before = ReadTopicText(codes);
  Type("NOUVEAU ");
  form->EditorViews().Flatpage->setCurrentIndex(1);
  EXPECT_EQ(ReadTopicText(codes), "NOUVEAU " + before) << "stored on leaving \"Édition\"";
  EXPECT_EQ(form->CurrentView, 1);
  EXPECT_EQ(form->PreviousView, 0);
  EXPECT_FALSE(form->ViewSwitching);
  EXPECT_EQ(form->EditorViews().bookpage->currentIndex(), 1);

  // Shared contents: the "Html" tab keeps the view shown so far.
  VrMessageBox().HideBox();
  form->GlobalView().FlatNav->setCurrentIndex(1);
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 1);
  EXPECT_EQ(form->EditorViews().bookpage->currentIndex(), 1);
  EXPECT_EQ(form->CurrentView, 1);
  EXPECT_EQ(Notice(), "L'aper\xE7u Html n'est pas disponible pour le contenu partag\xE9");
  form->GlobalView().FlatNav->setCurrentIndex(0);
  form->EditorViews().Flatpage->setCurrentIndex(0);
  EXPECT_EQ(form->PreviousView, 1);
}

// The verdict on a published page of the sample counts what the tidy command
// finds with the same options.
TEST_F(TopicViews, HtmlViewShowsThePageItsSourceAndTidysCountsAsTheCommandFindsThem) {
  Click("Liens entre rubriques");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  ASSERT_EQ(form->EditorViews().Flatpage->currentIndex(), 2);
  const std::string page = form->HtmlView().HtmlSourcePath;
  ASSERT_TRUE(FileExists(page)) << page;
  EXPECT_FALSE(form->HtmlView().Roundedtidy->isHidden());
  EXPECT_FALSE(form->HtmlView().tidy_info->text().isEmpty());

  // "Source" shows the source, a second click the page again.
  EXPECT_EQ(form->HtmlView().classHtml->currentIndex(), 0);
  form->HtmlView().VoirSourceHtml->click();
  EXPECT_EQ(form->HtmlView().classHtml->currentIndex(), 1);
  EXPECT_TRUE(form->HtmlView().VoirSourceHtml->isChecked());
  form->HtmlView().VoirSourceHtml->click();
  EXPECT_EQ(form->HtmlView().classHtml->currentIndex(), 0);

  const QString tidy = QStandardPaths::findExecutable("tidy");
  if (!tidy.isEmpty()) {
    // The page with a few faults of its own, so that there is something to count.
    std::string text = ReadFileBytes(page);
    const std::size_t body = text.find("<body");
    ASSERT_NE(body, std::string::npos);
    text.insert(text.find('>', body) + 1, "<p>un <b>deux</p><foo>z</foo><font color=red>trois</font><img src=\"a.png\">");
    const std::string checked = dir / "checked.htm";
    const std::string command = dir / "command.htm";
    WriteBytes(checked, text);
    WriteBytes(command, text);
    form->ShowPageSource(checked);
    // The program's option file, then the options the check sets itself.
    const std::string config = dir / "command.cfg";
    WriteBytes(config, ReadFileBytes(workFolder + "tidy-standard-settings.txt") +
                           "\nindent: auto\nindent-spaces: 2\nuppercase-tags: no\nnumeric-entities: yes\n"
                           "doctype: auto\noutput-xhtml: yes\nforce-output: yes\ntidy-mark: no\nchar-encoding: utf8\n");
    QProcess run;
    run.start(tidy, {"-q", "-e", "-config", QString::fromStdString(config), QString::fromStdString(command)});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QString report = QString::fromUtf8(run.readAllStandardError());
    const auto count = [&report](const char* kinds) {
      return static_cast<int>(report.count(QRegularExpression(QString(" - (%1): ").arg(kinds))));
    };
    const int errors = count("Error");
    const int warnings = count("Warning|Access");
    ASSERT_GT(errors + warnings, 0) << report.toStdString();
    const QString expected = QString("%1 %2 / %3 %4")
                                 .arg(errors)
                                 .arg(errors < 2 ? "erreur" : "erreurs")
                                 .arg(warnings)
                                 .arg(warnings < 2 ? "avertissement" : "avertissements");
    EXPECT_EQ(form->HtmlView().tidy_info->text(), expected) << report.toStdString();
  }
}

// The topic's page starts the page list; a page chosen there is shown with
// its source, and a page the browser finishes joins the list and is checked.
TEST_F(TopicViews, PageListChosenAndFinishedPagesAreShownWithTheirSource) {
  // The browser loads pages of a window on show.
  form->resize(1000, 700);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  Click("Liens entre rubriques");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  const std::string links = form->HtmlView().HtmlSourcePath;
  const QString linksName = AnsiToQString(AnsiLowerCase(ExtractFileName(links)));
  form->EditorViews().Flatpage->setCurrentIndex(0);
  Click("Codes de mise en forme");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  const std::string codes = form->HtmlView().HtmlSourcePath;
  ASSERT_NE(AnsiLowerCase(codes), AnsiLowerCase(links));
  ASSERT_EQ(form->HtmlView().ListUrl->count(), 1);
  ASSERT_TRUE(form->PreviewBrowser);

  // The first topic's page typed in the list: shown, and listed once the browser has it.
  form->HtmlView().ListUrl->setEditText(linksName);
  form->HtmlView().ListUrl->textActivated(linksName);
  EXPECT_EQ(AnsiLowerCase(form->HtmlView().HtmlSourcePath), AnsiLowerCase(FsPath(links).string()));
  EXPECT_NE(AnsiLowerCase(form->PreviewBrowser->CurrentUrl).find(QStringToAnsi(linksName)), std::string::npos);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return form->HtmlView().ListUrl->findText(linksName, Qt::MatchFixedString) >= 0; }, 20000));
  EXPECT_EQ(form->HtmlView().ListUrl->count(), 2);

  // A page that is not there changes nothing.
  form->HtmlView().ListUrl->setEditText("absente.htm");
  form->HtmlView().ListUrl->textActivated("absente.htm");
  EXPECT_EQ(AnsiLowerCase(form->HtmlView().HtmlSourcePath), AnsiLowerCase(FsPath(links).string()));

  // The browser finishes the second page at an anchor: that page's source is shown.
  const QString onDisk = QString::fromStdString(FsPath(codes).string());
  form->PreviewBrowser->Navigate(QUrl::fromLocalFile(onDisk).toString(QUrl::FullyEncoded).toStdString() + "#ancre");
  const std::string codesPath = AnsiLowerCase(FsPath(codes).string());
  EXPECT_TRUE(QTest::qWaitFor([&] { return AnsiLowerCase(form->HtmlView().HtmlSourcePath) == codesPath; }, 20000))
      << form->HtmlView().HtmlSourcePath;
  EXPECT_EQ(form->HtmlView().ListUrl->currentText(), AnsiToQString(AnsiLowerCase(ExtractFileName(codes))));
  EXPECT_EQ(form->HtmlView().ListUrl->count(), 2);
}

}  // namespace

namespace {

// A preview asked for from inside another publishes nothing. Nothing can be
// written where the pages go: the page is still missing after its
// publication, which is said, and the editor comes back.
TEST_F(TopicViews, AReentrantPreviewDoesNothingAndAPageStillMissingIsAnnounced) {
  Click("Liens entre rubriques");
  const std::string page = form->HtmlPreviewPage("Liens entre rubriques");
  ASSERT_FALSE(FileExists(page)) << page;
  form->PreviewBusy = true;
  EXPECT_FALSE(form->ShowHtmlPreview(true));
  EXPECT_FALSE(FileExists(page));
  EXPECT_EQ(form->HtmlView().ListUrl->count(), 0);
  form->PreviewBusy = false;

  // The folder of the pages, whatever the case of its name, is a file.
  for (const char* name : {"HTML", "html"}) {
    std::filesystem::remove_all(projectFolder + name);
    WriteBytes(projectFolder + name, "");
  }
  VrMessageBox().HideBox();
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 0);
  EXPECT_EQ(Notice(), Utf8ToAnsi("La page de la rubrique n'a pas pu être publiée."));
}

}  // namespace

namespace {

// The pixels of a widget that are not white.
int InkedPixels(QWidget* widget) {
  const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) ++inked;
  return inked;
}

// The "A" view draws the topic on show as it is stored.
TEST_F(TopicViews, ThePreviewViewDrawsTheTopicOnShow) {
  form->resize(1000, 700);
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const std::string codes = Utf8ToAnsi("Codes de mise en forme");
  const std::string links = "Liens entre rubriques";
  Click(codes);
  EXPECT_EQ(InkedPixels(form->EditorViews().apercu->viewport()), 0) << "nothing drawn before the view is entered";
  form->EditorViews().Flatpage->setCurrentIndex(1);
  ASSERT_EQ(form->EditorViews().bookpage->currentIndex(), 1);
  EXPECT_EQ(MainForm()->MainTopic->TopicName, codes);
  EXPECT_TRUE(MainForm()->MainTopic->NoDesignMarks);
  EXPECT_GT(form->EditorViews().apercu->ContentHeight(), 0);
  const int drawn = InkedPixels(form->EditorViews().apercu->viewport());
  EXPECT_GT(drawn, 200);

  // A click in the tree goes back to the editor with that topic; the
  // preview entered again draws it.
  Click(links);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 0);
  EXPECT_EQ(VrProject()->CurrentTopic, links);
  EXPECT_FALSE(MainForm()->MainTopic->NoDesignMarks);
  form->EditorViews().Flatpage->setCurrentIndex(1);
  EXPECT_EQ(MainForm()->MainTopic->TopicName, links);
  const int linksDrawn = InkedPixels(form->EditorViews().apercu->viewport());
  EXPECT_GT(linksDrawn, 0);
  EXPECT_NE(linksDrawn, drawn);
  EXPECT_FALSE(form->TopicBar().RoundedTopic->isVisible());
}

// Leaving the "Html" view takes the editor's text into the preview topic and
// makes the browser again; the preview entered from there draws the text.
TEST_F(TopicViews, LeavingTheHtmlViewTakesTheEditorsTextAndMakesTheBrowserAgain) {
  const std::string codes = Utf8ToAnsi("Codes de mise en forme");
  Click(codes);
  form->EditorViews().Flatpage->setCurrentIndex(2);
  ASSERT_EQ(form->EditorViews().Flatpage->currentIndex(), 2);
  ASSERT_TRUE(form->PreviewBrowser);
  EXPECT_NE(form->PreviewBrowser->GetLocationUrl().find(".htm"), std::string::npos);
  form->EditorViews().Page->setText(QStringLiteral("MARQUE DU SOURCE <<FNT(B):gras>>"));

  form->EditorViews().Flatpage->setCurrentIndex(0);
  EXPECT_EQ(MainForm()->MainTopic->Text(), "MARQUE DU SOURCE <<FNT(B):gras>>");
  EXPECT_NE(MainForm()->MainTopic->GetPlainText().find("MARQUE DU SOURCE"), std::string::npos) << MainForm()->MainTopic->GetPlainText();
  EXPECT_GE(MainForm()->MainTopic->GetItemCount(), 2);
  EXPECT_EQ(form->PreviewBrowser->GetLocationUrl(), "") << "a new browser shows nothing";
  EXPECT_EQ(ReadTopicText(codes), "MARQUE DU SOURCE <<FNT(B):gras>>");

  form->EditorViews().Flatpage->setCurrentIndex(2);
  form->EditorViews().Flatpage->setCurrentIndex(1);
  EXPECT_EQ(form->PreviousView, 2);
  EXPECT_NE(MainForm()->MainTopic->GetPlainText().find("MARQUE DU SOURCE"), std::string::npos) << MainForm()->MainTopic->GetPlainText();
}

}  // namespace

namespace {

class PreviewAtStart : public TopicViews {
 protected:
  void SetUp() override {
    TIniFile32 ini(workFolder + "varnel.ini");
    ini.WriteInteger("CONFIG", "Vue particuli\xE8re", 1);
    TopicViews::SetUp();
  }
};

// Started on the preview as the settings ask: its tab is not in the tab row
// (the window hides it on creation), the tree's topic is drawn, and leaving
// the preview edits that topic.
TEST_F(PreviewAtStart, TheWindowStartsOnThePreviewWithItsTabHidden) {
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 1);
  EXPECT_EQ(form->EditorViews().bookpage->currentIndex(), 1);
  EXPECT_FALSE(form->EditorViews().Flatpage->isTabVisible(1));
  EXPECT_TRUE(form->EditorViews().Flatpage->tabText(1).isEmpty());
  for (int tab : {0, 2, 3}) EXPECT_TRUE(form->EditorViews().Flatpage->isTabVisible(tab)) << tab;
  ASSERT_FALSE(MainForm()->CurrentTopicTitle.empty());
  EXPECT_EQ(MainForm()->MainTopic->TopicName, MainForm()->CurrentTopicTitle);
  EXPECT_GT(MainForm()->MainTopic->GetItemCount(), 0);
  EXPECT_TRUE(MainForm()->MainTopic->NoDesignMarks);

  // Left for the editor: the topic drawn is the one edited, not an empty
  // editor that stores nothing.
  form->EditorViews().Flatpage->setCurrentIndex(0);
  EXPECT_EQ(VrProject()->CurrentTopic, MainForm()->CurrentTopicTitle);
  EXPECT_EQ(EditorText(), ReadTopicText(MainForm()->CurrentTopicTitle));
  EXPECT_FALSE(EditorText().empty());
}

}  // namespace

namespace {

// The engine box shows the engine the preview browser uses; choosing the
// other engine keeps, in the settings, the engine the browser ends up with
// (the only one here), not the item chosen.
TEST_F(TopicViews, TheEngineBoxShowsAndKeepsTheEngineTheBrowserUses) {
  ASSERT_TRUE(form->PreviewBrowser);
  TIniFile32& ini = *GetAppIni();
  ini.WriteString("CONFIG", "HTML-ENGINE", "autre");
  form->HtmlView().moteur->blockSignals(true);
  form->HtmlView().moteur->setCurrentIndex(1);
  form->HtmlView().moteur->blockSignals(false);
  Click("Liens entre rubriques");
  form->EditorViews().Flatpage->setCurrentIndex(1);
  EXPECT_EQ(form->HtmlView().moteur->currentText(), "IE");
  EXPECT_EQ(ini.ReadString("CONFIG", "HTML-ENGINE", ""), "autre") << "showing the engine changes nothing";

  form->HtmlView().moteur->setCurrentIndex(1);
  EXPECT_EQ(ini.ReadString("CONFIG", "HTML-ENGINE", ""), "IE");
  EXPECT_EQ(form->HtmlView().moteur->currentText(), "IE");
  EXPECT_TRUE(form->PreviewBrowser->UsesIE());
}

}  // namespace
