#include "editor/net/universal_browser.h"

#include <QTimer>
#include <QWidget>

#include "platform/browser/web_host.h"
#include "services/text/qtext.h"

namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// The second engine of the form's engine choice does not exist on this
// system; making it always fails.
bool CanCreateSecondEngine() { return false; }

}  // namespace

TUniversalBrowser::TUniversalBrowser() { MozillaAvailable = CanCreateSecondEngine(); }

TUniversalBrowser::~TUniversalBrowser() { FreeBrowser(); }

void TUniversalBrowser::FreeBrowser() { host_.reset(); }

void TUniversalBrowser::CreateIEBrowser(QWidget* panel) {
  FreeBrowser();
  panel_ = panel;
  host_ = std::make_unique<TWebHost>(panel);
  host_->OnDocumentComplete = [this] { DocumentComplete(); };
  host_->OnBeforeNavigate = [this](const QString& url) { return !BeforeNavigate(QStringToAnsi(url)); };
}

void TUniversalBrowser::CreateMozillaBrowser(QWidget* panel) {
  FreeBrowser();
  if (!CanCreateSecondEngine()) CreateIEBrowser(panel);
}

void TUniversalBrowser::SwitchEngine() {
  auto kept = std::move(OnDocumentComplete);
  OnDocumentComplete = nullptr;
  // From the default engine to the second one; from anything else to the
  // default one. Both roads end with the default engine here.
  if (UsesIE()) {
    CreateMozillaBrowser(panel_);
  } else {
    CreateIEBrowser(panel_);
  }
  Navigate(CurrentUrl);
  OnDocumentComplete = std::move(kept);
}

void TUniversalBrowser::Navigate(const std::string& url) {
  if (host_) host_->Navigate(AnsiToQString(url));
  if (!url.empty()) CurrentUrl = url;
}

std::string TUniversalBrowser::GetLocationUrl() const {
  return host_ ? QStringToAnsi(host_->LocationUrl()) : std::string();
}

bool TUniversalBrowser::IsBusy() const { return host_ && host_->IsBusy(); }

bool TUniversalBrowser::UsesIE() const { return host_ != nullptr; }

void TUniversalBrowser::Refresh() {
  if (host_) host_->Refresh();
}

void TUniversalBrowser::GoBack() {
  if (host_) host_->GoBack();
}

void TUniversalBrowser::GoForward() {
  if (host_) host_->GoForward();
}

void TUniversalBrowser::Print() {
  if (host_) host_->Print();
}

void TUniversalBrowser::ResizeToPanel() {
  if (host_) host_->ResizeToPanel();
}

bool TUniversalBrowser::BeforeNavigate(const std::string& url) {
  if (url.empty()) return false;
  const bool cancel = StartsWith(url, "vadude:") || StartsWith(url, "vrscript:");
  if (cancel && RecordLinks) CurrentUrl = url;
  if (OnBeforeNavigate) {
    if (host_) {
      // Queued on the host: a browser freed meanwhile takes the call with it.
      QTimer::singleShot(0, host_.get(), [this, cancel] { NotifyBeforeNavigate(cancel); });
    } else {
      NotifyBeforeNavigate(cancel);
    }
  }
  return cancel;
}

void TUniversalBrowser::NotifyBeforeNavigate(bool intercepted) {
  if (!OnBeforeNavigate) return;
  LinkIntercepted = intercepted;
  OnBeforeNavigate(this);
  LinkIntercepted = false;
}

void TUniversalBrowser::DocumentComplete() {
  if (OnDocumentComplete) OnDocumentComplete(this);
}
