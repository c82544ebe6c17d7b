#pragma once
// The compile log's viewer in the main window's log panel: a web view made
// when the panel is first shown, disabled for the rest of the run when it
// cannot be made. Its context menu saves and prints the page.
#include <memory>

#include "project/object/compile_log.h"

class QWidget;
class TWebHost;

class TLogPanelViewer : public TLogViewer {
 public:
  // The panel is the main window's; not owned.
  explicit TLogPanelViewer(QWidget* panel);
  ~TLogPanelViewer() override;

  void SetVisible(bool visible) override;
  bool IsVisible() const override;
  void Navigate(const std::string& file) override;
  bool IsBusy() const override;
  void Print() override;
  std::string AskSaveFile(const std::string& folder) override;
  bool Disabled() const { return disabled_; }
  // The browser while the viewer is shown; nullptr before and after.
  TWebHost* Browser() const { return browser_.get(); }

 private:
  QWidget* panel_;
  std::unique_ptr<TWebHost> browser_;
  bool disabled_ = false;
};
