#pragma once
// The main window as the topic store sees it: the source editor and the few
// panels and values that the store drives (the outlines and the title-to-name
// map are the store's own models, shown by the main window). The store works
// on this model only; the main window keeps its
// widgets in step with it (it subclasses the view, overrides the editor and
// action members to reach its controls, and installs itself with
// SetTopicStoreView). Each store has a default view, which is headless: it keeps every value
// in memory, so the store runs and is tested without widgets.
#include <array>
#include <cstdint>
#include <string>

#include "platform/vcl/classes.h"
#include "project/store/outline.h"
#include "project/store/store_observer.h"

struct TQuickMark {
  int Tag = 0;
  std::string Hint;
};

// The view installed on a store is also one of its observers (see
// TTopicStore::SetView): it hears of every change and failure.
class TTopicStoreView : public TTopicStoreObserver {
 public:
  TTopicStoreView();
  virtual ~TTopicStoreView() = default;
  TTopicStoreView(const TTopicStoreView&) = delete;
  TTopicStoreView& operator=(const TTopicStoreView&) = delete;

  // ---- values of the main window
  std::string CurrentTitle;      // title of the topic on show
  std::string CurrentName;       // its topic name
  std::string ProjectSection;    // section of the application INI named after the project
  int CurrentScreen = 0;         // background of the topic on show
  std::string GlobalPageEdited;  // name of the global page open in place of a topic
  bool LoadRetry = false;        // set when a topic failed to load once
  bool ProjectChanged = false;   // the main window's mark of a changed project
  bool RestorePointEveryChange = false;
  bool FootnotesEnabled = false;
  std::string NoteId, NoteTitle;  // footnote call: identifier and translated title
  TStringList TopicWorkList;      // per-topic working list, emptied for every new topic
  TStringList ModifiedTopics;     // the list of last modified topics
  std::array<TQuickMark, 4> QuickMarks;
  std::string BackHint;          // hint of the back button: last visited title
  bool SharedContentEnabled = false;
  TStringList SharedContentList;
  bool ProjectPanelsEnabled = false;
  bool ProtectionMark = false;   // menu mark of a protected topic
  bool TopicButtonsVisible = false;  // link, lock and exclusion buttons
  bool InlineEditorEnabled = true;
  int NavigationTab = 0;
  // Topic header: panel caption, heading picture (else page picture), context number.
  std::string TopicCaption;
  bool HeadingGlyph = false;
  int ContextNumber = 0;
  std::string HiddenMemo;        // the hidden memo used as a text buffer
  std::string FirstLanguageText;  // first-language editor beside the source in translation work
  int FirstLanguageTag = 0;
  bool TranslationPanelRaised = false;
  bool TranslationOutOfDate = false;

  // ---- the source editor
  virtual std::string EditorText() { return editorText_; }
  virtual void SetEditorText(const std::string& text) { editorText_ = text; }
  virtual bool EditorModified() { return editorModified_; }
  virtual void SetEditorModified(bool modified) { editorModified_ = modified; }
  // Detaches (false) or reattaches (true) the editor's change event.
  virtual void SetEditorChangeEvent(bool attached) {}
  virtual void BeginEditorUpdate() {}
  virtual void EndEditorUpdate() {}
  // Bookmark i (0..9): false when not set.
  virtual bool GetBookmark(int i, int& x, int& y);
  // Sets bookmark i (0..9) at column x and line y (both from 1).
  virtual void SetBookmark(int i, int x, int y);
  virtual void ClearBookmarks();
  // The caret as a character position in the source text (0 is the start).
  virtual int CaretPosition() { return caret_; }
  virtual void SetCaretPosition(int position) { caret_ = position; }
  // The source page is the active page of the topic views.
  virtual bool SourcePageActive() { return true; }
  // The main window shows a topic (a project is on screen).
  virtual bool ShowsTopic() { return showsTopic_; }
  // The source editor's selection, and replacing it by a text.
  virtual std::string SelectedText() { return selection_; }
  virtual void ReplaceSelection(const std::string& text);
  // The topic is edited in the main source editor (not in another editor
  // of the program).
  virtual bool MainSourceEditorInUse() { return true; }
  // The main window's option that makes links open as popups.
  virtual bool PopupLinks() { return PopupLinkOption; }
  bool PopupLinkOption = false;
  // The main window leaves the mode in which links are drawn on the tree.
  virtual void LeaveLinkMode() {}

  // ---- long work
  // The main window's progress panel with its caption and bar (a total of 0:
  // the bar only shows that work goes on), the bar moved, and the panel
  // hidden; the wait cursor while the work runs.
  virtual void ShowProgress(const std::string& caption, std::int64_t total) {
    ProgressCaption = caption;
    ProgressTotal = total;
    ProgressShown = true;
  }
  virtual void StepProgress(std::int64_t position) { ProgressPosition = position; }
  virtual void HideProgress() { ProgressShown = false; }
  virtual void SetWaitCursor(bool waiting) { WaitCursor = waiting; }
  std::string ProgressCaption;
  std::int64_t ProgressTotal = 0, ProgressPosition = 0;
  bool ProgressShown = false;
  bool WaitCursor = false;

  // ---- actions
  virtual void AskCloseRestorePoint() {}
  virtual void SaveFootnotes() {}
  virtual void LoadFootnotes() {}
  virtual void RefreshCurrentTopic() {}
  virtual void ShowFirstNavigationTab() { NavigationTab = 0; }
  // A Yes/No question; the headless view answers No.
  virtual bool AskYesNo(const std::string& text) { return false; }
  // A failure the user must know about (a topic that could not be written, a
  // damaged chain of records).
  virtual void ReportError(const std::string& text) { LastError = text; }
  void StoreError(const std::string& message) override { ReportError(message); }
  std::string LastError;

  // Headless editor state, public so that tests and the default behaviour can set it.
  std::string editorText_;
  bool editorModified_ = false;
  int caret_ = 0;
  std::string selection_;  // replaced in editorText_ at its first occurrence
  bool showsTopic_ = true;
  std::array<std::pair<int, int>, 10> bookmarks_{};
  std::array<bool, 10> bookmarkSet_{};
};

// The view the active store works on: the installed one, else its headless default.
TTopicStoreView& StoreView();
// Installs the main window's view on the active store (nullptr goes back to
// its default); not owned.
void SetTopicStoreView(TTopicStoreView* view);
