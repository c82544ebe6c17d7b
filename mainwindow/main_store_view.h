#pragma once
// The main window as the topic store sees it: the store's view model with its
// editor members reaching the source editor `Page` and its actions reaching
// the window. The outlines stay the view's models; the window draws them.
#include "project/store/store_view.h"

class TMainForm;

// It also follows the store's announcements: the window's state of the
// project, the topic rewritten behind the editor and the list of last
// modified topics are brought up to date once per finished edit.
class TMainStoreView : public TTopicStoreView {
 public:
  explicit TMainStoreView(TMainForm* form) : form_(form) {}

  std::string EditorText() override;
  void SetEditorText(const std::string& text) override;
  bool EditorModified() override;
  void SetEditorModified(bool modified) override;
  void SetEditorChangeEvent(bool attached) override;
  void BeginEditorUpdate() override;
  void EndEditorUpdate() override;
  bool GetBookmark(int i, int& x, int& y) override;
  void SetBookmark(int i, int x, int y) override;
  void ClearBookmarks() override;
  int CaretPosition() override;
  void SetCaretPosition(int position) override;
  bool SourcePageActive() override;
  bool ShowsTopic() override;
  std::string SelectedText() override;
  void ReplaceSelection(const std::string& text) override;
  void LeaveLinkMode() override;

  void AskCloseRestorePoint() override;
  void SaveFootnotes() override;
  void LoadFootnotes() override;
  void RefreshCurrentTopic() override;
  void ShowFirstNavigationTab() override;
  bool AskYesNo(const std::string& text) override;
  void ReportError(const std::string& text) override;
  // The progress panel: a caption and a bar in the status bar.
  void ShowProgress(const std::string& caption, std::int64_t total) override;
  void StepProgress(std::int64_t position) override;
  void HideProgress() override;
  void SetWaitCursor(bool waiting) override;

  void StoreChanged(const TStoreChanges& changes) override;

 private:
  // The window's own state of the project follows the store's.
  void ProjectOpened(bool open);

  TMainForm* form_;
};
