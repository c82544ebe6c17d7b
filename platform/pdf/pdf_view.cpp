/*
 * Keeps one module object for the whole process, made on first use, whose entry point turns into
 * each new view. When no entry can be had, the call throws the module's own error text.
 */
#include "platform/pdf/pdf_view.h"

#include <stdexcept>
#include <string>

#include "platform/vcl/program_module.h"
#include "services/text/encoding.h"

namespace {

#ifdef VARNEL_PDF_MODULE
const char* const kBuiltModule = VARNEL_PDF_MODULE;
#else
const char* const kBuiltModule = nullptr;
#endif

TProgramModule& Module() {
  static TProgramModule module(
      "libvarnel_pdf.so", kBuiltModule, kMakePdfDocumentViewSymbol, "L'aperçu PDF ne peut pas être chargé"_a);
  return module;
}

}  // namespace

std::unique_ptr<TPdfDocumentView> MakePdfDocumentView(QWidget* parent) {
  const auto make = reinterpret_cast<TMakePdfDocumentView>(Module().Entry());
  if (make == nullptr) throw std::runtime_error(Module().Error());
  return std::unique_ptr<TPdfDocumentView>(make(parent));
}

bool PdfModuleLoaded() { return Module().Loaded(); }
