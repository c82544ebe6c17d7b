/*
 * Builds the PDF tab around the host frame pn_pdf. CreateViewer replaces any existing preview pane
 * with a new one, placed in the host's vertical layout.
 */
#include "mainwindow/panels/pdf_view_panel.h"

#include "mainwindow/panels/panel_builders.h"
#include "mainwindow/pdf_preview.h"

using namespace panel_build;

void TPdfViewPanel::Build(QTabWidget* views) {
  QWidget* pdf = AddPage(views, "Pdf", "PDF");
  pn_pdf = Panel(pdf, "pn_pdf");
  Column(pdf)->addWidget(pn_pdf);
}

void TPdfViewPanel::FreeViewer() {
  delete PdfViewer;
  PdfViewer = nullptr;
}

void TPdfViewPanel::CreateViewer() {
  // Deleting first keeps at most one viewer in the host, and FreeViewer leaves PdfViewer null, so
  // a repeated call deletes nothing twice.
  FreeViewer();
  PdfViewer = new TPdfPreviewPane(pn_pdf);
  auto* column = qobject_cast<QVBoxLayout*>(pn_pdf->layout());
  // When the host has no vertical layout yet, one is made for it, and later viewers reuse it.
  if (column == nullptr) column = Column(pn_pdf);
  column->addWidget(PdfViewer);
}
