#include "platform/browser/browser_view.h"

#include <stdexcept>
#include <string>

#include "platform/vcl/program_module.h"
#include "services/text/encoding.h"

namespace {

#ifdef VARNEL_BROWSER_MODULE
const char* const kBuiltModule = VARNEL_BROWSER_MODULE;
#else
const char* const kBuiltModule = nullptr;
#endif

TProgramModule& Module() {
  static TProgramModule module(
      "libvarnel_browser.so", kBuiltModule, kMakeBrowserViewSymbol, "Le navigateur intégré ne peut pas être chargé"_a);
  return module;
}

}  // namespace

std::unique_ptr<TBrowserView> MakeBrowserView(QWidget* parent, const TBrowserViewEvents& events) {
  const auto make = reinterpret_cast<TMakeBrowserView>(Module().Entry());
  if (make == nullptr) throw std::runtime_error(Module().Error());
  return std::unique_ptr<TBrowserView>(make(parent, events));
}

bool BrowserModuleLoaded() { return Module().Loaded(); }
