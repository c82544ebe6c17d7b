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
  if (topicIndex == 0 && Flatpage->currentIndex() == kEditTab) bookpage->setCurrentIndex(kEditTab);
}

void TMainForm::PublicationEnded() {
  SetGrayedSplashEnabled(overlayBeforePublication_);
  TProjectWindow::PublicationEnded();
}

void TMainForm::FreePdfViewer() {
  delete PdfViewer;
  PdfViewer = nullptr;
}

void TMainForm::CreatePdfViewer() {
  FreePdfViewer();
  PdfViewer = new TPdfPreviewPane(pn_pdf);
  auto* column = qobject_cast<QVBoxLayout*>(pn_pdf->layout());
  if (column == nullptr) {
    column = new QVBoxLayout(pn_pdf);
    column->setContentsMargins(0, 0, 0, 0);
  }
  column->addWidget(PdfViewer);
}

void TMainForm::ShowPdfPreview() {
  CreatePdfViewer();
  if (PdfViewer == nullptr) {
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  const std::string title = Project ? Project->CurrentTopic : std::string();
  if (title.empty()) {
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  if (!IsTopicCompiled(title) ||
      ReadObjectProperty(title, "_NOCOMP_").find("_PDF_") != std::string::npos) {
    VrMessageBox().ShowInfo("La rubrique n'est pas publi\xE9" "e en PDF");
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  const int position = GetTopicNumber(title) + 1;
  if (position < 2) {
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  // While a publication runs, the preview written last is shown as it is.
  if (!PublishCommandRunning()) PublishProject(1, otPdf, position);
  std::string folder = IncludeTrailingPathDelimiter(Project->ProjectFolder);
  const std::string code = Project->GetLanguageCode();
  if (!code.empty()) folder += code.substr(0, 2) + "/";
  const std::string file = PdfPreviewFileName(folder + "PDF/" + Project->GetPublicationName() + ".pdf");
  if (!FileExists(file)) {
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  // The tab may have been left while the topic was published.
  if (PdfViewer == nullptr) return;
  PdfViewer->LoadFile(QString::fromStdString(FsPath(file).string()));
  bookpage->setCurrentIndex(kPdfPage);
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
    Flatpage->setCurrentIndex(kEditTab);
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
    StatusHtml->setText(QStringLiteral("Publication HTML"));
    PublishProject(1, otWeb, position);
    StatusHtml->clear();
    locate();
  };
  const auto showPage = [&](bool blankFirst) {
    bookpage->setCurrentIndex(Flatpage->currentIndex());
    ShowPageSource(file);
    classHtml->setCurrentIndex(0);
    {
      // The topic's page starts the list; pages reached from it join it
      // as the browser finishes them.
      const QSignalBlocker quiet(ListUrl);
      ListUrl->clear();
      ListUrl->addItem(AnsiToQString(ExtractFileName(file)));
      ListUrl->setCurrentIndex(0);
    }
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
    Flatpage->setCurrentIndex(kEditTab);
  } else if (!exists && show) {
    if (Flatpage->currentIndex() != kPreviewTab) Flatpage->setCurrentIndex(kPreviewTab);
    HideTopicTitleStrip();
    publish();
    exists = !file.empty() && FileExists(file);
    if (exists) {
      showPage(false);
    } else {
      VrMessageBox().ShowInfo(MsgPreviewPageNotPublished());
      Flatpage->setCurrentIndex(kEditTab);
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

void TMainForm::AddTidyLine(const std::string& text) { tidymemo->appendPlainText(AnsiToQString(text)); }

void TMainForm::TidyReport(int level, int line, int column, const std::string& message) {
  const std::string text = TidyReportLine(level, line, column, message);
  if (text.empty()) return;
  if (level == 4 && Project && Project->Errors) Project->Errors->AddError(0, Project->CurrentTopic, line, column, message);
  AddTidyLine(text);
}

void TMainForm::ShowPageSource(const std::string& file) {
  if (!FileExists(file)) return;
  HtmlSourcePath = file;
  tidymemo->clear();
  TTidyCounts counts;
  // Tidy's messages are UTF-8; the memo's lines are made from the core's text.
  const bool checked = TidyHtmlFile(file, std::string(), true, TidyOptionFile(),
                                    [this](int level, int line, int column, const std::string& message) {
                                      TidyReport(level, line, column, QStringToAnsi(QString::fromUtf8(message)));
                                    },
                                    counts);
  if (sourcehtml->lexer() == nullptr) sourcehtml->setLexer(new QsciLexerHTML(sourcehtml));
  // The page as it is now: the check rewrites it cleaned.
  sourcehtml->setText(QString::fromUtf8(ReadFileBytes(file)));
  sourcehtml->setCursorPosition(0, 0);
  sourcehtml->ensureLineVisible(0);
  Roundedtidy->setVisible(checked);
  if (!checked) return;
  const unsigned warnings = counts.Warnings + counts.Accessibility;
  const QStyle::StandardPixmap picture = counts.Errors > 0 ? QStyle::SP_MessageBoxCritical
                                         : warnings == 0   ? QStyle::SP_DialogApplyButton
                                                           : QStyle::SP_MessageBoxWarning;
  tidy_img->setPixmap(style()->standardIcon(picture).pixmap(16, 16));
  tidy_img->setToolTip(counts.Errors > 0 ? "erreur" : (warnings == 0 ? "ok" : "avertissement"));
  tidy_info->setText(QString("%1 %2 / %3 %4")
                         .arg(counts.Errors)
                         .arg(counts.Errors < 2 ? "erreur" : "erreurs")
                         .arg(warnings)
                         .arg(warnings < 2 ? "avertissement" : "avertissements"));
  if (counts.Errors == 0 && warnings == 0) AddTidyLine("0");
}
