#pragma once
// The "PDF" tab of the topic views: the host `pn_pdf` and the viewer made in
// it when the tab is chosen, freed when the tab is left.
class QFrame;
class QTabWidget;
class TPdfPreviewPane;

class TPdfViewPanel {
 public:
  // Makes the tab "PDF" at the end of the views' tabs.
  void Build(QTabWidget* views);
  // A new viewer in place of the one shown.
  void CreateViewer();
  void FreeViewer();

  QFrame* pn_pdf = nullptr;
  // The viewer of the tab, made when the tab is chosen.
  TPdfPreviewPane* PdfViewer = nullptr;
};
