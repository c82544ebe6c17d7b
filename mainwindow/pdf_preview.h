#pragma once
// The pane of the "PDF" tab: the current topic published as PDF, shown page
// by page, or a line saying why there is nothing to show. The pane is never
// blank.
#include <QWidget>

class QLabel;
class QPdfDocument;
class QPdfView;
class QString;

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
  QPdfView* View() const { return view_; }

 private:
  QPdfDocument* document_;
  QPdfView* view_;
  QLabel* notice_;
  QString path_;
};
