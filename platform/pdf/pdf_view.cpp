#include "platform/pdf/pdf_view.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <mutex>
#include <stdexcept>
#include <string>

#include "services/text/encoding.h"

namespace {

const char* const kModuleName = "libvarnel_pdf.so";

struct TModule {
  TMakePdfDocumentView make = nullptr;
  std::string error;
};

// Beside the program first (an installed program carries its module), then
// where the build put it (tests and benchmarks run from other folders).
TModule Load() {
  TModule module;
  std::string reasons;
  QStringList candidates;
  if (QCoreApplication::instance() != nullptr)
    candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kModuleName);
#ifdef VARNEL_PDF_MODULE
  candidates << QStringLiteral(VARNEL_PDF_MODULE);
#endif
  for (const QString& path : candidates) {
    if (!QFileInfo(path).isFile()) continue;
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      reasons += " " + Utf8ToAnsi(dlerror());
      continue;
    }
    module.make = reinterpret_cast<TMakePdfDocumentView>(dlsym(handle, kMakePdfDocumentViewSymbol));
    if (module.make != nullptr) return module;
    reasons += " " + Utf8ToAnsi(path.toStdString()) + " : point d'entrée absent"_a;
  }
  module.error = "L'aperçu PDF ne peut pas être chargé ("_a + kModuleName + ")" +
                 (reasons.empty() ? std::string(" : module introuvable") : " :" + reasons);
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
