#pragma once
// TFRestaure ("Gestionnaire de restauration"): the restore points of a
// project, newest first, each shown by its comment with a padlock when
// protected and a seal for an official version; "Restaurer" returns the
// current point, "Supprimer " deletes the selected unprotected points after a
// question, the protection button protects or unprotects the selection.
#include <QDialog>
#include <functional>
#include <string>

#include "platform/vcl/classes.h"
#include "platform/vcl/dialogs.h"

class QGroupBox;
class QListWidget;
class QPushButton;

class TFRestaure : public QDialog {
 public:
  // The points of the folder (the open project's when '').
  TFRestaure(QWidget* owner, const std::string& projectFolder);
  ~TFRestaure() override;

  QGroupBox* group = nullptr;
  QListWidget* listbox1 = nullptr;
  QPushButton* restaurer = nullptr;
  QPushButton* annuler = nullptr;
  QPushButton* efface = nullptr;
  QPushButton* protege = nullptr;
  // The question before deleting; a message box unless a caller answers.
  std::function<TModalResult(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons)> AskUser;

  // The points listed again from the folder.
  void FillList();
  // The name of the point on the current line; '' when none.
  std::string CurrentPoint() const;
  // Enables the buttons for the current line.
  void LineClicked();
  void DeleteSelected();
  void ToggleProtection();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::string folder_;  // "RESTAURATION.VRN/" of the project
  std::string projectFolder_;
  TStringList names_;
};

// Prunes the folder's points to "maxrestauration" of "CONFIG" (default 50),
// then shows the manager for the project folder ('' the open project's).
// True with the chosen point's name (file name without ".rst"); false, with
// '' , when cancelled or nothing was chosen.
bool ChooseRestorePoint(QWidget* owner, const std::string& projectFolder, std::string& point,
                        const std::function<TModalResult(const std::string&, TMsgDlgType, TMsgDlgButtons)>& ask = {});
