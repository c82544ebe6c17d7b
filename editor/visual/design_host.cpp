/*
 * Drives a web view as a design-mode HTML editor. Each load gets a new generation number, and the
 * view gets an injected editing core and a published channel object. Page messages arrive through
 * TDesignChannel into Ready and PageEvent. These hand their JSON snapshot to TakeState, then run
 * the matching handler on a later turn of the event loop. Actions go through Call, which sends one
 * JSON request as script, waits in a nested loop bounded by CallTimeoutMs and refreshes the
 * snapshot from the reply. Most state reads answer from snapshot_ without a round trip, and Call
 * fails until a started generation has loaded and reported ready.
 */
#include "editor/visual/design_host.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>
#include <QUrlQuery>
#include <memory>

#include "editor/visual/design_channel.h"
#include "editor/visual/word_spell.h"
#include "platform/browser/browser_view.h"
#include "platform/browser/web_host.h"
#include "services/files/file_routines.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/text_splitting.h"

namespace {

// The core's source: the web channel's client, then the editing core.
QString CoreScript() {
  // Built once on first use and kept for the process; a resource that fails to open is skipped,
  // leaving only the other part or an empty script.
  static const QString source = [] {
    QString text;
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (channel.open(QIODevice::ReadOnly)) text += QString::fromUtf8(channel.readAll());
    QFile core(QStringLiteral(":/varnel/editor/editor.js"));
    // The newline keeps the core's first line from joining the channel client's last line.
    if (core.open(QIODevice::ReadOnly)) text += QStringLiteral("\n") + QString::fromUtf8(core.readAll());
    return text;
  }();
  return source;
}

QString JsonText(const QJsonObject& object) {
  // Compact output keeps the request on one line of script text.
  return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Anything that is not a JSON object gives an empty object: an array, a bare value, malformed text
// or empty text. TakeState ignores the empty object and Call treats it as a failed reply.
QJsonObject ParseObject(const QString& text) {
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
  return document.isObject() ? document.object() : QJsonObject();
}

// Q and A convert between the program's ANSI strings and QString; A reads a non-string JSON value
// as empty text.
QString Q(const std::string& text) { return AnsiToQString(text); }
std::string A(const QJsonValue& value) { return QStringToAnsi(value.toString()); }

// Reads the array the page sends for a chain of elements. The short keys h, tag, cls, id, vr and
// ce fill TElementInfo in declaration order, and a missing key gives 0 or empty text. A value that
// is not an array gives an empty chain.
std::vector<TElementInfo> ReadChain(const QJsonValue& value) {
  std::vector<TElementInfo> chain;
  for (const QJsonValue& v : value.toArray()) {
    const QJsonObject o = v.toObject();
    chain.push_back(TElementInfo{o["h"].toInt(), A(o["tag"]), A(o["cls"]), A(o["id"]), A(o["vr"]), A(o["ce"])});
  }
  return chain;
}

// Three cases: an empty cls matches any class; a cls holding * or ? is matched as a wildcard
// pattern against value; otherwise cls is a substring, so "note" matches both "note-box" and
// "footnote".
bool ClassMatches(const std::string& value, const std::string& cls) {
  if (cls.empty()) return true;
  if (cls.find_first_of("*?") != std::string::npos) return MatchesWildcard(cls, value);
  return value.find(cls) != std::string::npos;
}

// Case-insensitive, because the snapshot keeps tags in upper case while callers may pass lower
// case.
bool SameTag(const std::string& a, const std::string& b) { return LowerCase(a) == LowerCase(b); }

}  // namespace

// The load timer is armed once per StartGeneration; a timeout that comes after the page loaded or
// failed does nothing.
TkaskMshtml::TkaskMshtml(QWidget* panel) : panel_(panel) {
  loadTimer_.setSingleShot(true);
  connect(&loadTimer_, &QTimer::timeout, this, [this] {
    if (loaded_ || failed_) return;
    failed_ = true;
    if (OnLoadTimeout) OnLoadTimeout();
  });
  // Installed application-wide so that key presses aimed at the view or its focus proxy can be
  // counted in keysSent_.
  qApp->installEventFilter(this);
}

TkaskMshtml::~TkaskMshtml() {
  // The filter goes before anything else is torn down, so no key event reaches a half-destroyed
  // object.
  qApp->removeEventFilter(this);
  // The page's channel names the bridge: the view goes first.
  web_.reset();
}

// Null until the view widget exists, even when the web host is already made.
QWidget* TkaskMshtml::View() {
  EnsureView();
  return web_ && web_->ViewCreated() ? web_->ViewWidget() : nullptr;
}

TBrowserView* TkaskMshtml::Browser() {
  EnsureView();
  return web_ ? web_->Browser() : nullptr;
}

// Makes the web host on first use and configures the browser once. configured_ is set only after a
// browser exists, so configuration is retried on later calls while Browser() still returns
// nullptr.
void TkaskMshtml::EnsureView() {
  if (!web_) {
    web_ = std::make_unique<TWebHost>(panel_);
    // The editor's own page is the only document it shows: a dropped file
    // or a followed link does not replace it.
    web_->OnBeforeNavigate = [this](const QString& url) {
      const QUrl target(url);
      if (expectingData_ && target.scheme() == QLatin1String("data")) return true;
      return !pageFile_.isEmpty() && target.isLocalFile() && target.toLocalFile() == pageFile_;
    };
    // Load results go to LoadingChanged, which reads the generation back from the finished URL's
    // query.
    web_->OnLoadEnded = [this](const QString& url, bool ok) { LoadingChanged(QUrl(url), true, ok); };
  }
  TBrowserView* browser = web_->Browser();
  if (configured_ || browser == nullptr) return;
  configured_ = true;
  // The topic's own HTML may hold scripts and event attributes: none runs.
  browser->DisablePageScripts();
  // The bridge lives as long as this object; the destructor resets web_ first, and bridge_ goes
  // after it.
  browser->AddProgramScript(QStringLiteral("varnel-editor-core"), CoreScript());
  bridge_ = std::make_unique<TDesignChannel>(*this);
  browser->PublishProgramObject(QStringLiteral("vrHost"), bridge_.get());
}

// Every load passes here. The new number makes any message, load result or queued handler of the
// previous page stale. The flags, snapshot, typed text and key count restart before the timer is
// armed.
int TkaskMshtml::StartGeneration() {
  EnsureView();
  ++generation_;
  loaded_ = ready_ = failed_ = false;
  snapshot_ = TEditorSnapshot();
  typed_.clear();
  keysSent_ = 0;
  loadTimer_.start(LoadTimeoutMs);
  return generation_;
}

// The address of the page of the current generation: the generation, the
// document id and the design mode ride in its query, for the core to read.
QUrl TkaskMshtml::PageUrl(const QUrl& base) const {
  QUrl url = base;
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("vrgen"), QString::number(generation_));
  query.addQueryItem(QStringLiteral("vrid"), Q(DocumentId));
  query.addQueryItem(QStringLiteral("vrdesign"), designMode_ ? QStringLiteral("1") : QStringLiteral("0"));
  // setQuery replaces any query the base already had.
  url.setQuery(query);
  return url;
}

int TkaskMshtml::LoadFile(const QString& path) {
  // pageFile_ is set before Load so OnBeforeNavigate accepts this file; expectingData_ is cleared
  // so no data page is let through.
  StartGeneration();
  pageFile_ = path;
  expectingData_ = false;
  // FullyEncoded keeps the query intact for LoadingChanged to parse. Without a browser the
  // generation still advances, and only the load timer ends it.
  if (TBrowserView* browser = Browser()) browser->Load(PageUrl(QUrl::fromLocalFile(path)).toString(QUrl::FullyEncoded));
  return generation_;
}

int TkaskMshtml::LoadHtml(const QString& html) {
  StartGeneration();
  pageFile_.clear();
  // The size is counted in UTF-8 bytes, not characters. For example, 1,100,000 accented letters
  // make about 2,200,000 bytes and are refused.
  if (html.toUtf8().size() > 2 * 1024 * 1024 - 64) {
    // The engine refuses it. The page still on show is another topic's: the
    // load fails at once, so that no pull reads that page as this one, and
    // the author is sent back to the source as after a time-out.
    loadTimer_.stop();
    failed_ = true;
    qWarning("Editeur visuel : la page de %lld octets est trop grande pour le navigateur",
             static_cast<long long>(html.toUtf8().size()));
    // Deferred to a later turn so the caller first gets the generation back. The lambda rechecks
    // generation and failed_, so a newer load in between cancels the callback.
    QTimer::singleShot(0, this, [this, generation = generation_] {
      if (generation == generation_ && failed_ && OnLoadTimeout) OnLoadTimeout();
    });
    return generation_;
  }
  // Lets through the data navigation that SetHtml causes; LoadingChanged clears the flag.
  expectingData_ = true;
  if (TBrowserView* browser = Browser())
    browser->SetHtml(html, PageUrl(QUrl(QStringLiteral("file:///varnel-editor.html"))).toString(QUrl::FullyEncoded));
  return generation_;
}

void TkaskMshtml::LoadingChanged(const QUrl& url, bool finished, bool ok) {
  if (!finished) return;
  // A URL without vrgen yields 0, which never equals a started generation (the first is 1), so
  // foreign pages are ignored.
  const int generation = QUrlQuery(url).queryItemValue(QStringLiteral("vrgen")).toInt();
  if (generation != generation_) return;  // an older page
  expectingData_ = false;
  if (ok) {
    // A page that comes after its time-out is the editor's page again.
    loaded_ = true;
    failed_ = false;
  } else if (!loaded_) {
    failed_ = true;
  }
  loadTimer_.stop();
  if (!ok) {
    if (OnDocumentComplete) OnDocumentComplete(false);
  } else if (ready_ && OnDocumentComplete) {
    OnDocumentComplete(true);
  }
}

void TkaskMshtml::Ready(int generation, const QString& state) {
  if (generation != generation_) return;
  ready_ = true;
  // keysSent_ restarts here, so GetEditedHtml compares only keys pressed since the core reported
  // ready with the page's count.
  keysSent_ = 0;
  TakeState(ParseObject(state));
  // Fires only when the load already ended well; otherwise LoadingChanged fires it when the load
  // ends.
  if (loaded_ && !failed_ && OnDocumentComplete) OnDocumentComplete(true);
}

void TkaskMshtml::PageEvent(int generation, const QString& kind, const QString& state) {
  // Events before Ready are dropped, so handlers never run before the core's first snapshot.
  if (generation != generation_ || !ready_) return;
  // An event without a snapshot is not counted as a round trip, and TakeState ignores its empty
  // object.
  if (!state.isEmpty()) ++RoundTrips;
  TakeState(ParseObject(state));
  // The page's message is still being delivered: a call made now would wait
  // behind it. The handler runs once the delivery is over.
  QTimer::singleShot(0, this, [this, generation, kind] { RunHandler(generation, kind); });
}

void TkaskMshtml::RunHandler(int generation, const QString& kind) {
  if (generation != generation_) return;
  // While Call waits in its nested loop, a handler's own calls would fail because inCall_ refuses
  // a second call. The event is retried every millisecond until the call ends, and a generation
  // change meanwhile drops it.
  if (inCall_) {
    // Inside another call's wait: after it.
    QTimer::singleShot(1, this, [this, generation, kind] { RunHandler(generation, kind); });
    return;
  }
  // An unknown kind runs no handler but still counts in EventsHandled.
  const std::function<void()>* handler = nullptr;
  if (kind == QLatin1String("click")) handler = &OnClick;
  else if (kind == QLatin1String("dblclick")) handler = &OnDblClick;
  else if (kind == QLatin1String("mouseup")) handler = &OnMouseUp;
  else if (kind == QLatin1String("mouseover")) handler = &OnMouseOver;
  else if (kind == QLatin1String("mouseout")) handler = &OnMouseOut;
  else if (kind == QLatin1String("keydown")) handler = &OnKeyDown;
  else if (kind == QLatin1String("keyup")) handler = &OnKeyUp;
  else if (kind == QLatin1String("keypress")) handler = &OnKeyPress;
  else if (kind == QLatin1String("beforeinput")) handler = &OnBeforeUpdate;
  else if (kind == QLatin1String("input")) handler = &OnAfterUpdate;
  if (handler != nullptr && *handler) (*handler)();
  ++EventsHandled;
}

std::string TkaskMshtml::TakeTyped() {
  // Hands over the text that TakeState accumulated across snapshots. The clear is needed because a
  // moved-from string is only valid, not guaranteed empty.
  std::string typed = std::move(typed_);
  typed_.clear();
  return typed;
}

void TkaskMshtml::TakeState(const QJsonObject& state) {
  // Empty objects and snapshots of another generation leave the current snapshot untouched.
  if (state.isEmpty() || state["gen"].toInt() != generation_) return;
  TEditorSnapshot s;
  s.Generation = generation_;
  s.Keys = state["keys"].toInt();
  s.Changed = state["changed"].toBool();
  s.SelectionType = A(state["type"]);
  s.Start = state["start"].toInt();
  s.End = state["end"].toInt();
  s.Text = A(state["text"]);
  s.Bold = state["bold"].toBool();
  s.Italic = state["italic"].toBool();
  s.Selected = ReadChain(state["selected"]);
  s.Current = ReadChain(state["current"]);
  s.Hover = state["hover"].toInt();
  s.HoverChain = ReadChain(state["hoverChain"]);
  // A missing selEmpty counts as empty, like the snapshot's default.
  s.SelectionEmpty = state["selEmpty"].toBool(true);
  s.SelectionHasAngle = state["selAngle"].toBool();
  // Without a cell object, Cell keeps its default with In false.
  if (const QJsonValue cell = state["cell"]; cell.isObject()) {
    const QJsonObject c = cell.toObject();
    s.Cell = TCellInfo{true, A(c["td"]), A(c["width"]), A(c["tr"]), A(c["table"]), A(c["vr"]), A(c["caption"])};
  }
  s.Event = A(state["event"]);
  s.KeyCode = state["key"].toInt();
  s.Typed = A(state["typed"]);
  // typed_ keeps growing until TakeTyped, whereas s.Typed holds only this snapshot's text.
  typed_ += s.Typed;
  // The anchors' names come only when they changed: the list known stays.
  if (const QJsonValue names = state["bookmarks"]; names.isArray()) {
    s.BookmarksSent = true;
    for (const QJsonValue& name : names.toArray()) s.Bookmarks.push_back(A(name));
  } else {
    // The old list can be moved because snapshot_ is overwritten just after. BookmarksSent stays
    // false, so OnBookmarks fires only for snapshots that carried the list.
    s.Bookmarks = std::move(snapshot_.Bookmarks);
  }
  snapshot_ = std::move(s);
  if (snapshot_.BookmarksSent && OnBookmarks) OnBookmarks(snapshot_.Bookmarks);
}

bool TkaskMshtml::eventFilter(QObject* watched, QEvent* event) {
  // Counts key presses delivered to the view, or to its focus proxy when it has one, since the
  // proxy receives the keyboard input. The event is never consumed.
  if (event->type() == QEvent::KeyPress && web_ && web_->ViewCreated()) {
    QWidget* view = web_->ViewWidget();
    QWidget* target = view->focusProxy() != nullptr ? view->focusProxy() : view;
    if (watched == target) ++keysSent_;
  }
  return false;
}

// ---------------------------------------------------------------- calls

bool TkaskMshtml::Call(const char* op, const QJsonObject& args, QJsonValue* result) {
  // Fails at once without a ready document, during another call, or without a created view; no
  // request is sent then.
  if (!HasDocument() || inCall_ || !web_ || !web_->ViewCreated()) return false;
  // The generation travels with the request; a reply marked stale makes the call fail below.
  const QJsonObject request{{QStringLiteral("gen"), generation_}, {QStringLiteral("op"), QLatin1String(op)},
                            {QStringLiteral("args"), args}};
  // The request travels as a string literal of the script.
  const QString literal = QString::fromUtf8(QJsonDocument(QJsonArray{JsonText(request)}).toJson(QJsonDocument::Compact));
  const QString script = QStringLiteral("vrEditor.call(") + literal + QStringLiteral("[0])");
  // Shared with the callback, which may run after this function returned on timeout. The loop
  // pointer becomes null once the local loop is gone, so a late callback does not quit a destroyed
  // loop.
  struct TAnswer {
    bool done = false;
    QString text;
    QPointer<QEventLoop> loop;
  };
  auto answer = std::make_shared<TAnswer>();
  // The nested loop can run code that destroys this object; self detects that before any member is
  // touched.
  QPointer<TkaskMshtml> self(this);
  inCall_ = true;
  ++RoundTrips;
  web_->Browser()->RunProgramJavaScript(script, [answer](const QVariant& value) {
    answer->done = true;
    answer->text = value.toString();
    if (answer->loop) answer->loop->quit();
  });
  // The loop is entered only if the callback has not already run.
  if (!answer->done) {
    QEventLoop loop;
    answer->loop = &loop;
    // The timer is parented to the loop and goes with it. User input is held back during the wait,
    // while other events, page messages among them, are still processed.
    QTimer::singleShot(CallTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  // After destruction inCall_ is not touched and the call fails.
  if (!self) return false;
  // Cleared even on timeout, so a late answer only fills the answer object, which is no longer
  // read.
  inCall_ = false;
  if (!answer->done) return false;
  const QJsonObject reply = ParseObject(answer->text);
  // A reply that is empty, unparsable or stale changes nothing. A reply with ok false still
  // updates the snapshot from its state before the call fails.
  if (reply.isEmpty() || reply["stale"].toBool()) return false;
  TakeState(reply["state"].toObject());
  if (!reply["ok"].toBool()) return false;
  if (result != nullptr) *result = reply["result"];
  return true;
}

// An action whose answer only brings the new snapshot.
void TkaskMshtml::Post(const char* op, const QJsonObject& args) { Call(op, args); }

// ---------------------------------------------------------------- the document

void TkaskMshtml::SetDesignMode(bool on) {
  // Recorded even when the call fails, so the next PageUrl passes the mode to the new page.
  designMode_ = on;
  Post("setDesignMode", {{QStringLiteral("on"), on}});
}

std::string TkaskMshtml::GetBodyHtml() {
  QJsonValue value;
  return Call("bodyHtml", {}, &value) ? A(value) : std::string();
}

bool TkaskMshtml::GetEditedHtml(std::string& html) {
  QJsonValue value;
  if (!Call("editedHtml", {}, &value)) return false;
  // Keys sent to the page reach it by another way than the call: until the
  // page has seen them all (or for half a second), ask again.
  QElapsedTimer waited;
  waited.start();
  // Example: with keysSent_ at 5 and a first answer at Keys 3, it pauses 20 ms and asks again. If
  // Keys never reaches 5 within half a second, the last answer is returned anyway.
  while (snapshot_.Keys < keysSent_ && waited.elapsed() < 500) {
    QEventLoop pause;
    QTimer::singleShot(20, &pause, &QEventLoop::quit);
    pause.exec(QEventLoop::ExcludeUserInputEvents);
    // A failed retry returns false and leaves html untouched.
    if (!Call("editedHtml", {}, &value)) return false;
  }
  html = A(value);
  return true;
}

bool TkaskMshtml::GetLoadedHtml(std::string& html) {
  QJsonValue value;
  if (!Call("loadedHtml", {}, &value)) return false;
  html = A(value);
  return true;
}

// ---------------------------------------------------------------- focus and selection

void TkaskMshtml::FocusEditor() {
  // Does not create the view; a hidden or absent view is left alone. The page is told to focus
  // only after the widget has focus.
  QWidget* view = web_ && web_->ViewCreated() ? web_->ViewWidget() : nullptr;
  if (view == nullptr || !view->isVisible()) return;
  view->setFocus();
  Post("focus", {});
}

void TkaskMshtml::HideCurrentFocus() {
  // Skipped when the snapshot knows no current element, saving a round trip.
  if (CurrentElement() != 0) Post("hideFocus", {});
}

int TkaskMshtml::GetSelectedElement() const {
  // Selected is nearest first, so front() is the selection's own element; 0 means none.
  return snapshot_.Selected.empty() ? 0 : snapshot_.Selected.front().Handle;
}

void TkaskMshtml::SetSelectedText(const std::string& text) {
  if (!text.empty()) Post("setSelectedText", {{QStringLiteral("text"), Q(text)}});
}

void TkaskMshtml::SelectRange(int start, int length) {
  Post("selectRange", {{QStringLiteral("start"), start}, {QStringLiteral("length"), length}});
}

std::string TkaskMshtml::GetSelectionHtml() {
  QJsonValue value;
  return Call("selectionHtml", {}, &value) ? A(value) : std::string();
}

std::string TkaskMshtml::GetCurrentElementHtml() {
  QJsonValue value;
  // Checked before the call, so no round trip is made without a current element.
  if (CurrentElement() == 0) return std::string();
  return Call("currentElementHtml", {}, &value) ? A(value) : std::string();
}

// ---------------------------------------------------------------- clipboard

bool TkaskMshtml::CopySelection() {
  QJsonValue value;
  // A non-string result counts as a failure, and then the clipboard is cleared rather than left
  // holding earlier content.
  const bool copied = Call("copySelection", {}, &value) && value.isString();
  if (copied) {
    QApplication::clipboard()->setText(value.toString());
  } else {
    QApplication::clipboard()->clear();
  }
  return copied;
}

void TkaskMshtml::DeleteSelection() { Post("deleteSelection", {}); }

void TkaskMshtml::CutSelection() {
  // Deletion follows only a successful copy, so a failed cut leaves the document unchanged.
  if (CopySelection()) DeleteSelection();
}

// ---------------------------------------------------------------- insertion

void TkaskMshtml::InsertHtml(const std::string& html) {
  if (!html.empty()) Post("insertHtml", {{QStringLiteral("html"), Q(html)}});
}

bool TkaskMshtml::SetOuterHtml(int element, const std::string& html) {
  QJsonValue value;
  // True only when the call succeeds and the page reports true.
  return Call("setOuterHtml", {{QStringLiteral("h"), element}, {QStringLiteral("html"), Q(html)}}, &value) &&
         value.toBool();
}

void TkaskMshtml::RemoveElement(int element) {
  // Handle 0 means no element and sends nothing.
  if (element != 0) Post("removeElement", {{QStringLiteral("h"), element}});
}

void TkaskMshtml::WrapSelection(const std::string& tag, const std::string& attributes, const std::string& cls,
                                const std::string& style) {
  if (tag.empty()) return;
  // Both wrap methods send the same op; only this one passes attributes and sets tableTest.
  Post("wrapSelection", {{QStringLiteral("tag"), Q(tag)},
                         {QStringLiteral("attributes"), Q(attributes)},
                         {QStringLiteral("cls"), Q(cls)},
                         {QStringLiteral("style"), Q(style)},
                         {QStringLiteral("tableTest"), true}});
}

void TkaskMshtml::WrapSelectionWithClass(const std::string& tag, const std::string& cls, const std::string& style) {
  if (tag.empty()) return;
  Post("wrapSelection", {{QStringLiteral("tag"), Q(tag)},
                         {QStringLiteral("attributes"), QString()},
                         {QStringLiteral("cls"), Q(cls)},
                         {QStringLiteral("style"), Q(style)},
                         {QStringLiteral("tableTest"), false}});
}

void TkaskMshtml::UnwrapCurrentElement() { Post("unwrapCurrent", {}); }

void TkaskMshtml::UnwrapAncestor(const std::string& tag, const std::string& cls) {
  Post("unwrapAncestor", {{QStringLiteral("tag"), Q(tag)}, {QStringLiteral("cls"), Q(cls)}});
}

void TkaskMshtml::RemoveAncestor(const std::string& tag, const std::string& cls) {
  Post("removeAncestor", {{QStringLiteral("tag"), Q(tag)}, {QStringLiteral("cls"), Q(cls)}});
}

// ---------------------------------------------------------------- tables

bool TkaskMshtml::TableCommand(const std::string& op, const std::string& value, TTableAnswer& answer) {
  QJsonValue result;
  if (!Call("tableCommand", {{QStringLiteral("op"), Q(op)}, {QStringLiteral("value"), Q(value)}}, &result) ||
      !result.isObject())
    return false;
  const QJsonObject found = result.toObject();
  answer.Table = found.value(QStringLiteral("table")).toInt();
  answer.Cells = found.value(QStringLiteral("n")).toInt();
  // A missing c gives -1, the no-cell value; other missing fields give 0 or false.
  answer.Column = found.value(QStringLiteral("c")).toInt(-1);
  answer.Removed = found.value(QStringLiteral("removed")).toBool();
  return true;
}

// ---------------------------------------------------------------- the current element

void TkaskMshtml::SetCurrentElement(int element) { Post("setCurrent", {{QStringLiteral("h"), element}}); }

void TkaskMshtml::ClearCurrentElement() {
  Post("setCurrent", {{QStringLiteral("h"), 0}});
  // Cleared after the call's own snapshot arrived, so reads return no current element even when
  // the call failed.
  snapshot_.Current.clear();
  snapshot_.Hover = 0;
}

void TkaskMshtml::SetHoverElement(int element) { Post("setHover", {{QStringLiteral("h"), element}}); }

std::string TkaskMshtml::GetCurrentId() const {
  return snapshot_.Current.empty() ? std::string() : snapshot_.Current.front().Id;
}

std::string TkaskMshtml::GetCurrentClass() const {
  return snapshot_.Current.empty() ? std::string() : snapshot_.Current.front().Class;
}

void TkaskMshtml::SetCurrentClass(const std::string& cls) {
  if (CurrentElement() != 0) Post("setCurrentClass", {{QStringLiteral("cls"), Q(cls)}});
}

const TElementInfo* TkaskMshtml::Known(int element) const {
  // Searches only the two chains of the last snapshot, Current first; nullptr makes callers ask
  // the page.
  for (const auto* chain : {&snapshot_.Current, &snapshot_.Selected})
    for (const TElementInfo& e : *chain)
      if (e.Handle == element) return &e;
  return nullptr;
}

std::string TkaskMshtml::GetCurrentAttribute(const std::string& name) {
  return GetElementAttribute(CurrentElement(), name);
}

std::string TkaskMshtml::GetElementAttribute(int element, const std::string& name) {
  if (element == 0) return std::string();
  // A known element's vr attribute is answered from its Marker without a round trip; the name is
  // compared case-insensitively.
  if (const TElementInfo* known = Known(element); known != nullptr && LowerCase(name) == "vr")
    return DecodeMarkupArgumentInline(known->Marker);
  QJsonValue value;
  if (!Call("getAttribute", {{QStringLiteral("h"), element}, {QStringLiteral("name"), Q(name)}}, &value))
    return std::string();
  return DecodeMarkupArgumentInline(A(value));
}

void TkaskMshtml::SetElementAttribute(int element, const std::string& name, const std::string& value) {
  if (element == 0) return;
  // Encoded before sending, the counterpart of the decoding in GetElementAttribute.
  Post("setAttribute", {{QStringLiteral("h"), element},
                        {QStringLiteral("name"), Q(name)},
                        {QStringLiteral("value"), Q(EncodeMarkupArgument(value))}});
}

int TkaskMshtml::FindAncestor(const std::string& tag, const std::string& cls) const {
  // Walks Current from the current element outward, so the nearest match wins.
  for (const TElementInfo& e : snapshot_.Current)
    if (SameTag(e.Tag, tag) && ClassMatches(e.Class, cls)) return e.Handle;
  return 0;
}

bool TkaskMshtml::HasAncestor(int element, const std::string& tagPattern, const std::string& cls) {
  if (element == 0) return false;
  // When the element appears in Current or Selected, only the entries from its position outward
  // are tested, and no match means false without asking the page. Only an element absent from both
  // chains costs a call.
  for (const auto* chain : {&snapshot_.Current, &snapshot_.Selected}) {
    for (std::size_t i = 0; i < chain->size(); ++i) {
      if ((*chain)[i].Handle != element) continue;
      for (std::size_t j = i; j < chain->size(); ++j) {
        const TElementInfo& e = (*chain)[j];
        // Both sides are upper-cased so a tag pattern matches in any case; for example "t?"
        // matches TD and TR.
        if (MatchesWildcard(UpperCase(tagPattern), UpperCase(e.Tag)) && ClassMatches(e.Class, cls)) return true;
      }
      return false;
    }
  }
  QJsonValue value;
  return Call("hasAncestor",
              {{QStringLiteral("h"), element}, {QStringLiteral("tag"), Q(tagPattern)}, {QStringLiteral("cls"), Q(cls)}},
              &value) &&
         value.toBool();
}

bool TkaskMshtml::CurrentHasAncestor(const std::string& tagPattern, const std::string& cls) const {
  // Answers from the snapshot alone and never calls the page.
  for (const TElementInfo& e : snapshot_.Current)
    if (MatchesWildcard(UpperCase(tagPattern), UpperCase(e.Tag)) && ClassMatches(e.Class, cls)) return true;
  return false;
}

int TkaskMshtml::FindChild(int parent, const std::string& tag, const std::string& cls) {
  if (parent == 0) return 0;
  QJsonValue value;
  if (!Call("findChild", {{QStringLiteral("h"), parent}, {QStringLiteral("tag"), Q(tag)}, {QStringLiteral("cls"), Q(cls)}},
            &value))
    return 0;
  // A failed call and a missing child both give 0.
  return value.toInt();
}

int TkaskMshtml::GetAncestorChildrenHtml(const std::string& tag, const std::string& cls, TStringList* list) {
  if (list == nullptr) return 0;
  QJsonValue value;
  if (!Call("ancestorChildrenHtml", {{QStringLiteral("tag"), Q(tag)}, {QStringLiteral("cls"), Q(cls)}}, &value))
    return 0;
  const QJsonArray children = value.toArray();
  // An empty answer leaves list untouched. Otherwise list is cleared and refilled, each child's
  // HTML encoded as a markup argument.
  if (children.isEmpty()) return 0;
  list->Clear();
  for (const QJsonValue& child : children) list->Add(EncodeMarkupArgument(A(child)));
  return list->Count();
}

int TkaskMshtml::FindNonEditableAncestor() const {
  for (const TElementInfo& e : snapshot_.Current)
    if (LowerCase(e.ContentEditable) == "false") return e.Handle;
  return 0;
}

// Reads only the snapshot, so it reflects the last reported current element.
bool TkaskMshtml::IsInEditableArea() const { return FindNonEditableAncestor() == 0; }

bool TkaskMshtml::ScrollToAnchor(const std::string& name) {
  QJsonValue value;
  return Call("scrollToAnchor", {{QStringLiteral("name"), Q(name)}}, &value) && value.toBool();
}

// ---------------------------------------------------------------- formatting

void TkaskMshtml::ToggleBold() { Post("toggleBold", {}); }
void TkaskMshtml::ToggleItalic() { Post("toggleItalic", {}); }
void TkaskMshtml::InsertOrderedList() { Post("orderedList", {}); }
void TkaskMshtml::InsertUnorderedList() { Post("unorderedList", {}); }

bool TkaskMshtml::ExecEditCommand(const std::string& command, bool prompt, const std::string& input) {
  QJsonValue value;
  return Call("execCommand",
              {{QStringLiteral("command"), Q(command)}, {QStringLiteral("prompt"), prompt}, {QStringLiteral("input"), Q(input)}},
              &value) &&
         value.toBool();
}

// ---------------------------------------------------------------- search and spelling

bool TkaskMshtml::FindInRange(const std::string& text) {
  QJsonValue value;
  return Call("findInRange", {{QStringLiteral("text"), Q(text)}}, &value) && value.toBool();
}

bool TkaskMshtml::FindText(const std::string& text) {
  QJsonValue value;
  return Call("findText", {{QStringLiteral("text"), Q(text)}}, &value) && value.toBool();
}

void TkaskMshtml::CollapseFoundSelection() { Post("collapseFound", {}); }

bool TkaskMshtml::SpellCheck() {
  QJsonValue text;
  // The body text is fetched once and split into words, which are then searched one by one from
  // the document's start.
  if (!Call("bodyText", {}, &text)) return false;
  TStringList words;
  SplitWords(A(text), &words);
  TSpellDictionary& dictionary = FrenchDictionary();
  // A zero-length selection at offset 0 makes the first search start from the top.
  SelectRange(0, 0);
  bool shown = false;
  for (int i = 0; i < words.Count(); ++i) {
    const std::string& word = words[i];
    // A word that FindInRange does not find is skipped without consulting the dictionary.
    if (word.empty() || !FindInRange(word)) continue;
    std::vector<std::string> suggestions;
    // Accepted words, and rejected words without suggestions, are not offered; choice starts as
    // the first suggestion.
    if (dictionary.Check(word, suggestions) || suggestions.empty()) continue;
    std::string choice = suggestions.front();
    const int answer = AskSpelling ? AskSpelling(word, suggestions, choice) : AskWordSpelling(word, suggestions, choice);
    shown = true;
    // A negative answer stops the whole check; a positive one with a non-empty choice replaces the
    // selection.
    if (answer < 0) break;
    if (answer > 0 && !choice.empty()) Post("replaceSelection", {{QStringLiteral("text"), Q(choice)}});
  }
  // Runs even after an early stop; pending events are processed only when a word was offered.
  HideCurrentFocus();
  if (shown) QApplication::processEvents();
  return shown;
}

// ---------------------------------------------------------------- objects

bool TkaskMshtml::RemoveObject(int kind, bool formatOnly, std::string* noteText) {
  QJsonValue value;
  if (!Call("removeObject", {{QStringLiteral("kind"), kind}, {QStringLiteral("formatOnly"), formatOnly}}, &value))
    return false;
  const QJsonObject result = value.toObject();
  // A missing note leaves noteText untouched; a result that is not an object gives false.
  if (noteText != nullptr && result["note"].isString()) *noteText = A(result["note"]);
  return result["done"].toBool();
}

std::vector<std::string> TkaskMshtml::SelectionLines() {
  QJsonValue value;
  std::vector<std::string> lines;
  // A failed call gives an empty vector.
  if (!Call("selectionLines", {}, &value)) return lines;
  for (const QJsonValue& line : value.toArray()) lines.push_back(A(line));
  return lines;
}

std::string TkaskMshtml::GetSelectionHtmlClean() {
  QJsonValue value;
  return Call("selectionHtmlClean", {}, &value) ? A(value) : std::string();
}

void TkaskMshtml::ReplaceAncestorOrInsert(const std::string& tag, const std::string& cls, const std::string& html) {
  if (html.empty()) return;
  // The tag is lower-cased before sending; empty html sends nothing.
  Post("replaceAncestor", {{QStringLiteral("tag"), Q(LowerCase(tag))}, {QStringLiteral("cls"), Q(cls)},
                           {QStringLiteral("html"), Q(html)}});
}

void TkaskMshtml::CurrentFromSelection() { Post("currentFromSelection", {}); }

bool TkaskMshtml::CleanHtml(const QString& html, std::string& clean) {
  QJsonValue value;
  // html is already a QString and goes unconverted; only the result passes through A.
  if (!Call("cleanHtml", {{QStringLiteral("html"), html}}, &value)) return false;
  clean = A(value);
  return true;
}
