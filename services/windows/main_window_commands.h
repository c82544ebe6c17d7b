#pragma once
// What dialogs and commands outside the main window may ask of it. The main
// window implements this class and installs itself for as long as it lives;
// without it every answer is the one of a program that shows no window: no
// project open, nothing to show, no parent for dialogs, nothing opened.
// Code outside the main window's folder never reaches into the window's
// widgets; it asks here (the layer check enforces it).
#include <string>

class QWidget;
class QsciScintilla;
class TIniFile32;

class TMainWindowCommands {
 public:
  TMainWindowCommands() = default;
  virtual ~TMainWindowCommands() = default;
  TMainWindowCommands(const TMainWindowCommands&) = delete;
  TMainWindowCommands& operator=(const TMainWindowCommands&) = delete;

  // The window that owns the dialogs opened on its behalf.
  virtual QWidget* DialogParent() { return nullptr; }
  // The text of the window's status bar.
  virtual void SetStatusText(const std::string& text) { (void)text; }

  // ---- the project on show
  virtual bool IsProjectOpen() { return false; }
  // Opens the project file in the window (closing the one on show); true when it opened.
  virtual bool OpenProject(const std::string& file) {
    (void)file;
    return false;
  }
  // Saves and closes the project on show.
  virtual void CloseProject() {}
  // The project's compile-state INI (".vri") while a project is shown.
  virtual TIniFile32* CompileIni() { return nullptr; }

  // ---- topics and views
  // Selects the outline line in the tree, which shows its topic.
  virtual void SelectTopic(int outlineLine) { (void)outlineLine; }
  // The tree drawn again from the outline.
  virtual void RefreshTree() {}
  // The topic views (0 the source page, 1 the preview, 2 the HTML view):
  // the one on show (-1 without a window) and the one to bring forward.
  virtual int TopicView() { return -1; }
  virtual void ShowTopicView(int index) { (void)index; }
  // The topic's source editor, and the markup editor that insertions work
  // on (the source editor unless another markup editor made itself the target).
  virtual QsciScintilla* SourceEditor() { return nullptr; }
  virtual QsciScintilla* MarkupEditor() { return nullptr; }
  // The project options opened on a page (3: the style sheets); nothing
  // without a window.
  virtual void ShowProjectOptions(int page) { (void)page; }
};

// The installed main window, else the windowless default.
TMainWindowCommands& MainWindowCommands();
// Installs the main window (nullptr puts the default back); not owned.
void SetMainWindowCommands(TMainWindowCommands* commands);
