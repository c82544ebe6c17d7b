// The previews of the current topic as its published output.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QStackedWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/pdf_preview.h"
#include "platform/scintilla/qscintilla.h"
#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexerhtml.h>
#undef signals
#undef slots
#include "project/object/compile_log.h"
#include "publish/tidy/tidy_html.h"
#include "services/files/paths.h"
#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "publish/pdf/pdf_publication.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"
#include "services/text/string_routines.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/object_properties.h"
#include "services/windows/grayed_splash.h"

#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QSignalBlocker>
#include <QTimer>

#include "platform/browser/web_host.h"
#include "services/messages/message_table.h"

#include "editor/net/universal_browser.h"

namespace {
constexpr int kEditTab = 0;
constexpr int kPreviewTab = 1;
constexpr int kPdfPage = 3;
constexpr int kNavigatorTab = 0;  // "Navigateur" of the global view

// The longest wait for the preview's blank page.
constexpr int kBlankPageWaitMs = 2000;
}  // namespace

void TMainForm::PublicationStarting(int topicIndex) {
  TProjectWindow::PublicationStarting(topicIndex);
  // The browser lets go of the published page it shows before the pages are
  // written again; one that shows nothing is left alone (and the web engine
  // is not started for it).
  if (PreviewBrowser) {
    const std::string shown = PreviewBrowser->GetLocationUrl();
    if (!shown.empty() && shown != "about:blank") PreviewBrowser->Navigate("about:blank");
  }
  // A one-topic preview leaves the window usable: the overlay covers it only
  // while the whole project is published.
  overlayBeforePublication_ = GrayedSplashEnabled();
  SetGrayedSplashEnabled(overlayBeforePublication_ && topicIndex == 0);
  // The topic tree, which the run's progress selects topics in.
  if (globalView_.classeur->currentIndex() != kNavigatorTab) globalView_.classeur->setCurrentIndex(kNavigatorTab);
  if (topicIndex == 0 && editorViews_.Flatpage->currentIndex() == kEditTab)
    editorViews_.bookpage->setCurrentIndex(kEditTab);
}

void TMainForm::PublicationEnded() {
  SetGrayedSplashEnabled(overlayBeforePublication_);
  TProjectWindow::PublicationEnded();
}

void TMainForm::FreePdfViewer() { pdfView_.FreeViewer(); }

void TMainForm::CreatePdfViewer() { pdfView_.CreateViewer(); }

void TMainForm::ShowPdfPreview() {
  CreatePdfViewer();
  if (pdfView_.PdfViewer == nullptr) {
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  const std::string title = Project ? Project->CurrentTopic : std::string();
  if (title.empty()) {
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  if (!IsTopicCompiled(title) ||
      ReadObjectProperty(title, "_NOCOMP_").find("_PDF_") != std::string::npos) {
    VrMessageBox().ShowInfo("La rubrique n'est pas publi\xE9" "e en PDF");
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  const int position = GetTopicNumber(title) + 1;
  if (position < 2) {
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  // While a publication runs, the preview written last is shown as it is.
  if (!PublishCommandRunning()) PublishProject(1, otPdf, position);
  std::string folder = IncludeTrailingPathDelimiter(Project->ProjectFolder);
  const std::string code = Project->GetLanguageCode();
  if (!code.empty()) folder += code.substr(0, 2) + "/";
  const std::string file = PdfPreviewFileName(folder + "PDF/" + Project->GetPublicationName() + ".pdf");
  if (!FileExists(file)) {
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  // The tab may have been left while the topic was published.
  if (pdfView_.PdfViewer == nullptr) return;
  pdfView_.PdfViewer->LoadFile(QString::fromStdString(FsPath(file).string()));
  editorViews_.bookpage->setCurrentIndex(kPdfPage);
}

std::string TMainForm::HtmlPreviewPage(const std::string& title) {
  if (!Project) return {};
  // Names are decided again: the outline or the page settings may have changed.
  if (Project->HtmlPathCache) Project->HtmlPathCache->Clear();
  ClearTopicPageNames();
  std::string page = GetTopicHtmlFileName(title);
  const std::string sub = GetLanguageOutputPrefix();
  if (sub.empty() || page.empty()) return page;
  // The page lies under the language's and the profile's folders.
  const std::string folder = IncludeTrailingPathDelimiter(Project->ProjectFolder);
  const std::string html = AnsiLowerCase(folder + "html/");
  if (AnsiLowerCase(page).compare(0, html.size(), html) == 0) page = folder + sub + "html/" + page.substr(html.size());
  return page;
}

bool TMainForm::ShowHtmlPreview(bool show) {
  if (!Project) return false;
  const std::string title = Project->CurrentTopic;
  const std::string excluded = title.empty() ? std::string() : ReadObjectProperty(title, "_NOCOMP_");
  const bool notHtml = excluded.find("_HTML_") != std::string::npos && excluded.find("_HTMLHELP_") != std::string::npos;
  if (title.empty() || !IsTopicCompiled(title) || notHtml) {
    VrMessageBox().ShowInfo("La rubrique n'est pas publi\xE9" "e en HTML");
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
    return false;
  }
  const int position = GetTopicNumber(title) + 1;
  // The page's name depends on the web settings a publication sets up: it is
  // worked out again after the topic is published.
  std::string file, anchor;
  const auto locate = [&] {
    const std::string reference = HtmlPreviewPage(title);
    const std::size_t hash = reference.find('#');
    file = reference.substr(0, hash);
    anchor = hash == std::string::npos ? std::string() : reference.substr(hash);
  };
  locate();
  if (PreviewBusy || position < 2) return false;
  PreviewBusy = true;
  const auto publish = [&] {
    htmlView_.StatusHtml->setText(QStringLiteral("Publication HTML"));
    PublishProject(1, otWeb, position);
    htmlView_.StatusHtml->clear();
    locate();
  };
  const auto showPage = [&](bool blankFirst) {
    editorViews_.bookpage->setCurrentIndex(editorViews_.Flatpage->currentIndex());
    ShowPageSource(file);
    htmlView_.classHtml->setCurrentIndex(0);
    htmlView_.StartPageList(ExtractFileName(file));
    if (!PreviewBrowser) SetupPreviewBrowser();
    if (!PreviewBrowser) return;
    // The page shown before goes first; a browser that has shown nothing yet
    // has nothing to clear (and its first page starts the web engine).
    const std::string shown = PreviewBrowser->GetLocationUrl();
    if (blankFirst && !shown.empty() && shown != "about:blank") {
      PreviewBrowser->Navigate("about:blank");
      WaitForBlankPage();
    }
    // The browser needs the file's name as it is on disk: page names are
    // worked out in lower case and found by the file layer whatever their case.
    const QString onDisk = QString::fromStdString(FsPath(file).string());
    PreviewBrowser->Navigate(QUrl::fromLocalFile(onDisk).toString(QUrl::FullyEncoded).toStdString() + anchor);
  };
  // While a publication runs (its checks may bring this tab up), the page it
  // wrote is shown as it is: a second publication would be refused.
  const bool running = PublishCommandRunning();
  if (!running) publish();
  bool exists = !file.empty() && FileExists(file);
  if (exists && show) {
    showPage(true);
  } else if (!exists && show && running) {
    editorViews_.Flatpage->setCurrentIndex(kEditTab);
  } else if (!exists && show) {
    if (editorViews_.Flatpage->currentIndex() != kPreviewTab) editorViews_.Flatpage->setCurrentIndex(kPreviewTab);
    HideTopicTitleStrip();
    publish();
    exists = !file.empty() && FileExists(file);
    if (exists) {
      showPage(false);
    } else {
      VrMessageBox().ShowInfo(MsgPreviewPageNotPublished());
      editorViews_.Flatpage->setCurrentIndex(kEditTab);
    }
  }
  PreviewBusy = false;
  return exists;
}

void TMainForm::WaitForBlankPage() {
  // The blank page's document complete ends the wait (WebComplete); a browser
  // that never finishes it holds the window no longer than the bound. Only
  // one wait at a time: a call from inside the wait returns at once.
  if (!PreviewBrowser || blankWait_ != nullptr) return;
  const TWebHost* host = PreviewBrowser->Host();
  if (host == nullptr || !host->ViewCreated()) return;
  QEventLoop loop;
  blankWait_ = &loop;
  QTimer::singleShot(kBlankPageWaitMs, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  blankWait_ = nullptr;
}

// ==================================================================== the page's source and its check

void TMainForm::AddTidyLine(const std::string& text) { htmlView_.AddTidyLine(text); }

void TMainForm::TidyReport(int level, int line, int column, const std::string& message) {
  const std::string text = TidyReportLine(level, line, column, message);
  if (text.empty()) return;
  if (level == 4 && Project && Project->Errors) Project->Errors->AddError(0, Project->CurrentTopic, line, column, message);
  AddTidyLine(text);
}

void TMainForm::ShowPageSource(const std::string& file) {
  if (!FileExists(file)) return;
  htmlView_.ClearTidyLines();
  TTidyCounts counts;
  // Tidy's messages are UTF-8; the memo's lines are made from the core's text.
  const bool checked = TidyHtmlFile(file, std::string(), true, TidyOptionFile(),
                                    [this](int level, int line, int column, const std::string& message) {
                                      TidyReport(level, line, column, QStringToAnsi(QString::fromUtf8(message)));
                                    },
                                    counts);
  // The page as it is now: the check rewrites it cleaned.
  htmlView_.ShowSource(file);
  htmlView_.ShowTidyVerdict(checked, counts.Errors, counts.Warnings + counts.Accessibility);
}
