// The publish command run on the main window of the sample project as the
// window's publish buttons run it: the output-type dialog filled and accepted
// headless, and each output read back.
#include <QCheckBox>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QListWidget>
#include <QStackedWidget>
#include <QComboBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <cstdlib>

#include "common/checkers.h"
#include "editor/net/universal_browser.h"
#include "platform/external_check.h"
#include "mainwindow/pdf_preview.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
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
#include "services/toolbox/object_properties.h"
#include "services/toolbox/page_names.h"
#include "services/windows/grayed_splash.h"

namespace {

// A phrase of each topic of the sample (UTF-8), found in every output that
// holds the topics' texts.
struct TSampleTopic {
  const char* title;
  const char* phrase;
};
const TSampleTopic kSampleTopics[] = {
    {"Bienvenue", "Cliquez sur une rubrique de"},
    {"Premiers pas", "Un projet rassemble des rubriques"},
    {"Cr\xC3\xA9" "er un projet", "Un projet est un dossier qui contient"},
    {"\xC3\x89" "crire une rubrique", "codes entre doubles chevrons"},
    {"R\xC3\xA9" "f\xC3\xA9" "rence", "R\xC3\xA9" "f\xC3\xA9" "rence"},
    {"Codes de mise en forme", "lien vers une autre rubrique"},
    {"Liens entre rubriques", "Un lien donne le texte"},
    {"\xC3\x80 propos", "Ce projet est cr\xC3\xA9\xC3\xA9 par Varnel"},
};

bool Has(const std::string& program) { return RunCapture("command -v " + program).exitCode == 0; }

// Every page of a compiled help file as python3-chm reads it, one after the
// other; "" when the module is missing.
std::string ChmPagesText(const std::string& chm, std::string& names) {
  // chmlib's own calls: the module's CHMFile trips on the full-text search
  // index of python3-chm 0.8.6 (its language lookup lacks an import).
  const char* read =
      "import sys\nfrom chm import chmlib\nf = chmlib.chm_open(sys.argv[1])\nif not f: sys.exit(2)\n"
      "names = []\ndef see(c, u, ctx):\n    names.append(u.path.decode())\n"
      "    return chmlib.CHM_ENUMERATOR_CONTINUE\n"
      "chmlib.chm_enumerate(f, chmlib.CHM_ENUMERATE_ALL, see, None)\n"
      "out = sys.stdout.buffer\nout.write(('\\n'.join(names) + '\\n====\\n').encode())\n"
      "for n in names:\n    if n.lower().endswith('.htm'):\n"
      "        r, ui = chmlib.chm_resolve_object(f, n.encode())\n"
      "        if r == chmlib.CHM_RESOLVE_SUCCESS:\n"
      "            size, data = chmlib.chm_retrieve_object(f, ui, 0, ui.length)\n            out.write(data)\n";
  const TCommandResult r = RunCapture("/usr/bin/python3 -c " + ShellQuote(read) + " " + ShellQuote(chm));
  if (r.output.find("No module named") != std::string::npos) return {};
  const std::size_t split = r.output.find("====\n");
  if (r.exitCode != 0 || split == std::string::npos) {
    ADD_FAILURE() << "python3-chm cannot read " << chm << "\n" << r.output;
    return {};
  }
  names = r.output.substr(0, split);
  return r.output.substr(split + 5);
}

class PublishOnWindow : public ProjectWindowFixture {
 protected:
  void SetUp() override {
    Start(SampleArgument());
    ASSERT_NE(VrProject(), nullptr);
    section = VrProject()->GetProjectName();
    pub = VrProject()->GetPublicationName();
    // Nothing opened for the author while the test runs.
    TIniFile32& ini = *GetAppIni();
    ini.WriteBool(section, "HTML auto-test", false);
    ini.WriteBool(section, "OpenDoc", false);
    ini.WriteBool(section, "HHW_RUN", false);
    SetPublishCommandView(&view);
    // The help compilers run headless, their window never waits for a click.
    savedBuildView_ = &HelpBuildView();
    SetHelpBuildView(nullptr);
  }
  void TearDown() override {
    SetPublishCommandView(nullptr);
    SetHelpBuildView(savedBuildView_);
  }
  THelpBuildView* savedBuildView_ = nullptr;
  std::string section, pub;
  TDialogPublishCommandView view;
};

TEST_F(PublishOnWindow, WebSiteHtmlHelpWordAndTextOfTheSample) {
  int shown = 0;
  view.Autofill = [&shown](TDlgHyperType& d) {
    ++shown;
    EXPECT_EQ(d.Pages->currentIndex(), otWinHelp);  // startOnWinHelpPage 1
    d.Pages->setCurrentIndex(otWeb);
    d.cbDocType->setCurrentIndex(3);
    d.cbTidy->setChecked(false);
    return true;
  };
  PublishProject(1, -1, 0);
  EXPECT_EQ(shown, 1);
  const std::string html = projectFolder + "HTML/";
  ASSERT_TRUE(FileExists(html + "index.htm") || FileExists(html + "index.html")) << html;
  TStringList pages;
  SearchFilesInTree(html, ".htm", pages);  // a part of the name
  ASSERT_GT(pages.Count(), 4);
  bool sawTable = false;
  for (int i = 0; i < pages.Count(); ++i) {
    const std::string page = ReadFileBytes(pages[i]);
    EXPECT_EQ(page.find("<!DOCTYPE html>"), 0u) << pages[i];
    if (page.find("<table") != std::string::npos) sawTable = true;
  }
  EXPECT_TRUE(sawTable);
  EXPECT_EQ(DiskValue(section, "doctype"), "3");
  // Every topic has its page, and every page passes the HTML checker.
  {
    std::string all;
    std::vector<std::string> files;
    for (int i = 0; i < pages.Count(); ++i) {
      all += ReadFileBytes(pages[i]);
      files.push_back(pages[i]);
    }
    for (const TSampleTopic& t : kSampleTopics) EXPECT_NE(all.find(t.phrase), std::string::npos) << t.title;
    if (const auto r = RunVnu(files)) {
      EXPECT_EQ(r->exitCode, 0) << r->output;
    }
  }

  // HTML Help: the sources, and the compiled file when chmcmd is there.
  PublishProject(1, 2, 0);
  EXPECT_TRUE(FileExists(projectFolder + "HTMLHELP/" + LowerCase(pub) + ".hhp") ||
              FileExists(projectFolder + "HTMLHELP/" + pub + ".hhp"));

  if (!QStandardPaths::findExecutable("chmcmd").isEmpty()) {
    const std::string chm = projectFolder + "HTMLHELP/" + LowerCase(pub) + ".chm";
    ASSERT_TRUE(FileExists(chm));
    // An independent reader finds the contents, the index and every topic's
    // text (the pages of HTML Help are Windows-1252).
    std::string names;
    const std::string text = ChmPagesText(chm, names);
    if (!names.empty()) {
      EXPECT_NE(names.find(".hhc"), std::string::npos) << names;
      EXPECT_NE(names.find(".hhk"), std::string::npos) << names;
      for (const TSampleTopic& t : kSampleTopics)
        EXPECT_NE(text.find(Utf8ToAnsi(t.phrase)), std::string::npos) << t.title << "\n" << names;
    }
  }

  // Word RTF then text, without the dialog.
  GetAppIni()->WriteBool(section, "DOC_FRM", true);
  PublishProject(1, 3, 0);
  const std::string rtf = ReadFileBytes(projectFolder + "RTF/" + pub + ".rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf", 0), 0u);
  // LibreOffice reads the document and gives back every topic's title and text.
  if (Has("soffice")) {
    const TCommandResult r = RunCapture("cd " + ShellQuote(projectFolder + "RTF") +
                                        " && soffice --headless --norestore -env:UserInstallation=file://" +
                                        dir.Path() + "lo --convert-to txt:Text --outdir lu " + ShellQuote(pub + ".rtf"));
    const std::string read = ReadFileBytes(projectFolder + "RTF/lu/" + pub + ".txt");
    ASSERT_FALSE(read.empty()) << r.output;
    for (const TSampleTopic& t : kSampleTopics) {
      EXPECT_NE(read.find(t.title), std::string::npos) << t.title;
      EXPECT_NE(read.find(t.phrase), std::string::npos) << t.title;
    }
  } else {
    NoteCheckerMissing("LibreOffice (soffice) is not installed: the RTF is not read back");
  }
  GetAppIni()->WriteBool(section, "DOC_FRM", false);
  PublishProject(1, 3, 0);
  const std::string text = ReadFileBytes(projectFolder + "TXT/" + pub + ".txt");
  for (const char* words : {"Premiers pas", "Liens entre rubriques", "Codes de mise en forme"})
    EXPECT_NE(text.find(words), std::string::npos) << words;
  for (const TSampleTopic& t : kSampleTopics) {
    EXPECT_NE(text.find(Utf8ToAnsi(t.title)), std::string::npos) << t.title;
    EXPECT_NE(text.find(Utf8ToAnsi(t.phrase)), std::string::npos) << t.title;
  }
}

// The first topic's preview is written under the name the site gives it: the
// site's contents page, published before, is still there after the preview.
TEST_F(PublishOnWindow, TheFirstTopicsPreviewLeavesTheSitesContentsPage) {
  view.Autofill = [](TDlgHyperType& d) {
    d.Pages->setCurrentIndex(otWeb);
    d.cbTidy->setChecked(false);
    return true;
  };
  PublishProject(1, -1, 0);
  const std::string contents = projectFolder + "HTML/index.htm";
  const std::string before = ReadFileBytes(contents);
  ASSERT_NE(before.find("<title>Table des Mati\xC3\xA8res</title>"), std::string::npos) << contents;
  const std::string first = "Bienvenue";  // the sample's first topic
  Click(first);
  ASSERT_EQ(VrProject()->CurrentTopic, first);
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 2) << "the preview was refused";
  const std::string page = form->HtmlPreviewPage(first);
  EXPECT_EQ(ExtractFileName(page), "index2.htm");
  ASSERT_TRUE(FileExists(page)) << page;
  EXPECT_EQ(form->HtmlView().ListUrl->currentText().toStdString(), ExtractFileName(page));
  EXPECT_EQ(ReadFileBytes(contents), before);
}

// The "Html" and "PDF" tabs publish the topic on show alone and show it: the
// page in the preview browser with its source, the PDF in the pane; a topic
// kept out of an output is refused and the editor comes back.
TEST_F(PublishOnWindow, HtmlAndPdfTabsShowTheTopicAsPublished) {
  Click("Liens entre rubriques");
  ASSERT_EQ(VrProject()->CurrentTopic, "Liens entre rubriques");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 2);
  EXPECT_EQ(form->EditorViews().bookpage->currentIndex(), 2);
  const std::string page = form->HtmlPreviewPage("Liens entre rubriques");
  ASSERT_TRUE(FileExists(page)) << page;
  EXPECT_EQ(form->HtmlView().ListUrl->count(), 1);
  EXPECT_EQ(form->HtmlView().ListUrl->currentText().toStdString(), ExtractFileName(page));
  EXPECT_TRUE(form->HtmlView().sourcehtml->text().startsWith("<!DOCTYPE html"))
      << form->HtmlView().sourcehtml->text().left(80).toStdString();
  ASSERT_TRUE(form->PreviewBrowser);
  // The browser is given the file as it is on disk, whatever the case of its name.
  const std::string url = form->PreviewBrowser->CurrentUrl;
  EXPECT_EQ(url.rfind("file://", 0), 0u) << url;
  EXPECT_TRUE(QFileInfo::exists(QUrl(AnsiToQString(url)).toLocalFile())) << url;
  EXPECT_NE(url.find("/HTML/"), std::string::npos) << url;
  // A click in the tree brings the editor back; the tab then shows the new topic.
  Click("Codes de mise en forme");
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 0);
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->HtmlView().ListUrl->currentText().toStdString(),
            ExtractFileName(form->HtmlPreviewPage("Codes de mise en forme")));

  form->EditorViews().Flatpage->setCurrentIndex(3);
  ASSERT_NE(form->PdfView().PdfViewer, nullptr);
  const std::string pdf = form->PdfView().PdfViewer->FilePath().toStdString();
  EXPECT_NE(pdf.find("-apercu.pdf"), std::string::npos) << pdf;
  EXPECT_GE(form->PdfView().PdfViewer->PageCount(), 1);
  EXPECT_EQ(form->EditorViews().bookpage->currentIndex(), 3);
  // The pane counts the pages an independent reader counts.
  if (const QString qpdf = QStandardPaths::findExecutable("qpdf"); !qpdf.isEmpty()) {
    QProcess run;
    run.start(qpdf, {"--show-npages", QString::fromStdString(pdf)});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(form->PdfView().PdfViewer->PageCount(),
              QString::fromLatin1(run.readAllStandardOutput()).trimmed().toInt());
  }
  // For a look at the tab: VARNEL_SCREENSHOTS=<folder>.
  if (const char* shots = std::getenv("VARNEL_SCREENSHOTS")) {
    // The view asks for its pages when it is painted and renders them on a
    // thread of its own: a first picture starts them.
    form->window()->grab();
    // Until the page shows some ink (at most a minute; a loaded machine may be slow).
    auto inked = [this] {
      const QImage shown = form->PdfView().PdfViewer->grab().toImage().convertToFormat(QImage::Format_RGB32);
      // The page's upper part, away from the scroll bar's arrows.
      for (int y = shown.height() / 20; y < shown.height() / 2; y += 2)
        for (int x = shown.width() / 20; x < shown.width() * 3 / 4; x += 2)
          if (qGray(shown.pixel(x, y)) < 100) return true;
      return false;
    };
    for (int wait = 0; wait < 120 && !inked(); ++wait) QTest::qWait(500);
    form->window()->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/pdf_tab.png"));
    WriteFileAtomic(std::string(shots) + "/pdf_tab.pdf", ReadFileBytes(pdf));
  }

  // Kept out of the web and HTML Help outputs, and out of PDF.
  form->EditorViews().Flatpage->setCurrentIndex(0);
  WriteObjectProperty("Codes de mise en forme", "_NOCOMP_", "_HTML_,_HTMLHELP_,_PDF_");
  for (int tab : {2, 3}) {
    form->EditorViews().Flatpage->setCurrentIndex(tab);
    EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 0) << tab;
  }
  // Out of HTML Help and PDF only: the web page is still previewed.
  WriteObjectProperty("Codes de mise en forme", "_NOCOMP_", "_HTMLHELP_,_PDF_");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  EXPECT_EQ(form->EditorViews().Flatpage->currentIndex(), 2);
  EXPECT_EQ(form->HtmlView().ListUrl->currentText().toStdString(),
            ExtractFileName(form->HtmlPreviewPage("Codes de mise en forme")));
}

// The checks after a publication may bring the "Html" tab up while the
// command still runs: the tab shows what is there and starts no second
// publication (which would be refused with a message).
TEST_F(PublishOnWindow, TheHtmlTabDuringAPublicationStartsNoOther) {
  Click("Liens entre rubriques");
  view.Autofill = [this](TDlgHyperType&) {
    form->EditorViews().Flatpage->setCurrentIndex(2);
    form->EditorViews().Flatpage->setCurrentIndex(3);
    return false;
  };
  PublishProject(1, -1, 0);
  for (const TMessage& m : messages) EXPECT_EQ(m.text.find("d\xE9j\xE0 en cours"), std::string::npos) << m.text;
}

// The window's side of a publication: the overlay covers the window only
// while the whole project is published, the topic tree is shown, the browser
// lets go of the page it showed, and everything is put back when the command
// ends, here through a refused dialog.
TEST_F(PublishOnWindow, TheWindowIsPreparedForTheRunAndPutBackAfter) {
  Click("Liens entre rubriques");
  form->EditorViews().Flatpage->setCurrentIndex(2);
  ASSERT_TRUE(form->PreviewBrowser);
  ASSERT_NE(form->PreviewBrowser->CurrentUrl, "about:blank");
  const int position = GetTopicNumber("Liens entre rubriques") + 1;
  ASSERT_GT(position, 1);
  struct TCase {
    int topicIndex;
    bool overlaySetting;
    bool overlayDuringRun;
  };
  const TCase cases[] = {{0, true, true}, {position, true, false}, {0, false, false}, {position, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.topicIndex);
    SCOPED_TRACE(c.overlaySetting);
    SetGrayedSplashEnabled(c.overlaySetting);
    form->GlobalView().classeur->setCurrentIndex(2);
    bool overlay = !c.overlayDuringRun, running = false;
    int globalView = -1;
    std::string browser;
    view.Autofill = [&](TDlgHyperType&) {
      overlay = GrayedSplashEnabled();
      running = form->PublicationUnderWay;
      globalView = form->GlobalView().classeur->currentIndex();
      browser = form->PreviewBrowser->CurrentUrl;
      return false;
    };
    PublishProject(1, -1, c.topicIndex);
    EXPECT_EQ(overlay, c.overlayDuringRun);
    EXPECT_TRUE(running);
    EXPECT_EQ(globalView, 0);
    EXPECT_EQ(browser, "about:blank");
    EXPECT_EQ(GrayedSplashEnabled(), c.overlaySetting);
    EXPECT_FALSE(form->PublicationUnderWay);
    EXPECT_FALSE(PublishCommandRunning());
  }
  SetGrayedSplashEnabled(false);
}

}  // namespace
