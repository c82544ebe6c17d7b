#include "platform/pdf/pdf_view.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/vcl/program_module.h"
#include "services/text/encoding.h"

namespace {

const char* const kModuleName = "libvarnel_pdf.so";

struct TModule {
  TMakePdfDocumentView make = nullptr;
  std::string error;
};

TModule Load() {
#ifdef VARNEL_PDF_MODULE
  const char* const built = VARNEL_PDF_MODULE;
#else
  const char* const built = nullptr;
#endif
  TModule module;
  module.make = reinterpret_cast<TMakePdfDocumentView>(
      LoadProgramModule(kModuleName, built, kMakePdfDocumentViewSymbol, "L'aperçu PDF ne peut pas être chargé"_a, module.error));
  return module;
}

const TModule* Loaded = nullptr;

const TModule& Module() {
  static std::once_flag once;
  static TModule module;
  std::call_once(once, [] {
    module = Load();
    Loaded = &module;
  });
  return module;
}

}  // namespace

std::unique_ptr<TPdfDocumentView> MakePdfDocumentView(QWidget* parent) {
  const TModule& module = Module();
  if (module.make == nullptr) throw std::runtime_error(module.error);
  return std::unique_ptr<TPdfDocumentView>(module.make(parent));
}

bool PdfModuleLoaded() { return Loaded != nullptr && Loaded->make != nullptr; }
