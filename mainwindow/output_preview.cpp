// The previews of the current topic as its published output.
#include <QFrame>
#include <QToolButton>
#include <algorithm>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QStackedWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "mainwindow/pdf_preview.h"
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
