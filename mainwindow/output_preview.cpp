// The previews of the current topic as its published output.
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <QTabWidget>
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
#include "services/text/qtext.h"
#include "services/toolbox/object_properties.h"

namespace {
constexpr int kEditTab = 0;
constexpr int kPdfPage = 3;
}  // namespace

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
  if (ReadObjectProperty(title, "_NOCOMP_").find("_PDF_") != std::string::npos) {
    VrMessageBox().ShowInfo("La rubrique n'est pas publi\xE9" "e en PDF");
    Flatpage->setCurrentIndex(kEditTab);
    return;
  }
  // The PDF publication of a single topic is not there yet: the pane says so
  // rather than staying blank.
  PdfViewer->ShowNotice(QString::fromUtf8("L'aperçu PDF de la rubrique sera disponible avec la publication PDF."));
  bookpage->setCurrentIndex(kPdfPage);
}

// ==================================================================== the global view

void TMainForm::sepaVueClick() {
  const int shown = pn_Vue_Globale->width();
  int kept = TagOf(sepaVue);
  // A view hidden with no width kept (settings written by hand, or an older
  // run) would never come back: it comes back at half the window.
  if (shown == 0 && kept <= 0) kept = std::max(1, width() / 2);
  SetTag(sepaVue, shown);
  pn_Vue_Globale->setFixedWidth(kept);
  sepaVue->setText(kept == 0 ? QString::fromUtf8("\u203A") : QString::fromUtf8("\u2039"));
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
