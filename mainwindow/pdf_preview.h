#pragma once
// The pane of the "PDF" tab: the current topic published as PDF, shown page
// by page, or a line saying why there is nothing to show. The pane is never
// blank.
// The document view comes from the PDF module, loaded with the first file
// shown; a pane that only shows notices never loads it.
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QVBoxLayout;
class TPdfDocumentView;

class TPdfPreviewPane : public QWidget {
 public:
  explicit TPdfPreviewPane(QWidget* parent = nullptr);
  ~TPdfPreviewPane() override;
  TPdfPreviewPane(const TPdfPreviewPane&) = delete;
  TPdfPreviewPane& operator=(const TPdfPreviewPane&) = delete;

  // Shows the file; false (with the reason on the pane) when it cannot be read.
  bool LoadFile(const QString& path);
  // Shows a line of text in place of a document.
  void ShowNotice(const QString& text);

  int PageCount() const;
  // The path of the file shown (empty with a notice).
  const QString& FilePath() const { return path_; }
  QString Notice() const;

 private:
  // Makes the document view on first use; false (with the reason on the
  // pane) when the module cannot be loaded.
  bool EnsureView();

  std::unique_ptr<TPdfDocumentView> view_;
  QVBoxLayout* column_;
  QLabel* notice_;
  QString path_;
};
