#pragma once
// What the insert and publish pages need of the main window, as a small
// interface the main window implements (and a test replaces by a recorder).
// A command is named after the main window's handler that runs it; the main
// window answers a command it has not built yet with "pas encore disponible".
#include <QString>
#include <functional>
#include <string>

class QGridLayout;
class QHBoxLayout;
class QToolButton;
class QWidget;
class TeCustomForm;
class TRibbonGroup;

class TPageCommands {
 public:
  virtual ~TPageCommands() = default;
  // Runs the main window's command named `command` (its handler's name).
  virtual void Run(const std::string& command) = 0;
  // Shows an error that ended a command.
  virtual void ShowError(const std::string& text) = 0;
};

// A group of a page: its controls fill two rows, column after column, so
// that the pages fit the window's width.
struct TPageGroup {
  TRibbonGroup* Panel = nullptr;
  QGridLayout* Grid = nullptr;
  int Count = 0;
  // Places a control (of the group's panel) in the next cell; `span` cells
  // for a wide one, which then starts a column of its own.
  void Add(QWidget* control, int span = 1);
};
// Appends a group captioned `caption` to the page's row.
TPageGroup AddPageGroup(TeCustomForm* page, QHBoxLayout* pageRow, const QString& caption);
// A flat button of a group, named `name`, with its caption (may be empty),
// hint and key tip (none when `letters` is empty); a click and its key tip
// both run `click`.
QToolButton* AddPageButton(TeCustomForm* page, TPageGroup& group, const char* name, const QString& caption,
                           const QString& hint, const QString& letters, std::function<void()> click);
