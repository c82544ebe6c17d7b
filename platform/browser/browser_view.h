#pragma once
// The web engine's side of the browser, as the rest of the program sees it.
//
// Qt WebEngine brings about seventy shared libraries and tens of thousands of
// symbol bindings, which the loader would resolve before main() at every
// start even when no page is ever shown. So the code that touches the engine
// lives in a module of its own ("libvarnel_browser.so", beside the program),
// loaded the first time a view is needed; everything else reaches it through
// the view below and never calls the engine itself.
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QObject;
class QPrinter;
class QWebEngineView;
class QWidget;

// What a view tells its owner.
struct TBrowserViewEvents {
  // Asked with the address text before each main-frame navigation; false
  // cancels it. Unset: every navigation goes ahead.
  std::function<bool(const QString& url)> AcceptNavigation;
  std::function<void()> LoadStarted;
  std::function<void(bool ok)> LoadFinished;
  // A main-frame load ended (succeeded, failed or stopped), with the address
  // it was asked for, query included.
  std::function<void(const QString& url, bool ok)> LoadEnded;
};

// One web view, a child widget of the parent it was made with. Navigations
// to the system's own link schemes ("vadude:", "vrscript:") reach
// AcceptNavigation as ordinary ones; sub-resources of those schemes are
// refused.
class TBrowserView {
 public:
  virtual ~TBrowserView() = default;
  virtual QWidget* Widget() = 0;
  // The same widget as the engine's own view class, for code that links the
  // engine itself (tests).
  virtual QWebEngineView* EngineView() = 0;
  virtual void Load(const QString& url) = 0;
  // Shows an HTML document given as text; relative addresses in it are read
  // against `baseUrl`.
  virtual void SetHtml(const QString& html, const QString& baseUrl) = 0;
  virtual QString Url() const = 0;
  virtual void Reload() = 0;
  virtual void Back() = 0;
  virtual void Forward() = 0;
  // Prints the page on `printer`, which must outlive the engine's
  // asynchronous rendering.
  virtual void Print(QPrinter* printer) = 0;
  // Runs a script in the page; `done` (when set) receives its result later,
  // on the GUI thread.
  virtual void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
  // Makes `object` (its properties, signals and public slots) reachable from
  // the page's scripts under `name`, through the page's web channel (made on
  // first use; the page loads "qrc:///qtwebchannel/qwebchannel.js" to reach
  // it). The object is not owned and must outlive the view.
  virtual void PublishObject(const QString& name, QObject* object) = 0;

  // For a page the program edits itself: its scripts run in a world of their
  // own, apart from the page's scripts, which may be turned off.
  // Scripts and event attributes of the page stop running; it may still read
  // local files, never remote addresses, and runs no plugin.
  virtual void DisablePageScripts() = 0;
  // `source` runs in the program's world of each main-frame document once
  // the document is parsed.
  virtual void AddProgramScript(const QString& name, const QString& source) = 0;
  // As PublishObject, for the program's world.
  virtual void PublishProgramObject(const QString& name, QObject* object) = 0;
  // As RunJavaScript, in the program's world.
  virtual void RunProgramJavaScript(const QString& script, std::function<void(const QVariant&)> done) = 0;
};

// The module's one entry point, found by this name.
using TMakeBrowserView = TBrowserView* (*)(QWidget* parent, const TBrowserViewEvents& events);
inline constexpr const char* kMakeBrowserViewSymbol = "VarnelMakeBrowserView";

// Loads the module when it is not loaded yet (which registers the system's
// link schemes with the engine) and makes a view. Raises std::runtime_error
// with a French message when the module cannot be loaded.
std::unique_ptr<TBrowserView> MakeBrowserView(QWidget* parent, const TBrowserViewEvents& events);
// Whether the module has been loaded in this process.
bool BrowserModuleLoaded();
