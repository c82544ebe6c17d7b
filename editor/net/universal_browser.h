#pragma once
// TUniversalBrowser: the one facade through which the system shows web pages
// outside the visual editor (the main window's preview and help panes, the
// page pane of the template manager). It hosts the browser in a panel of its
// owner's form, keeps the address last asked for, forwards the end of each
// document, and intercepts the links of the system's own help pages
// ("vadude:" and "vrscript:"), which it never lets the browser follow.
//
// The form offers a choice of two browser engines; this system has one, the
// web view of platform/browser, which plays the part of the default engine.
// The second engine is reported unavailable, and asking for it gives the
// default one, as the facade does wherever the second engine is missing.
// Callers never touch the browser itself.
//
// Texts are Windows-1252, like every text of the core.
#include <functional>
#include <memory>
#include <string>

class QWidget;
class TWebHost;

class TUniversalBrowser {
 public:
  // Finds out once whether the second engine can be made (it cannot here);
  // no browser exists afterwards.
  TUniversalBrowser();
  // Frees the browser.
  ~TUniversalBrowser();
  TUniversalBrowser(const TUniversalBrowser&) = delete;
  TUniversalBrowser& operator=(const TUniversalBrowser&) = delete;

  // Frees any browser, then makes the default engine's browser in the panel
  // (not owned), inset by the panel's frame width (at least 1 pixel) and
  // following the panel's size, with link interception.
  void CreateIEBrowser(QWidget* panel);
  // The second engine's browser; where it cannot be made (always here), the
  // default engine's browser in the same panel.
  void CreateMozillaBrowser(QWidget* panel);
  // Makes the browser again with the other engine in the same panel and
  // reloads CurrentUrl there; the owner's document-complete handler is kept
  // aside meanwhile, so it hears of the reloaded page only.
  void SwitchEngine();
  // The browser loads the address; a non-empty address becomes CurrentUrl,
  // also when there is no browser.
  void Navigate(const std::string& url);
  // The address the browser shows; empty without a browser.
  std::string GetLocationUrl() const;
  // True while the browser loads a document; false without a browser.
  bool IsBusy() const;
  // True when the default engine's browser exists.
  bool UsesIE() const;
  void Refresh();
  void GoBack();
  void GoForward();
  // The print dialog, then the page; nothing without a default-engine browser.
  void Print();
  // Places the browser in its panel again.
  void ResizeToPanel();
  // Frees the browser; CurrentUrl stays.
  void FreeBrowser();

  // The link interceptor, run before every navigation of the browser with its
  // address: an empty address changes nothing and calls nobody. An address
  // that begins with "vadude:" or "vrscript:" (exact letters, from the first
  // character) is cancelled and, with RecordLinks, becomes CurrentUrl. Then
  // OnBeforeNavigate is called, for cancelled and ordinary navigations alike;
  // it is called once the engine's navigation callback has returned, so the
  // owner may navigate, open windows or ask questions from it. True: cancel.
  bool BeforeNavigate(const std::string& url);

  // Owner's handlers.
  std::function<void(TUniversalBrowser* sender)> OnDocumentComplete;
  std::function<void(TUniversalBrowser* sender)> OnBeforeNavigate;

  // The address last given to Navigate, or the last intercepted link while
  // RecordLinks is on. Survives engine switches.
  std::string CurrentUrl;
  // Whether the second engine can be made: found once, at construction.
  bool MozillaAvailable = false;
  bool RecordLinks = false;
  // True while OnBeforeNavigate runs for a navigation that was cancelled
  // (one of the system's links): a handler that acts on CurrentUrl checks it,
  // or an ordinary navigation would act on the last recorded link again.
  bool LinkIntercepted = false;

  // The browser's host, nullptr without a browser (tests look inside).
  TWebHost* Host() const { return host_.get(); }

 private:
  void NotifyBeforeNavigate(bool intercepted);
  void DocumentComplete();

  std::unique_ptr<TWebHost> host_;
  QWidget* panel_ = nullptr;
};
