#pragma once
// The floating formatting toolbar of the source editor: a small window at the
// mouse over a selection, whose controls set an action code, hide it and ask
// the main window to format the selection (TEditorDialogHost::ApplyFormatTool).
// The toolbar changes no text itself.
#include <QWidget>
#include <array>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class QComboBox;
class QFrame;
class QHBoxLayout;
class QMenu;
class QTabBar;
class QToolButton;

class TFtool : public QWidget {
 public:
  TFtool();

  // The action chosen last; -1 while the font dialog is open or after it was cancelled.
  int ActionCode = 0;
  // Classes applied most recently, the most recent first (kept by the main window).
  std::vector<std::string> ClassHistory;
  // The hint of the component button clicked last.
  std::string ComponentText;
  // The font choice of "Enrichir".
  std::string FontName, FontSize;
  std::array<bool, 4> FontStyles{};  // bold, italic, underline, strike-out
  TColor TextColor = 0, BackColor = 0;
  bool TextColorSet = false, BackColorSet = false;
  // -1: the class was chosen since the last action; else the action it was last applied with.
  int CssTag = 0;

  QFrame* p2 = nullptr;
  QFrame* Panel1 = nullptr;
  QFrame* Panel2 = nullptr;
  QFrame* Panel4 = nullptr;
  QFrame* Panel10 = nullptr;
  QComboBox* css = nullptr;
  QToolButton* tfXPButton4 = nullptr;
  QToolButton* tfXPButton11 = nullptr;
  QToolButton* tfXPButton12 = nullptr;
  QToolButton* enrichi = nullptr;
  QToolButton* key = nullptr;
  QToolButton* tfXPButton5 = nullptr;
  QToolButton* sbbkg = nullptr;
  QToolButton* sbtlistnum = nullptr;
  QToolButton* sbtlistpuce = nullptr;
  QToolButton* tfXPButton15 = nullptr;
  QToolButton* taghtml = nullptr;
  QToolButton* expand = nullptr;
  QToolButton* link = nullptr;
  QToolButton* tfXPButton13 = nullptr;
  QToolButton* btnet = nullptr;
  QToolButton* macro = nullptr;
  QToolButton* rubs = nullptr;
  QComboBox* signets = nullptr;
  QToolButton* linksignet = nullptr;
  QComboBox* links = nullptr;
  QTabBar* scripts = nullptr;
  QWidget* barre_script = nullptr;
  QToolButton* templ = nullptr;  // "template"
  QToolButton* tfXPButton9 = nullptr;
  QToolButton* tfXPButton10 = nullptr;
  QToolButton* sbif = nullptr;
  QToolButton* tfXPButton3 = nullptr;
  QToolButton* tfXPButton6 = nullptr;
  QToolButton* tfXPButton7 = nullptr;
  QToolButton* tfXPButton8 = nullptr;
  QMenu* Popuptitre = nullptr;
  QMenu* poppara = nullptr;
  QMenu* PopupTag = nullptr;

  // Sets the action code, hides the toolbar and has the selection formatted.
  void Act(int code);
  // Refills the component tabs from the catalogue.
  void LoadComponentBar();
  // The component bar: emptied, then one button per script of the tab.
  void ClearComponentButtons();
  QToolButton* AddComponentButton(const std::string& caption, const std::string& hint);
  // Refills the class box, the bookmarks and the component bar.
  void Refresh();
  // "Enrichir": the quick font dialog, then the action when confirmed.
  void ChooseFont();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void PassKeyToEditor(QKeyEvent* event);
  void FillClasses();
  QHBoxLayout* barLayout_ = nullptr;
};

// Shows the toolbar at the mouse pointer, 20 pixels lower, making it on first
// use. `selectionHoldsCode`: the selection holds "<<" and ")>>".
void ShowEditorToolbar(bool selectionHoldsCode);
// Hides the toolbar when it exists.
void HideEditorToolbar();
// The toolbar, nullptr before its first showing (or after it was closed).
TFtool* EditorToolbar();
// Frees the toolbar (at the program's end).
void FreeEditorToolbar();
