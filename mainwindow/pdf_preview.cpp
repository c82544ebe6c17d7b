#include "mainwindow/pdf_preview.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

namespace {

QString ReasonText(QPdfDocument::Error error) {
  switch (error) {
    case QPdfDocument::Error::FileNotFound: return QString::fromUtf8("fichier introuvable");
    case QPdfDocument::Error::InvalidFileFormat: return QString::fromUtf8("ce n'est pas un fichier PDF valide");
    case QPdfDocument::Error::IncorrectPassword: return QString::fromUtf8("le fichier est protégé par un mot de passe");
    case QPdfDocument::Error::UnsupportedSecurityScheme:
      return QString::fromUtf8("le chiffrement du fichier n'est pas pris en charge");
    case QPdfDocument::Error::DataNotYetAvailable: return QString::fromUtf8("le fichier est incomplet");
    default: return QString::fromUtf8("erreur inconnue");
  }
}

}  // namespace

TPdfPreviewPane::TPdfPreviewPane(QWidget* parent) : QWidget(parent) {
  setObjectName("PdfViewer");
  document_ = new QPdfDocument(this);
  view_ = new QPdfView(this);
  view_->setObjectName("PdfView");
  view_->setDocument(document_);
  view_->setPageMode(QPdfView::PageMode::MultiPage);
  view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  notice_ = new QLabel(this);
  notice_->setObjectName("PdfNotice");
  notice_->setAlignment(Qt::AlignCenter);
  notice_->setWordWrap(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(notice_);
  column->addWidget(view_, 1);
  view_->hide();
}

TPdfPreviewPane::~TPdfPreviewPane() = default;

bool TPdfPreviewPane::LoadFile(const QString& path) {
  document_->close();
  path_.clear();
  const QPdfDocument::Error error = document_->load(path);
  if (error != QPdfDocument::Error::None || document_->pageCount() <= 0) {
    ShowNotice(QString::fromUtf8("Le fichier PDF ne peut pas être lu : ") +
               (error == QPdfDocument::Error::None ? QString::fromUtf8("le document n'a aucune page") : ReasonText(error)));
    return false;
  }
  path_ = path;
  notice_->hide();
  view_->show();
  return true;
}

void TPdfPreviewPane::ShowNotice(const QString& text) {
  document_->close();
  path_.clear();
  view_->hide();
  notice_->setText(text);
  notice_->show();
}

int TPdfPreviewPane::PageCount() const { return path_.isEmpty() ? 0 : document_->pageCount(); }

QString TPdfPreviewPane::Notice() const { return notice_->isVisible() || view_->isHidden() ? notice_->text() : QString(); }
