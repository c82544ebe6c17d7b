#pragma once
// TDlgOuvre ("Sélection d'un projet Varnel"): the registered projects, with
// the creation date and description of the current one (the description is
// edited in place), the projects in progress on a first tab and every project
// with a tick (shown or hidden) on a second; buttons to open, to restore a
// damaged project, to make a new one and to connect a project copied from
// another machine. The caller reads the modal result and the current line:
// 1 open ("Ouvrir", Enter), 2 cancel (Escape, and after "Nouveau..." or
// "Connecter ..."), 4 compact the register, 5 restore ("Restaurer ...").
#include <QDialog>
#include <functional>
#include <string>

#include "platform/vcl/classes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

class TDlgOuvre : public QDialog {
 public:
  explicit TDlgOuvre(QWidget* owner);
  ~TDlgOuvre() override;

  QTabBar* tab = nullptr;
  QStackedWidget* book = nullptr;
  QListWidget* listesujet = nullptr;
  QListWidget* all = nullptr;
  QLabel* titre = nullptr;  // the dialog's title label ("Ouvrir", "&Effacer" for deletion)
  QLabel* name = nullptr;
  QLineEdit* Date = nullptr;
  QLineEdit* Sujet = nullptr;
  QPushButton* okbtn = nullptr;
  QPushButton* cancelbtn = nullptr;
  QPushButton* nouveau = nullptr;
  QPushButton* connected = nullptr;
  QPushButton* eREstaure = nullptr;
  QPushButton* compact = nullptr;  // "Déréférencer projets effacés", result 4
  QToolButton* aide_open = nullptr;
  QGroupBox* apercu = nullptr;

  // What "Nouveau..." and "Connecter ..." run (the main window's new-project
  // and recover-project commands).
  std::function<void()> OnNewProject;
  std::function<void()> OnConnectProject;

  // The shown projects in `listesujet`, the title selected (else the first line).
  void FillShownProjects(const std::string& select);
  // These titles in `listesujet`, the title selected (else the first line).
  void FillList(const TStringList& names, const std::string& select);
  // Every registered project in `all`, ticked when shown.
  void FillAllProjects();
  // The title of the current line up to its first carriage return; '' without one.
  std::string CurrentTitle() const;
  // Shows the current project's name, creation date and description.
  void ShowSelection();
  // The plain chooser: no tabs, no "Nouveau...", "Connecter ..." nor "Restaurer ...".
  void SetChooserLook();
  // Prepared for deleting: title and OK button "&Effacer", several lines
  // selectable, the compact button shown.
  void SetDeleteLook();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void ShowProject(const std::string& title);
  void AllItemChanged();
  bool filling_ = false;
};

// The plain chooser over the projects shown, the first selected; true with
// the chosen title on "Ouvrir".
bool ChooseProjectDialog(QWidget* owner, std::string& title);
