#include "platform/browser/browser_view.h"

#include <mutex>
#include <stdexcept>
#include <string>

#include "platform/vcl/program_module.h"
#include "services/text/encoding.h"

namespace {

const char* const kModuleName = "libvarnel_browser.so";

struct TModule {
  TMakeBrowserView make = nullptr;
  std::string error;
};

TModule Load() {
#ifdef VARNEL_BROWSER_MODULE
  const char* const built = VARNEL_BROWSER_MODULE;
#else
  const char* const built = nullptr;
#endif
  TModule module;
  module.make = reinterpret_cast<TMakeBrowserView>(
      LoadProgramModule(kModuleName, built, kMakeBrowserViewSymbol, "Le navigateur intégré ne peut pas être chargé"_a, module.error));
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
