#pragma once
// The viewer of the program's own help: a window of its own with a browser,
// made the first time a page is asked for. The help is a folder of HTML
// pages; a page name is a path inside it ("html/introduction.htm", with an
// optional "#" and anchor). A page that is not there shows a short notice in
// its place. Links to the system's schemes inside help pages are handled
// like those of the main window's help pane.
//
// A bar above the page offers the contents ("html/sommaire.htm"), the index
// (made from the pages' index words) and a search over the pages' text; a
// numeric help context shows the page the help's table of contexts names.
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "services/toolbox/help_pages.h"
#include "services/toolbox/help_topics.h"

class QLineEdit;
class QTemporaryDir;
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
  // The page the table of contexts names; the contents for a context it
  // does not list.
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
  // The search field of the bar, nullptr until the window exists.
  QLineEdit* SearchField() const { return search_; }
  // Shows the pages that hold every word of the query.
  void Search(const QString& query);

  // The contents page of the help.
  static constexpr const char* kContentsPage = kHelpContentsPage;

 private:
  void Show(const std::string& address);
  void MakeWindow();
  // Writes a page made here (index, search) and shows it.
  void ShowMadePage(const char* fileName, const QString& html);

  std::string folder_;
  std::function<void(TUniversalBrowser*)> linkHandler_;
  std::unique_ptr<QWidget> window_;
  std::unique_ptr<TUniversalBrowser> browser_;
  std::unique_ptr<QTemporaryDir> madePages_;
  QLineEdit* search_ = nullptr;
};
