// The module "libvarnel_pdf.so": the only code of the program that uses Qt Pdf.
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <memory>

#include "platform/pdf/pdf_view.h"

namespace {

// Turns the document's load error into the French reason shown to the user; any value not listed
// gives the generic text.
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

class TQtPdfView final : public TPdfDocumentView {
 public:
  // The document is owned here, not by the view; the view belongs to the parent widget, which may
  // delete it first.
  explicit TQtPdfView(QWidget* parent) {
    view_ = new QPdfView(parent);
    view_->setObjectName("PdfView");
    document_ = std::make_unique<QPdfDocument>();
    view_->setDocument(document_.get());
    view_->setPageMode(QPdfView::PageMode::MultiPage);
    view_->setZoomMode(QPdfView::ZoomMode::FitToWidth);
  }
  // The view goes first: a document closed while its view is being
  // destroyed signals the half-destroyed view.
  ~TQtPdfView() override { delete view_.data(); }
  // A copy would delete the same view twice and share one document.
  TQtPdfView(const TQtPdfView&) = delete;
  TQtPdfView& operator=(const TQtPdfView&) = delete;

  QWidget* Widget() override { return view_; }

  // The document shown is closed before loading another. A load with no error but zero pages is
  // closed again and reported as "le document n'a aucune page", so nothing empty stays shown.
  QString Load(const QString& path) override {
    // Once the parent has destroyed the view, every load fails with the generic reason.
    if (view_ == nullptr) return ReasonText(QPdfDocument::Error::Unknown);
    document_->close();
    const QPdfDocument::Error error = document_->load(path);
    if (error == QPdfDocument::Error::None && document_->pageCount() > 0) return QString();
    document_->close();
    return error == QPdfDocument::Error::None ? QString::fromUtf8("le document n'a aucune page") : ReasonText(error);
  }

  void Close() override {
    if (view_ != nullptr) document_->close();
  }

  int PageCount() const override { return view_ != nullptr ? document_->pageCount() : 0; }

 private:
  QPointer<QPdfView> view_;
  std::unique_ptr<QPdfDocument> document_;
};

}  // namespace

// Exported unmangled so the lookup by kMakePdfDocumentViewSymbol finds it; the caller owns the
// view.
extern "C" __attribute__((visibility("default"))) TPdfDocumentView* VarnelMakePdfDocumentView(QWidget* parent) {
  return new TQtPdfView(parent);
}
