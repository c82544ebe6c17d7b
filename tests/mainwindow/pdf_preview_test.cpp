#include "mainwindow/pdf_preview.h"

#include <gtest/gtest.h>

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "services/files/paths.h"

namespace {

// A PDF of `pages` pages, written by Qt's own writer.
QString WritePdf(const QTemporaryDir& dir, int pages) {
  const QString path = dir.filePath(QString("fixture%1.pdf").arg(pages));
  QPdfWriter writer(path);
  writer.setPageSize(QPageSize(QPageSize::A5));
  QPainter painter(&writer);
  for (int i = 0; i < pages; ++i) {
    if (i > 0) writer.newPage();
    painter.drawText(100, 100, QString("Page %1").arg(i + 1));
  }
  painter.end();
  return path;
}

TEST(PdfPreviewPane, ShowsEveryPageOfAFileOrSaysWhyNot) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  TPdfPreviewPane pane;
  const QString pdf = WritePdf(dir, 3);
  ASSERT_TRUE(pane.LoadFile(pdf));
  EXPECT_EQ(pane.PageCount(), 3);
  EXPECT_EQ(pane.FilePath(), pdf);
  EXPECT_TRUE(pane.Notice().isEmpty());
  const QString qpdf = QStandardPaths::findExecutable("qpdf");
  if (!qpdf.isEmpty()) {
    QProcess run;
    run.start(qpdf, {"--show-npages", pdf});
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(pane.PageCount(), QString::fromLatin1(run.readAllStandardOutput()).trimmed().toInt());
  }

  struct TCase {
    std::string bytes;  // empty: no file at all
    const char* name;
  };
  const TCase cases[] = {{"not a pdf at all", "text.pdf"}, {"%PDF-1.4\n%%EOF\n", "cut.pdf"}, {"", "absent.pdf"}};
  for (const TCase& c : cases) {
    const QString path = dir.filePath(c.name);
    if (!c.bytes.empty()) WriteFileAtomic(path.toStdString(), c.bytes);
    EXPECT_FALSE(pane.LoadFile(path)) << c.name;
    EXPECT_EQ(pane.PageCount(), 0) << c.name;
    EXPECT_TRUE(pane.Notice().startsWith(QString::fromUtf8("Le fichier PDF ne peut pas être lu : "))) << c.name;
    EXPECT_GT(pane.Notice().size(), 40) << c.name;  // a reason follows
  }
  pane.ShowNotice("n");
  EXPECT_EQ(pane.Notice(), "n");
}

// The document view lives in a module of its own: a pane let go while it
// shows a document (as the main window does on leaving the tab) takes the
// view and its document down in the right order.
TEST(PdfPreviewPane, GoesWhileShowingADocument) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString pdf = WritePdf(dir, 2);
  for (const bool shownOnScreen : {false, true}) {
    auto pane = std::make_unique<TPdfPreviewPane>();
    if (shownOnScreen) pane->show();
    ASSERT_TRUE(pane->LoadFile(pdf));
    EXPECT_EQ(pane->PageCount(), 2);
    pane.reset();
  }
}

}  // namespace
