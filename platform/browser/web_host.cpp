#include "platform/browser/web_host.h"

#include <QEvent>
#include <QFrame>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <cstdio>
#include <exception>

#include "platform/browser/browser_view.h"
#include "services/text/encoding.h"

#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
// The web engine's own code frees some of its objects with a size other than
// the one they were allocated with (its allocator allows it); in a sanitizer
// build that check would stop every program that closes a web view. This is
// the only place a check is turned off, and only in sanitizer builds.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

TWebHost::TWebHost(QWidget* panel) : panel_(panel) {
  if (panel_ != nullptr) {
    panel_->installEventFilter(this);
    if (panel_->isVisible()) CreateView();
  }
}

TWebHost::~TWebHost() {
  if (panel_ != nullptr) panel_->removeEventFilter(this);
}

QWidget* TWebHost::ViewWidget() {
  if (!ViewCreated()) CreateView();
  return widget_;
}

QWebEngineView* TWebHost::View() {
  if (!ViewCreated()) CreateView();
  return ViewCreated() ? view_->EngineView() : nullptr;
}

TBrowserView* TWebHost::Browser() {
  if (!ViewCreated()) CreateView();
  return ViewCreated() ? view_.get() : nullptr;
}

void TWebHost::CreateView() {
  if (ViewCreated() || panel_ == nullptr || !error_.empty()) return;
  TBrowserViewEvents events;
  events.AcceptNavigation = [this](const QString& url) { return AcceptNavigation(url); };
  events.LoadStarted = [this] { loading_ = true; };
  events.LoadFinished = [this](bool ok) {
    loading_ = false;
    // A refused navigation ends in a failed load of the page still shown;
    // nothing new was loaded, so the owner hears nothing.
    if (!ok && cancelled_) {
      cancelled_ = false;
      return;
    }
    cancelled_ = false;
    if (OnDocumentComplete) OnDocumentComplete();
  };
  events.LoadEnded = [this](const QString& url, bool ok) {
    if (OnLoadEnded) OnLoadEnded(url, ok);
  };
  try {
    view_ = MakeBrowserView(panel_, events);
  } catch (const std::exception& e) {
    // Reached from event handlers too, where nothing may be thrown: the panel
    // stays empty and the views' users see no view.
    if (error_.empty()) std::fprintf(stderr, "varnel: %s\n", AnsiToUtf8(e.what()).c_str());
    error_ = e.what();
    return;
  }
  widget_ = view_->Widget();
  ResizeToPanel();
  widget_->show();
  if (!pendingUrl_.isEmpty()) {
    const QString url = pendingUrl_;
    pendingUrl_.clear();
    view_->Load(url);
  }
}

bool TWebHost::AcceptNavigation(const QString& url) {
  const bool accept = OnBeforeNavigate ? OnBeforeNavigate(url) : true;
  if (!accept) cancelled_ = true;
  return accept;
}

void TWebHost::Navigate(const QString& url) {
  if (!ViewCreated()) {
    pendingUrl_ = url;
    return;
  }
  view_->Load(url);
}

QString TWebHost::LocationUrl() const {
  if (!ViewCreated()) return pendingUrl_;
  return view_->Url();
}

bool TWebHost::IsBusy() const { return ViewCreated() && loading_; }

void TWebHost::Refresh() {
  if (ViewCreated()) view_->Reload();
}

void TWebHost::GoBack() {
  if (ViewCreated()) view_->Back();
}

void TWebHost::GoForward() {
  if (ViewCreated()) view_->Forward();
}

void TWebHost::RunJavaScript(const QString& script, std::function<void(const QVariant&)> done) {
  if (!ViewCreated()) CreateView();
  if (ViewCreated()) view_->RunJavaScript(script, std::move(done));
}

void TWebHost::SetHtml(const QString& html, const QString& baseUrl) {
  if (!ViewCreated()) CreateView();
  if (ViewCreated()) view_->SetHtml(html, baseUrl);
}

void TWebHost::PublishObject(const QString& name, QObject* object) {
  if (!ViewCreated()) CreateView();
  if (ViewCreated()) view_->PublishObject(name, object);
}

void TWebHost::Print() {
  if (!ViewCreated()) return;
  // The printer must outlive the engine's asynchronous rendering of the page.
  printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintDialog dialog(printer_.get(), widget_);
  if (dialog.exec() != QDialog::Accepted) return;
  view_->Print(printer_.get());
}

void TWebHost::ResizeToPanel() {
  if (!ViewCreated() || panel_ == nullptr) return;
  int border = 0;
  if (auto* frame = qobject_cast<QFrame*>(panel_)) border = frame->frameWidth();
  if (border < 1) border = 1;
  widget_->setGeometry(panel_->rect().adjusted(border, border, -border, -border));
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
