#pragma once
// TeInserer: the ribbon page of the "&Insérer" tab. It inserts pictures,
// shared contents, tables, formatting codes, menus, buttons, links and
// components into the current topic, in the source editor as markup or
// numbered commands, in the visual editor as editor objects; and it shows the
// component catalogue ("composants.ini") as tabs of component buttons.
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "mainwindow/ribbon/page_commands.h"
#include "mainwindow/ribbon/ribbon_page.h"

class QComboBox;
class QMenu;
class QTabBar;
class QToolButton;

// What the insert page needs of the main window and the project.
class TInsertPageHost : public TPageCommands {
 public:
  // True while the source editor is shown (else the visual editor).
  virtual bool SourceMode() = 0;
  // Command 21 of the numbered command dispatcher.
  virtual void Execute21(const std::string& argument) = 0;
  // The current component reference (inserted by command 21 with "152") and
  // the last script component.
  virtual void SetComponentReference(const std::string& reference) = 0;
  // Visual editor: an object of markup kind `kind` with its parameters.
  virtual void InsertEditorObject(const std::string& kind, const std::string& parameters) = 0;
  // Visual editor: a piece of markup.
  virtual void InsertMarkupInEditor(const std::string& markup) = 0;
  // Source editor: the selection, and replacing it (at the caret when none).
  virtual std::string SelectedText() = 0;
  virtual void ReplaceSelection(const std::string& text) = 0;
  // The project's label of a component ("composant." + name, else the name).
  virtual std::string ComponentLabel(const std::string& name) = 0;
  virtual std::vector<std::string> SharedContents() = 0;
  // The work folder's "SYSTEM.VRN/" and the open project's folder (ending in
  // "/") and name.
  virtual std::string SystemFolder() = 0;
  virtual std::string ProjectFolder() = 0;
  virtual std::string ProjectName() = 0;
  // The names of the known projects.
  virtual std::vector<std::string> KnownProjects() = 0;
  // The project model's folder (ending in "/") when its help is shown, else empty.
  virtual std::string ModelHelpFolder() = 0;
  // The path of a script file (empty when not found).
  virtual std::string FindScript(const std::string& name) = 0;
  // Opens a document with its program.
  virtual void OpenDocument(const std::string& path) = 0;
  // Shows a page of the program's help.
  virtual void ShowHelpPage(const std::string& page) = 0;
  // The catalogue changed: the main window rebuilds its component menu.
  virtual void ComponentsChanged() = 0;
};

class TeInserer : public TeCustomForm {
 public:
  explicit TeInserer(TInsertPageHost& host, QWidget* parent = nullptr);

  // The catalogue's tabs: other projects' tabs hidden, the open project's
  // first, "tool." tabs left to the tool bar.
  void LoadComponentTabs();
  // The buttons of the selected tab.
  void LoadComponentButtons();
  // Opens the ".chm" or ".hlp" help beside a component's script, if any.
  void ShowComponentHelp(int index);
  // A click on a component button.
  void barre_scriptClick(int index);

  // The component reference of each entry of the `menu` box.
  static const char* const kMenuReferences[12];

  QTabBar* ComponentTabs() const { return scripts_; }
  const std::vector<QToolButton*>& ComponentButtons() const { return buttons_; }
  QMenu* HtmlMenu() const { return htmlMenu_; }
  // Script headers read since the start (a second look at an unchanged file reads none).
  static int HeaderReads();

  std::string HelpPage() const override { return "html/inserer.htm"; }

 private:
  // Inserts component `reference` in source mode, or object `kind` (with the
  // reference as parameters when `withReference`) in visual mode.
  void Component(const std::string& reference, const std::string& visualKind, bool withReference = false);
  // Source mode: `source`; visual mode: object `visualKind`.
  void Either(const std::function<void()>& source, const std::string& visualKind);
  void Markup(const std::string& markup, const std::string& visualKind);
  void Guarded(const std::function<void()>& action);
  std::string ComponentHint(const std::string& entry);
  QString ComponentIcon(const std::string& entry, const std::string& hint);

  TInsertPageHost& host_;
  QTabBar* scripts_ = nullptr;
  QWidget* bar_ = nullptr;
  std::vector<QToolButton*> buttons_;
  QComboBox* partages_ = nullptr;
  QComboBox* menu_ = nullptr;
  QComboBox* smartlink_ = nullptr;
  QMenu* htmlMenu_ = nullptr;
};
