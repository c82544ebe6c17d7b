#include "platform/browser/browser_view.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <mutex>
#include <stdexcept>
#include <string>

#include "services/text/encoding.h"

namespace {

const char* const kModuleName = "libvarnel_browser.so";

struct TModule {
  TMakeBrowserView make = nullptr;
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
#ifdef VARNEL_BROWSER_MODULE
  candidates << QStringLiteral(VARNEL_BROWSER_MODULE);
#endif
  for (const QString& path : candidates) {
    if (!QFileInfo(path).isFile()) continue;
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      reasons += " " + Utf8ToAnsi(dlerror());
      continue;
    }
    module.make = reinterpret_cast<TMakeBrowserView>(dlsym(handle, kMakeBrowserViewSymbol));
    if (module.make != nullptr) return module;
    reasons += " " + Utf8ToAnsi(path.toStdString()) + " : point d'entrée absent"_a;
  }
  module.error = "Le navigateur intégré ne peut pas être chargé ("_a + kModuleName + ")" +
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

std::unique_ptr<TBrowserView> MakeBrowserView(QWidget* parent, const TBrowserViewEvents& events) {
  const TModule& module = Module();
  if (module.make == nullptr) throw std::runtime_error(module.error);
  return std::unique_ptr<TBrowserView>(module.make(parent, events));
}

bool BrowserModuleLoaded() { return Loaded != nullptr && Loaded->make != nullptr; }
