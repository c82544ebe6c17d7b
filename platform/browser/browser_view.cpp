#include "platform/browser/browser_view.h"

#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <stdexcept>
#include <string>

#include "platform/vcl/program_module.h"
#include "services/text/encoding.h"

// Qt's own setter of the context shared by all windows (exported by Qt Gui,
// declared in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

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

// The engine draws its pages through a context shared with every window's.
// Asking the application for that sharing makes it create the context when it
// starts, loading the OpenGL driver and its configurations at every start
// (about a quarter of a start's time); nothing else in the program draws with OpenGL, so
// the context is made here instead, before the engine is loaded, which finds
// it and shares with it as it would with the application's.
void MakeSharedGlContext() {
  if (QOpenGLContext::globalShareContext() != nullptr) return;
  auto* context = new QOpenGLContext;  // kept for the rest of the run, as the application's would be
  context->setFormat(QSurfaceFormat::defaultFormat());
  // Without OpenGL (the offscreen platform) creation fails: the engine then
  // renders without it, as when the application's own creation failed.
  context->create();
  qt_gl_set_global_share_context(context);
}

}  // namespace

std::unique_ptr<TBrowserView> MakeBrowserView(QWidget* parent, const TBrowserViewEvents& events) {
  if (!Module().Loaded()) MakeSharedGlContext();
  const auto make = reinterpret_cast<TMakeBrowserView>(Module().Entry());
  if (make == nullptr) throw std::runtime_error(Module().Error());
  return std::unique_ptr<TBrowserView>(make(parent, events));
}

bool BrowserModuleLoaded() { return Module().Loaded(); }
