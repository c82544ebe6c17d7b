#include "platform/browser/web_host.h"

#include <QEvent>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

namespace {

const char* const kSystemSchemes[] = {"vadude", "vrscript"};

// Requests that reach the engine for the system's schemes (a sub-resource, a
// frame) are refused: only the owner acts on these links.
class TRefusingSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob* job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

void InstallSchemeHandlers(QWebEngineProfile* profile) {
  static TRefusingSchemeHandler* handler = nullptr;
  if (handler == nullptr) handler = new TRefusingSchemeHandler(profile);
  for (const char* scheme : kSystemSchemes) {
    if (profile->urlSchemeHandler(scheme) == nullptr) profile->installUrlSchemeHandler(scheme, handler);
  }
}

// Before main(): the engine only accepts schemes registered before the
// application object exists, and tests make theirs before any test runs.
const bool kSchemesRegistered = (RegisterBrowserSchemes(), true);

}  // namespace

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
// The web engine's own code frees some of its objects with a size other than
// the one they were allocated with (its allocator allows it); in a sanitizer
// build that check would stop every program that closes a web view. This is
// the only place a check is turned off, and only in sanitizer builds.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

void RegisterBrowserSchemes() {
  static bool done = false;
  if (done) return;
  done = true;
  for (const char* name : kSystemSchemes) {
    QWebEngineUrlScheme scheme(name);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
  }
}

// The page asks its host before each navigation.
class TWebHostPage : public QWebEnginePage {
 public:
  TWebHostPage(TWebHost* host, QObject* parent) : QWebEnginePage(parent), host_(host) {}

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
    if (!isMainFrame) return true;
    return host_->AcceptNavigation(url.toString());
  }

 private:
  TWebHost* host_;
};

TWebHost::TWebHost(QWidget* panel) : panel_(panel) {
  (void)kSchemesRegistered;
  if (panel_ != nullptr) {
    panel_->installEventFilter(this);
    if (panel_->isVisible()) CreateView();
  }
}

TWebHost::~TWebHost() {
  if (panel_ != nullptr) panel_->removeEventFilter(this);
  delete view_.data();
}

QWebEngineView* TWebHost::View() {
  if (view_ == nullptr) CreateView();
  return view_;
}

void TWebHost::CreateView() {
  if (view_ != nullptr || panel_ == nullptr) return;
  view_ = new QWebEngineView(panel_);
  InstallSchemeHandlers(QWebEngineProfile::defaultProfile());
  auto* page = new TWebHostPage(this, view_);
  view_->setPage(page);
  connect(page, &QWebEnginePage::loadStarted, this, [this] { loading_ = true; });
  connect(page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    loading_ = false;
    // A refused navigation ends in a failed load of the page still shown;
    // nothing new was loaded, so the owner hears nothing.
    if (!ok && cancelled_) {
      cancelled_ = false;
      return;
    }
    cancelled_ = false;
    if (OnDocumentComplete) OnDocumentComplete();
  });
  ResizeToPanel();
  view_->show();
  if (!pendingUrl_.isEmpty()) {
    const QString url = pendingUrl_;
    pendingUrl_.clear();
    view_->load(QUrl(url));
  }
}

bool TWebHost::AcceptNavigation(const QString& url) {
  const bool accept = OnBeforeNavigate ? OnBeforeNavigate(url) : true;
  if (!accept) cancelled_ = true;
  return accept;
}

void TWebHost::Navigate(const QString& url) {
  if (view_ == nullptr) {
    pendingUrl_ = url;
    return;
  }
  view_->load(QUrl(url));
}

QString TWebHost::LocationUrl() const {
  if (view_ == nullptr) return pendingUrl_;
  return view_->url().toString();
}

bool TWebHost::IsBusy() const { return view_ != nullptr && loading_; }

void TWebHost::Refresh() {
  if (view_ != nullptr) view_->reload();
}

void TWebHost::GoBack() {
  if (view_ != nullptr) view_->back();
}

void TWebHost::GoForward() {
  if (view_ != nullptr) view_->forward();
}

void TWebHost::Print() {
  if (view_ == nullptr) return;
  // The printer must outlive the engine's asynchronous rendering of the page.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), view_);
  if (dialog.exec() != QDialog::Accepted) return;
  view_->print(printer_.get());
}

void TWebHost::ResizeToPanel() {
  if (view_ == nullptr || panel_ == nullptr) return;
  int border = 0;
  if (auto* frame = qobject_cast<QFrame*>(panel_)) border = frame->frameWidth();
  if (border < 1) border = 1;
  view_->setGeometry(panel_->rect().adjusted(border, border, -border, -border));
}

bool TWebHost::eventFilter(QObject* watched, QEvent* event) {
  if (watched == panel_) {
    if (event->type() == QEvent::Resize) {
      ResizeToPanel();
    } else if (event->type() == QEvent::Show) {
      CreateView();
    }
  }
  return QObject::eventFilter(watched, event);
}
