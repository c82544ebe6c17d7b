#pragma once
// The help-compiler step as the author sees it: the console window, message
// boxes, the contents file's progress window, and the main window's status
// field, views and outline.
#include <memory>

#include "publish/help/help_build_view.h"

class QProgressDialog;

class TDialogHelpBuildView : public THelpBuildView {
 public:
  TDialogHelpBuildView();
  ~TDialogHelpBuildView() override;
  bool RunConsole(const std::string& title, const TProgramCall& call, const TConsoleJudge& judge, bool visible,
                  TConsoleOutcome& outcome) override;
  void ShowMessage(const std::string& text) override;
  void ShowStopDialog(const std::string& title, const std::string& text) override;
  void SetStatusText(const std::string& text) override;
  void BeginProgress(const std::string& caption, int maximum) override;
  void StepProgress() override;
  void EndProgress() override;
  void ShowStoppedTopic(int outlineIndex) override;
  void UpdateHelpContext() override;
  void SelectOutlineEntry(int index) override;
  void ShowWebResult(bool showPage) override;
  void EraseHtmlModified() override;
  void SetHtmlModified(bool modified) override;
  bool HtmlPageShown() override;
  void ShowBrowserMissing() override;

 private:
  std::unique_ptr<QProgressDialog> progress_;
};
