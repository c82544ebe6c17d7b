#pragma once
// The viewer of the program's own help: a window of its own with a browser,
// made the first time a page is asked for. The help is a folder of HTML
// pages; a page name is a path inside it ("html/introduction.htm", with an
// optional "#" and anchor). A page that is not there shows a short notice in
// its place. Links to the system's schemes inside help pages are handled
// like those of the main window's help pane.
#include <functional>
#include <memory>
#include <string>

#include "services/toolbox/help_topics.h"

class QWidget;
class TUniversalBrowser;

class THelpWindow : public THookHelpSystem {
 public:
  // `helpFolder` ends with '/'. `linkHandler` receives the window's browser
  // when a link is intercepted there.
  THelpWindow(std::string helpFolder, std::function<void(TUniversalBrowser*)> linkHandler);
  ~THelpWindow() override;

  std::string HelpFile() const override { return folder_; }
  void ShowTopic(const std::string& page) override;
  // The help has no table of numeric contexts; a context shows its first page.
  void ShowContext(int context) override;
  void ShowSearch() override;
  void ShowContents() override;
  void ShowIndex() override;

  // The address shown for a page name: the page's file, or a notice that it
  // is missing (made up as a "data:" address).
  std::string PageAddress(const std::string& page) const;
  // The window, nullptr until a page was first shown.
  QWidget* Window() const { return window_.get(); }
  TUniversalBrowser* Browser() const { return browser_.get(); }

 private:
  void Show(const std::string& address);

  std::string folder_;
  std::function<void(TUniversalBrowser*)> linkHandler_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<TUniversalBrowser> browser_;
};
