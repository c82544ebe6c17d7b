// The browser module: the only code of the program that calls Qt WebEngine.
// It is built as a shared module of its own and loaded on first use (see
// browser_view.h); it links nothing of the program, only Qt.
#include <QPointer>
#include <QPrinter>
#include <QUrl>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "platform/browser/browser_view.h"

namespace {

// The same names are registered with the engine as the module loads and given the refusing handler
// on each view's profile, so a scheme added here gets both.
const char* const kSystemSchemes[] = {"vadude", "vrscript"};

// The engine accepts schemes registered before it starts (its first page or
// profile), and nothing of the engine exists before this module is loaded:
// they are registered as it loads.
const bool kSchemesRegistered = [] {
  for (const char* name : kSystemSchemes) {
    QWebEngineUrlScheme scheme(name);
    // With path syntax an address of these schemes has no host or port part; all of it after the
    // colon is the path.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
  // The value itself is unused: it exists so the lambda runs while the module's statics are
  // initialised, before any view, page or profile is made.
  return true;
}();

// Requests that reach the engine for the system's schemes (a sub-resource, a
// frame) are refused: only the owner acts on these links.
class TRefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  // Each request for these schemes that reaches the handler fails as denied, whichever frame asked
  // for it.
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// One handler serves every view, made on the first call with the profile as its parent. A scheme
// that already has a handler is skipped, so calling this for every new view installs nothing
// twice.
void InstallSchemeHandlers(QWebEngineProfile* profile) {
  static TRefusingSchemeHandler* handler = nullptr;
  if (handler == nullptr) handler = new TRefusingSchemeHandler(profile);
  for (const char* scheme : kSystemSchemes) {
    if (profile->urlSchemeHandler(scheme) == nullptr) profile->installUrlSchemeHandler(scheme, handler);
  }
}

// The page asks its owner before each main-frame navigation.
class TAskingPage : public QWebEnginePage {
 public:
  TAskingPage(std::function<bool(const QString&)> accept, QObject* parent)
      : QWebEnginePage(parent), accept_(std::move(accept)) {}

 protected:
  // Sub-frame navigations, and every navigation when the owner gave no callback, go ahead; only
  // main-frame ones reach the owner, with the address as text, and false drops them.
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isMainFrame || !accept_) return true;
    return accept_(url.toString());
  }

 private:
  std::function<bool(const QString&)> accept_;
};

// The engine view belongs to the parent widget, which may destroy it first; each method checks the
// guarded pointer and then does nothing, Url() giving an empty string.
class TEngineView : public TBrowserView {
 public:
  TEngineView(QWidget* parent, const TBrowserViewEvents& events) : view_(new QWebEngineView(parent)) {
    (void)kSchemesRegistered;
    // The handler must be on the profile before the page is made, so the page's first request
    // already meets it.
    InstallSchemeHandlers(QWebEngineProfile::defaultProfile());
    // The page is parented to the view, so it goes with the view.
    auto* page = new TAskingPage(events.AcceptNavigation, view_);
    view_->setPage(page);
    // With the view as context, the owner's callbacks stop being called once the view is
    // destroyed.
    if (events.LoadStarted) QObject::connect(page, &QWebEnginePage::loadStarted, view_, events.LoadStarted);
    if (events.LoadFinished) QObject::connect(page, &QWebEnginePage::loadFinished, view_, events.LoadFinished);
    if (events.LoadEnded)
      QObject::connect(page, &QWebEnginePage::loadingChanged, view_,
                       [ended = events.LoadEnded](const QWebEngineLoadingInfo& info) {
                         // The loading signal also fires as a load begins; skipping that status
                         // makes LoadEnded run once per load, with ok true only for a success,
                         // false when it failed or was stopped.
                         if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
                         ended(info.url().toString(), info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
                       });
  }
  // The view may already be gone with its parent.
  ~TEngineView() override { delete view_.data(); }

  QWidget* Widget() override { return view_; }
  QWebEngineView* EngineView() override { return view_; }
  void Load(const QString& url) override {
    if (view_ != nullptr) view_->load(QUrl(url));
  }
  void SetHtml(const QString& html, const QString& baseUrl) override {
    if (view_ != nullptr) view_->setHtml(html, QUrl(baseUrl));
  }
  QString Url() const override { return view_ != nullptr ? view_->url().toString() : QString(); }
  void Reload() override {
    if (view_ != nullptr) view_->reload();
  }
  void Back() override {
    if (view_ != nullptr) view_->back();
  }
  void Forward() override {
    if (view_ != nullptr) view_->forward();
  }
  void Print(QPrinter* printer) override {
    if (view_ != nullptr) view_->print(printer);
  }
  void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
    if (view_ == nullptr) return;
    // An empty callback takes the engine's overload without one, so no result is sent back.
    if (done) {
      view_->page()->runJavaScript(script, std::move(done));
    } else {
      view_->page()->runJavaScript(script);
    }
  }
  void PublishObject(const QString& name, QObject* object) override {
    if (view_ == nullptr) return;
    QWebEnginePage* page = view_->page();
    // The channel is made once and parented to the page, so later calls reuse it and it goes with
    // the page.
    if (page->webChannel() == nullptr) page->setWebChannel(new QWebChannel(page));
    page->webChannel()->registerObject(name, object);
  }
  void DisablePageScripts() override {
    if (view_ == nullptr) return;
    QWebEngineSettings* settings = view_->page()->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  }
  void AddProgramScript(const QString& name, const QString& source) override {
    if (view_ == nullptr) return;
    QWebEngineScript script;
    script.setName(name);
    // The program's world keeps its own globals, apart from the page's scripts, yet reads the same
    // document.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(source);
    // Scripts stay in the page's collection, so the script runs again for each later main-frame
    // document.
    view_->page()->scripts().insert(script);
  }
  void PublishProgramObject(const QString& name, QObject* object) override {
    if (view_ == nullptr) return;
    QWebEnginePage* page = view_->page();
    // This channel is apart from the page's main-world one made by PublishObject; both may exist
    // on the same page.
    if (programChannel_ == nullptr) {
      programChannel_ = new QWebChannel(page);
      page->setWebChannel(programChannel_, QWebEngineScript::ApplicationWorld);
    }
    programChannel_->registerObject(name, object);
  }
  void RunProgramJavaScript(const QString& script, std::function<void(const QVariant&)> done) override {
    if (view_ == nullptr) return;
    if (done) {
      view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, std::move(done));
    } else {
      view_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
    }
  }

 private:
  QPointer<QWebEngineView> view_;
  // Guarded so it reads null once the page that parents it is gone; a later call then makes a new
  // channel.
  QPointer<QWebChannel> programChannel_;
};

}  // namespace

// Exported unmangled so the lookup by kMakeBrowserViewSymbol finds it; the caller owns the view
// returned.
extern "C" __attribute__((visibility("default"))) TBrowserView* VarnelMakeBrowserView(QWidget* parent,
                                                                                      const TBrowserViewEvents& events) {
  return new TEngineView(parent, events);
}
