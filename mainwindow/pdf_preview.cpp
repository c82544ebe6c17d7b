/*
 * Shows either a centred, word-wrapped notice or a PDF document view in one column, never both at
 * once. LoadFile makes the view on first use through EnsureView, and every failure goes through
 * ShowNotice, which clears path_ and closes and hides any view. path_ is non-empty only while a
 * document is shown, and PageCount and FilePath rely on that.
 */
#include "mainwindow/pdf_preview.h"

#include <QLabel>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/pdf/pdf_view.h"
#include "services/text/qtext.h"

namespace {

QString CannotRead() { return QString::fromUtf8("Le fichier PDF ne peut pas être lu : "); }

}  // namespace

TPdfPreviewPane::TPdfPreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("PdfViewer");
  notice_ = new QLabel(this);
  notice_->setObjectName("PdfNotice");
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  column_ = new QVBoxLayout(this);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->addWidget(notice_);
}

TPdfPreviewPane::~TPdfPreviewPane() = default;

// view_ stays null when making it throws, so the next LoadFile tries again.
bool TPdfPreviewPane::EnsureView() {
  if (view_) return true;
  try {
    view_ = MakePdfDocumentView(this);
  } catch (const std::runtime_error& e) {
    ShowNotice(CannotRead() + AnsiToQString(e.what()));
    return false;
  }
  // The view takes the spare height but stays hidden until a load succeeds.
  column_->addWidget(view_->Widget(), 1);
  view_->Widget()->hide();
  return true;
}

bool TPdfPreviewPane::LoadFile(const QString& path) {
  // Cleared first, so a failing load leaves no file reported.
  path_.clear();
  if (!EnsureView()) return false;
  const QString reason = view_->Load(path);
  if (!reason.isEmpty()) {
    ShowNotice(CannotRead() + reason);
    return false;
  }
  path_ = path;
  notice_->hide();
  view_->Widget()->show();
  return true;
}

void TPdfPreviewPane::ShowNotice(const QString& text) {
  path_.clear();
  if (view_) {
    view_->Close();
    view_->Widget()->hide();
  }
  notice_->setText(text);
  notice_->show();
}

int TPdfPreviewPane::PageCount() const { return path_.isEmpty() || !view_ ? 0 : view_->PageCount(); }

QString TPdfPreviewPane::Notice() const {
  // The view may exist but be hidden, so the notice text is returned whenever the document is not
  // on show, including before the pane itself is shown.
  return notice_->isVisible() || !view_ || view_->Widget()->isHidden() ? notice_->text() : QString();
}
