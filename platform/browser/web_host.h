#pragma once
// The one web view of the system, over Qt WebEngine, placed inside a panel of
// its owner's form. It stands in for the embedded browser control: it loads
// addresses, keeps its history, prints, reports when a document is complete
// and asks its owner before every navigation of the main frame, which may
// refuse it.
//
// Starting the web engine costs a helper process and a good part of a second,
// so the view itself is made only when it is first needed: when its panel is
// first shown or when a caller asks for the view. Until then an address to
// load is kept and loaded as soon as the view exists.
//
// The web engine itself is loaded with the first view (browser_view.h), so
// a session that shows no page never loads it.
//
// The system's own link schemes ("vadude:" and "vrscript:") are registered
// with the engine before it starts, so that a link to one of them is an
// ordinary navigation that the owner sees and refuses, whatever started it
// (a click, a script, a typed address).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QPrinter;
class QWebEngineView;
class TBrowserView;

class TWebHost : public QObject {
  Q_OBJECT

 public:
  // The view will fill `panel` inset by its frame width (at least 1 pixel)
  // on every side and follow its size. The panel is not owned.
  explicit TWebHost(QWidget* panel);
  ~TWebHost() override;
  TWebHost(const TWebHost&) = delete;
  TWebHost& operator=(const TWebHost&) = delete;

  // Asked with the address text before every main-frame navigation; false
  // cancels it. Unset: every navigation goes ahead.
  std::function<bool(const QString& url)> OnBeforeNavigate;
  // A document finished loading (a navigation the owner cancelled reports nothing).
  std::function<void()> OnDocumentComplete;
  // Every main-frame load that ended, with its address and whether it
  // succeeded (refused navigations included). Set before the view is made.
  std::function<void(const QString& url, bool ok)> OnLoadEnded;

  void Navigate(const QString& url);
  // The address of the document shown, or the one waiting for the view.
  QString LocationUrl() const;
  // True while a document is loading.
  bool IsBusy() const;
  void Refresh();
  void GoBack();
  void GoForward();
  // The system's print dialog, then the page on the chosen printer.
  void Print();
  // Places the view inside the panel again (inset by the frame width).
  void ResizeToPanel();

  QWidget* Panel() const { return panel_; }
  const std::string& ViewError() const { return error_; }
  bool ViewCreated() const { return view_ != nullptr && widget_ != nullptr; }
  // The view, made now when it does not exist yet; nullptr without a panel
  // or when the web engine cannot be loaded (ViewError() then says why).
  QWidget* ViewWidget();
  // The same view as the engine's class, for code that links the engine
  // itself (tests); the program's own code keeps to this class.
  QWebEngineView* View();
  // Runs a script in the page shown (the view is made first when needed);
  // `done`, when set, receives the result later.
  void RunJavaScript(const QString& script, std::function<void(const QVariant&)> done = {});
  // Shows HTML given as text (the view is made first when needed).
  void SetHtml(const QString& html, const QString& baseUrl);
  // Reaches `object` from the page's scripts under `name` (see browser_view.h).
  void PublishObject(const QString& name, QObject* object);
  // The view's full interface, made now when it does not exist yet; nullptr
  // as for ViewWidget().
  TBrowserView* Browser();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateView();
  bool AcceptNavigation(const QString& url);

  QPointer<QWidget> panel_;
  std::unique_ptr<TBrowserView> view_;
  // The view's widget, which its panel may destroy first.
  QPointer<QWidget> widget_;
  std::string error_;
  QString pendingUrl_;
  bool loading_ = false;
  bool cancelled_ = false;
  std::unique_ptr<QPrinter> printer_;
};
