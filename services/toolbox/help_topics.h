#pragma once
// The program's own help and the stack of its page names.
//
// The help is a set of HTML pages shown by a help viewer; a page is named by
// its path inside the help, with forward slashes ("html/introduction.htm",
// optionally followed by "#" and an anchor). Which page F1 opens depends on
// what the user is doing: each dialog pushes its page while it is open and
// pops it when it closes, so the page of the window underneath comes back.
// One stack serves the whole program; the main form makes it over the help
// viewer when it is created.
#include <string>

#include "platform/vcl/classes.h"

// The help viewer as the stack sees it. The main window supplies one; other
// implementations serve tests.
class THookHelpSystem {
 public:
  virtual ~THookHelpSystem() = default;
  // Where the help lives (a folder of pages, ending with '/').
  virtual std::string HelpFile() const = 0;
  // Shows a page of the help.
  virtual void ShowTopic(const std::string& page) = 0;
  // Shows the page that a numeric help context stands for.
  virtual void ShowContext(int context) = 0;
  // The help's search, contents and index pages.
  virtual void ShowSearch() = 0;
  virtual void ShowContents() = 0;
  virtual void ShowIndex() = 0;
};

// The stack of help page names.
class TkaskF1 {
 public:
  // Empty stack over the help viewer (not owned; may be missing, in which
  // case showing does nothing).
  explicit TkaskF1(THookHelpSystem* helpSystem);
  TkaskF1(const TkaskF1&) = delete;
  TkaskF1& operator=(const TkaskF1&) = delete;

  // The page F1 shows: the top of the stack, or empty.
  std::string CurrentHelpTopic;
  // The stack, bottom first.
  TStringList Topics;
  THookHelpSystem* HelpSystem;

  // Pushes the page name (the same name may be there already) and makes it current.
  void PushTopic(const std::string& page);
  // Removes the top name; the new top, or nothing, becomes current. Nothing
  // on an empty stack.
  void PopTopic();
  // Shows the current page through the viewer.
  void ShowTopic();
  void ShowSearch();
  void ShowContents();
  void ShowIndex();
};

// The page of the main window, shown by F1 whenever the stack holds nothing.
inline constexpr const char* kMainHelpPage = "html/introduction.htm";

// The program's one stack; nullptr until the main form has made it.
TkaskF1* HelpTopics();
// The main form installs its stack here (not owned) and removes it (nullptr) when it goes.
void SetHelpTopics(TkaskF1* stack);

// What F1 does: shows the current page of the program's stack, or the main
// window's page when the stack is empty; nothing without a stack or viewer.
void ShowCurrentHelp();
// Shows a page, or a numeric context, of the program's help through the
// stack's viewer, leaving the stack as it is; nothing without one.
void ShowHelpPage(const std::string& page);
void ShowHelpContext(int context);
