#pragma once
// The design-mode document host of the visual editor: a web view in design
// mode, driven by a small JavaScript core (editor.js) that runs in the page's
// application world and talks to this object through a web channel. The
// page's own scripts never run.
//
// The web engine answers asynchronously; the editor reads it synchronously.
// So:
// - every page load has a generation number; every message of the page
//   carries it, and messages of an older generation are dropped;
// - the core pushes a state snapshot after each selection change, key and
//   mouse event, and the state reads below answer from the last snapshot;
// - each action is one call that makes the whole change and reports back;
//   the host holds no DOM node, only element handles (numbers) valid for one
//   generation;
// - a call that must answer waits in a bounded nested loop (about 2 s) that
//   refuses to be entered twice; it fails when the page of the current
//   generation is not loaded (before it finished, after a failure) or does
//   not answer in time.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"

class QJsonObject;
class QJsonValue;
class TBrowserView;
class QWidget;
class TWebHost;
class TDesignChannel;

// One element of the page as the snapshot describes it.
struct TElementInfo {
  int Handle = 0;
  std::string Tag;    // upper case
  std::string Class;
  std::string Id;
  std::string Marker;  // the "vr" attribute as written
  std::string ContentEditable;
};

// The table cell at the caret, as the property bar shows it.
struct TCellInfo {
  bool In = false;
  std::string CellClass, Width, RowClass, TableClass;
  std::string TableMarker;  // the table's "vr" attribute as written
  std::string Caption;      // the inner HTML of the table's caption
};

// The editor's state as the page last reported it.
struct TEditorSnapshot {
  int Generation = -1;
  int Keys = 0;                       // key presses the page has seen
  bool Changed = false;               // the document changed since it was loaded
  std::string SelectionType = "None";  // "None" (a caret), "Text" or "Control"
  int Start = 0;                      // character offsets of the selection
  int End = 0;
  std::string Text;                   // the selected text
  bool Bold = false;
  bool Italic = false;
  std::vector<TElementInfo> Selected;  // the selection's element and its ancestors, nearest first
  std::vector<TElementInfo> Current;   // the current element and its ancestors
  int Hover = 0;
  std::vector<TElementInfo> HoverChain;  // the element under the mouse and its ancestors
  bool SelectionEmpty = true;            // the selection's HTML is empty
  bool SelectionHasAngle = false;        // it holds "&lt;" or "&gt;"
  TCellInfo Cell;
  // The names of the document's bookmark anchors, sent only when anchors
  // changed since the last snapshot (BookmarksSent then true).
  bool BookmarksSent = false;
  std::vector<std::string> Bookmarks;
  // The event the snapshot follows ("keyup", "click", "mouseup", a call's
  // name) and, for a key, its code and the text it typed.
  std::string Event;
  int KeyCode = 0;
  std::string Typed;
};

class TkaskMshtml : public QObject {
  Q_OBJECT

 public:
  // The view fills `panel` (not owned) and is made when first needed.
  explicit TkaskMshtml(QWidget* panel);
  ~TkaskMshtml() override;
  TkaskMshtml(const TkaskMshtml&) = delete;
  TkaskMshtml& operator=(const TkaskMshtml&) = delete;

  // ---- events of the page (the snapshot is up to date when they run)
  std::function<void()> OnBeforeUpdate, OnAfterUpdate, OnDblClick, OnClick, OnMouseOver, OnMouseOut, OnKeyDown,
      OnKeyUp, OnMouseUp, OnKeyPress;
  // The document's bookmark names, when the page sends them (after anchors changed).
  std::function<void(const std::vector<std::string>& names)> OnBookmarks;
  // Counts the round trips to the page (one per event snapshot and per call).
  int RoundTrips = 0;
  // Counts the page's events whose handler has run.
  int EventsHandled = 0;
  // The text typed in the page since it was last taken.
  std::string TakeTyped();
  // The page of the current generation is loaded and its core ready (true),
  // or its load failed (false).
  std::function<void(bool ok)> OnDocumentComplete;
  // The page of the current generation did not finish loading in time.
  std::function<void()> OnLoadTimeout;
  int LoadTimeoutMs = 10000;
  // The longest wait for the page's answer to a call.
  int CallTimeoutMs = 2000;

  // ---- the document
  // The id of the element that wraps the edited content (the body's id).
  std::string DocumentId;
  // Loads a page file; returns the new generation.
  int LoadFile(const QString& path);
  // Loads a page given as text (at most 2 MB: the engine refuses more); for
  // when no page file can be written. Returns the new generation; a page
  // too large fails at once (OnLoadTimeout follows, as after a time-out).
  int LoadHtml(const QString& html);
  int Generation() const { return generation_; }
  // The page of the current generation finished loading and its core is ready.
  bool HasDocument() const { return loaded_ && ready_ && !failed_; }
  bool LoadFailed() const { return failed_; }
  bool Loading() const { return !loaded_ && !failed_ && generation_ > 0; }
  void SetDesignMode(bool on);
  bool DesignMode() const { return designMode_; }
  std::string GetBodyHtml();
  // The edited content as the reverse conversion reads it: tag names in
  // lower case, attribute values in double quotes, the body's content only,
  // characters outside Windows-1252 as entity spans. False (and nothing)
  // when the page of the current generation cannot answer now; text typed
  // before the call is in the answer.
  bool GetEditedHtml(std::string& html);
  // The content as it was when the page of the current generation was
  // loaded, written as GetEditedHtml writes it; false when the page cannot
  // answer now.
  bool GetLoadedHtml(std::string& html);
  // The view's widget, made when first needed; nullptr when the web engine
  // cannot be loaded.
  QWidget* View();
  // The view's full interface (nullptr as above).
  TBrowserView* Browser();
  const TEditorSnapshot& Snapshot() const { return snapshot_; }

  // ---- focus and selection
  void FocusEditor();
  void HideCurrentFocus();
  std::string SelectionType() const { return snapshot_.SelectionType; }
  int GetSelectedElement() const;
  std::string GetSelectedText() const { return snapshot_.Text; }
  void SetSelectedText(const std::string& text);
  int GetSelectionStart() const { return snapshot_.Start; }
  int GetCaretPosition() const { return snapshot_.End; }
  int GetSelectionLength() const { return snapshot_.End - snapshot_.Start; }
  // Empties the selection; unless `start` is -1, selects `length` characters from `start`.
  void SelectRange(int start, int length);
  std::string GetSelectionHtml();
  std::string GetCurrentElementHtml();

  // ---- clipboard and deletion
  bool CopySelection();
  // ---- objects (each one call that does the whole change in the page)
  // Removes or unwraps the object at the caret (`kind`: the context kind);
  // with `formatOnly` only a formatting element is unwrapped. True when the
  // document changed; a removed note's text in `noteText`.
  bool RemoveObject(int kind, bool formatOnly, std::string* noteText = nullptr);
  // The selection's lines (paragraphs, items, text between line breaks).
  std::vector<std::string> SelectionLines();
  // The selection's HTML without empty paragraphs.
  std::string GetSelectionHtmlClean();
  // The HTML in place of the current element's nearest ancestor of that tag
  // whose class holds `cls`, or at the selection when there is none.
  void ReplaceAncestorOrInsert(const std::string& tag, const std::string& cls, const std::string& html);
  // Clipboard HTML written as the edited HTML is, without scripts, styles,
  // event attributes and the like; false when the page cannot answer.
  bool CleanHtml(const QString& html, std::string& clean);
  // The element that holds the selection becomes the current element.
  void CurrentFromSelection();
  void DeleteSelection();
  void CutSelection();

  // ---- insertion and replacement
  // Pastes HTML at the selection; an element that then begins with a copy of
  // its own opening tag loses the copy's tag.
  void InsertHtml(const std::string& html);
  bool SetOuterHtml(int element, const std::string& html);
  void RemoveElement(int element);
  void WrapSelection(const std::string& tag, const std::string& attributes, const std::string& cls,
                     const std::string& style);
  void WrapSelectionWithClass(const std::string& tag, const std::string& cls, const std::string& style);
  void UnwrapCurrentElement();
  void UnwrapAncestor(const std::string& tag, const std::string& cls);
  void RemoveAncestor(const std::string& tag, const std::string& cls);

  // ---- tables
  // What a table command found: the table, the cells of the row and the
  // column of the cell (-1 without a cell) before the command, and whether
  // the table itself went.
  struct TTableAnswer {
    int Table = 0;
    int Cells = 0;
    int Column = -1;
    bool Removed = false;
  };
  // A table command on the cell of the selection: "addRow", "deleteRow",
  // "addColumn", "deleteColumn", "setWidth" or "setClass" (with `value`);
  // false, with nothing changed, without the table, row or cell it needs.
  bool TableCommand(const std::string& op, const std::string& value, TTableAnswer& answer);

  // ---- the current element and its ancestors
  int CurrentElement() const { return snapshot_.Current.empty() ? 0 : snapshot_.Current.front().Handle; }
  void SetCurrentElement(int element);
  void ClearCurrentElement();
  int HoverElement() const { return snapshot_.Hover; }
  void SetHoverElement(int element);
  std::string GetCurrentId() const;
  std::string GetCurrentClass() const;
  void SetCurrentClass(const std::string& cls);
  // An attribute as text, decoded as a markup argument on one line.
  std::string GetCurrentAttribute(const std::string& name);
  std::string GetElementAttribute(int element, const std::string& name);
  // Sets an attribute to the value encoded as a markup argument.
  void SetElementAttribute(int element, const std::string& name, const std::string& value);
  // The current element or its nearest ancestor of that tag (any case) and
  // class ("*" and "?" match as wildcards, any other class is a part of the
  // class attribute, an empty class matches all); 0 when none.
  int FindAncestor(const std::string& tag, const std::string& cls) const;
  bool HasAncestor(int element, const std::string& tagPattern, const std::string& cls);
  bool CurrentHasAncestor(const std::string& tagPattern, const std::string& cls) const;
  int FindChild(int parent, const std::string& tag, const std::string& cls);
  // The HTML of each child of the nearest ancestor of that tag whose class
  // holds `cls`, escaped as markup arguments; their number.
  int GetAncestorChildrenHtml(const std::string& tag, const std::string& cls, TStringList* list);
  int FindNonEditableAncestor() const;
  bool IsInEditableArea() const;
  bool ScrollToAnchor(const std::string& name);

  // ---- formatting
  bool IsBold() const { return snapshot_.Bold; }
  bool IsItalic() const { return snapshot_.Italic; }
  void ToggleBold();
  void ToggleItalic();
  void InsertOrderedList();
  void InsertUnorderedList();
  bool ExecEditCommand(const std::string& command, bool prompt, const std::string& input);

  // ---- search and spell check
  bool FindInRange(const std::string& text);
  // The text from the selection on; the match is selected. Without a match
  // the caret goes to offset 1 (the next search starts from the top).
  bool FindText(const std::string& text);
  void CollapseFoundSelection();
  // Each word of the text offered to the author when the dictionary rejects
  // it and has suggestions; true when at least one was offered.
  bool SpellCheck();
  // Asks about one rejected word: 1 replace with `choice`, 0 ignore, -1 stop.
  // Unset: the spelling dialog.
  std::function<int(const std::string& word, const std::vector<std::string>& suggestions, std::string& choice)>
      AskSpelling;

 private:
  friend class TDesignChannel;
  void EnsureView();
  bool Call(const char* op, const QJsonObject& args, QJsonValue* result = nullptr);
  void Post(const char* op, const QJsonObject& args);
  void TakeState(const QJsonObject& state);
  void Ready(int generation, const QString& state);
  void PageEvent(int generation, const QString& kind, const QString& state);
  void LoadingChanged(const QUrl& url, bool finished, bool ok);
  bool eventFilter(QObject* watched, QEvent* event) override;
  const TElementInfo* Known(int element) const;

  QPointer<QWidget> panel_;
  std::unique_ptr<TWebHost> web_;
  std::unique_ptr<TDesignChannel> bridge_;
  bool configured_ = false;
  int generation_ = 0;
  bool loaded_ = false;
  bool ready_ = false;
  bool failed_ = false;
  bool designMode_ = true;
  bool inCall_ = false;
  int keysSent_ = 0;
  QString pageFile_;
  bool expectingData_ = false;
  int StartGeneration();
  QUrl PageUrl(const QUrl& base) const;
  QTimer loadTimer_;
  TEditorSnapshot snapshot_;
  std::string typed_;
  void RunHandler(int generation, const QString& kind);
};
