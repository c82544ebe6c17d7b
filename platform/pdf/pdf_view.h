#pragma once
// The PDF tab's document view, as the rest of the program sees it.
//
// Qt Pdf is a large library with thousands of relocations, which the loader
// would process before main() at every start although only the "PDF" tab
// shows a document with it. So the code that touches it lives in a module of
// its own ("libvarnel_pdf.so", beside the program), loaded the first time a
// view is made; everything else reaches it through the view below.
#include <QString>
#include <memory>

class QWidget;

// One document view, a child widget of the parent it was made with, showing
// every page of a document one under the other, fitted to its width.
class TPdfDocumentView {
 public:
  virtual ~TPdfDocumentView() = default;
  virtual QWidget* Widget() = 0;
  // Opens the file in place of the one shown. Empty when it has at least one
  // page; otherwise the French reason (and nothing is shown).
  virtual QString Load(const QString& path) = 0;
  // Lets the document go.
  virtual void Close() = 0;
  // The pages of the document shown (0 with none).
  virtual int PageCount() const = 0;
};

// The module's one entry point, found by this name.
using TMakePdfDocumentView = TPdfDocumentView* (*)(QWidget* parent);
inline constexpr const char* kMakePdfDocumentViewSymbol = "VarnelMakePdfDocumentView";

// Loads the module when it is not loaded yet and makes a view. Raises
// std::runtime_error with a French message when the module cannot be loaded.
std::unique_ptr<TPdfDocumentView> MakePdfDocumentView(QWidget* parent);
// Whether the module has been loaded in this process.
bool PdfModuleLoaded();
