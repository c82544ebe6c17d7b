#pragma once
// The outline chooser of link targets: the project's outline as a tree read
// from its ".RUB" dump, a search, a bookmark of the chosen topic, a window to
// show it in, or a topic of another project.
#include <QDialog>
#include <memory>
#include <string>
#include <vector>

#include "services/toolbox/link_dialog_codes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TImageTopic;

class TDlgRub : public QDialog {
 public:
  explicit TDlgRub(QWidget* owner);
  ~TDlgRub() override;

  QLabel* thecaption = nullptr;
  QToolButton* fermer = nullptr;
  QLineEdit* recherche = nullptr;
  QPushButton* suivante = nullptr;  // "Occurence suivante"
  QTreeWidget* Outline = nullptr;
  QCheckBox* CheckSignet = nullptr;
  QComboBox* cibles = nullptr;
  QCheckBox* CheckFenetre = nullptr;
  QComboBox* fenetres = nullptr;
  QPushButton* AutreProjet = nullptr;
  QPushButton* Valider = nullptr;

  // Another project chosen: its name (at most 20 characters) and help file.
  bool OtherProject = false;
  std::string OtherName;      // cut to 20 characters, as jumps write it
  std::string OtherFullName;  // as registered: its files are found by it
  std::string OtherHelpFile;

  // Fills the tree from outline lines (one tab per level below the first).
  void LoadOutlineText(const std::string& text);
  // Selects tree line `index` (1 the root, which gives the first topic).
  void SelectLine(int index);
  int SelectedLine() const;
  std::string SelectedTitle() const;
  // Searches from line `from` (from 2) for the first title holding the field's text.
  bool SearchFrom(int from);
  void FindNext();
  // The choice of another project: asks for a project and shows its outline.
  void ChooseOtherProject();
  // The title, or title ">" bookmark when the bookmark box is ticked.
  std::string Target() const;
  // The chosen window when the window box is ticked; empty otherwise.
  std::string Window() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void ShowBookmarks();
  std::vector<QTreeWidgetItem*> lines_;  // tree order, index 0 is line 1
  int lastHit_ = 0;
  std::unique_ptr<TImageTopic> topic_;
  bool wasProtected_ = false;
  QPoint from_;
};

// The title (or title ">" bookmark) of a topic of this project; empty when
// cancelled. The outline dumps are written first (when they changed).
std::string ChooseTopicTarget();
// Every choice: the target, its position, another project's help file and
// name, or ">" and a window. An empty target when cancelled.
TLinkTargetChoice ChooseLinkTarget();
// A jump into another project's topic; empty when cancelled or when the
// chosen project is this one. The other help file joins the baggage list.
std::string ChooseTopicInOtherProject();
// Adds a file to the project's files that go with the help file, once.
void AddToBaggage(const std::string& file);
