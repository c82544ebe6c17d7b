#pragma once
// TNewPrj ("Définition d'un projet Varnel"): the project definition dialog
// that takes a new project's name, folder and first texts and creates it:
// folder, registration, project file, first topics, global pages, project
// INI and settings store; then the project is open.
#include <QDialog>
#include <string>

#include "platform/vcl/graphics.h"
#include "tools/options/project_wizard.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// The owner named in a new project's copyright: the user's full name from the
// password database, else the login name ($USER).
std::string ProjectOwnerName();
// The project folder as typed: trimmed, "\" read as "/", final separators
// removed.
std::string TypedProjectFolder(const std::string& typed);
// The name field's rule: MakeIdentifier, a leading digit replaced by "_".
std::string ProjectNameFromTyped(const std::string& typed);
// The first title's rule: leading blanks removed, markup delimiters masked,
// "0" in front of a title starting with a digit from 1 to 9.
std::string FirstTitleFromTyped(const std::string& typed);

class TNewPrj : public QDialog {
 public:
  explicit TNewPrj(QWidget* owner);

  QLineEdit* Name = nullptr;
  QLineEdit* repertoire = nullptr;
  QToolButton* browse = nullptr;
  QLineEdit* Copyright = nullptr;
  QLineEdit* Rubrique = nullptr;
  QLineEdit* Titre = nullptr;
  QLineEdit* Sujet = nullptr;
  QCheckBox* ckFig = nullptr;
  QCheckBox* ckGlos = nullptr;
  QPushButton* fixedColour = nullptr;
  QPushButton* scrollingColour = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  // What the wizard chose.
  TWizardResult Wizard;

  void SetColours(TColor fixedZone, TColor scrollingZone);
  // "Valider": the checks, then CreateProject; the dialog stays open when a
  // check fails.
  void ValiderClick();
  // Creates, registers and opens the project; false when nothing was created
  // (the name was registered: the author may open that project instead).
  bool CreateProject();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void NameChange();
  void RubriqueChange();
  TColor fixed_ = 0xFFCC99, scrolling_ = clWhite;
};
