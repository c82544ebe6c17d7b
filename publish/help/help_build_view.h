#pragma once
// What the help-compiler step and the opening of results show the author and
// ask of the main window. The user interface implements it
// (TDialogHelpBuildView: the console window, message boxes, the main
// window's status field and views); the default runs programs without a
// window and shows nothing, so the step runs headless and in tests.
#include <string>

#include "publish/help/console_run.h"

class THelpBuildView {
 public:
  virtual ~THelpBuildView() = default;

  // Runs the program in the console window titled `title`, which shows its
  // lines as they come; true when `judge` accepts the run. A failed run
  // leaves the window open on its lines until the author closes it. With
  // `visible` false the window runs off screen and closes at the end
  // whatever the verdict; the time limit then still applies.
  virtual bool RunConsole(const std::string& title, const TProgramCall& call, const TConsoleJudge& judge,
                          bool visible, TConsoleOutcome& outcome) {
    (void)title, (void)visible;
    return RunConsoleProgram(call, outcome, kConsoleTimeLimitMs, judge);
  }

  // A plain message box with OK.
  virtual void ShowMessage(const std::string& text) { (void)text; }
  // The information dialog shown when a run stopped.
  virtual void ShowStopDialog(const std::string& title, const std::string& text) { (void)title, (void)text; }
  // The main window's status field.
  virtual void SetStatusText(const std::string& text) { (void)text; }

  // The small progress window of the contents file.
  virtual void BeginProgress(const std::string& caption, int maximum) { (void)caption, (void)maximum; }
  virtual void StepProgress() {}
  virtual void EndProgress() {}

  // ---- the main window
  // After a stopped run: the topic panel left, the topic in error selected
  // (its outline entry, 0 when it is not in the outline).
  virtual void ShowStoppedTopic(int outlineIndex) { (void)outlineIndex; }
  // The main window's "Mise à jour HelpContext" command.
  virtual void UpdateHelpContext() {}
  // The outline's selection moves to the entry.
  virtual void SelectOutlineEntry(int index) { (void)index; }
  // The web result: the main window's HTML view, and with `showPage` the
  // current topic's published page in it.
  virtual void ShowWebResult(bool showPage) { (void)showPage; }
  // The compile-state INI's section "HTML Modified": erased, or its key
  // "yes" set.
  virtual void EraseHtmlModified() {}
  virtual void SetHtmlModified(bool modified) { (void)modified; }

  // ---- opening results
  // The main window shows its HTML page; then the text of its address box.
  virtual bool HtmlPageShown() { return false; }
  virtual std::string AddressText() { return {}; }
  // "Navigateur Web introuvable": the message, then the web options.
  virtual void ShowBrowserMissing() {}
};

THelpBuildView& HelpBuildView();
// Installs the user interface's view (not owned); nullptr puts the default back.
void SetHelpBuildView(THelpBuildView* view);
