#pragma once
// What the ribbon's pages need of the main window: the state they show and
// its commands, reached by the name of the main window's handler. The main
// window implements it; tests put a recording fake in its place.
#include <string>

// The state a page shows, read at each refresh.
struct TRibbonPageContext {
  bool ProjectOpen = false;
  // The project has a current topic.
  bool HasCurrentTopic = false;
  // A deleted topic can be brought back.
  bool CanRecoverTopic = false;
  // The source editor is read-only (a protected topic) / has a selection.
  bool SourceReadOnly = false;
  bool SourceHasSelection = false;
  // A French spelling dictionary is installed.
  bool SpellCheckAvailable = false;
  // The visual editor's page is shown.
  bool EditorPageActive = false;
  // The panels of hidden components and of notes are shown.
  bool ComponentsShown = false;
  bool NotesShown = false;
  // The navigation tab of the tree: 0 topics, 1 shared contents.
  int NavigationTab = 0;
  // The selected line of the outline (1 is the project's root).
  int SelectedLine = 0;
  // The selected topic's context number; 0 when it has none (reading it never gives one).
  int ContextNumber = 0;
  // The shared content being edited ("GLOBALENTETE", ...); empty when none.
  std::string EditedSharedPage;
  // The settings store's entry "Projet.nosource"; empty when there is no store.
  std::string NoSourceEntry;
  // The language being edited.
  std::string CurrentLanguage;
};

class TRibbonCommands {
 public:
  virtual ~TRibbonCommands() = default;
  virtual TRibbonPageContext Context() = 0;
  // Runs the main window's command `command` (the name of its handler), with
  // its argument when it takes one. A command that is not built yet tells the
  // author so; none does nothing in silence.
  virtual void Run(const std::string& command, const std::string& argument = std::string()) = 0;
  // Switches the tree's navigation tab.
  virtual void SetNavigationTab(int tab) = 0;
  // Whether no topic but the current one holds the context number; gives it to the current topic.
  virtual bool IsContextNumberFree(int number) = 0;
  virtual void SetContextNumber(int number) = 0;

  // What the author is asked (tests answer in place of the dialogs).
  virtual bool AskText(const std::string& caption, const std::string& prompt, int maxLength, std::string& text) = 0;
  virtual bool Confirm(const std::string& text) = 0;
  virtual void ShowError(const std::string& text) = 0;
  virtual bool AskModelName(std::string& category, std::string& name) = 0;

  // Saving the open project as a model: the work folder (ending with '/'),
  // the notification box, and the silent archive writer (false on failure).
  virtual std::string WorkFolder() = 0;
  virtual void ShowBusy(const std::string& text) = 0;
  virtual void HideBusy() = 0;
  virtual bool WriteModel(const std::string& archive) = 0;
};
