#pragma once
// The two small dialogs that name or pick a template of the template library:
// TDlgSaveModele asks for the description of a template being saved and makes
// its name; TDlgOpenModele lists one section's templates with the script
// templates and returns the one chosen.
#include <QDialog>
#include <string>
#include <vector>

#include "styles/templates/engine/topic_templates.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TDlgSaveModele : public QDialog {
 public:
  TDlgSaveModele(QWidget* owner, const std::string& section);
  QGroupBox* Groupe = nullptr;
  QLineEdit* Detail = nullptr;
  QCheckBox* global = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Annuler = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TDlgOpenModele : public QDialog {
 public:
  TDlgOpenModele(QWidget* owner, const std::string& section, std::vector<TTemplateChoice> choices);
  QGroupBox* Groupe = nullptr;
  QListWidget* liste = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Annuler = nullptr;
  // The chosen line's key or path; '' with no line selected.
  std::string ChosenKey() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::vector<TTemplateChoice> choices_;  // what stands behind each line of `liste`
};

// Asks for a template's description (section "Standard", "Popup" or "Objet");
// true when confirmed, with the name made from it and the description.
bool AskTemplateName(QWidget* owner, const std::string& section, std::string& name, std::string& description);
// Lets the author pick a template of a section; true when a line was chosen,
// with its name (or a script template's full path).
bool SelectTemplate(QWidget* owner, const std::string& section, const std::string& projectFolder,
                    const std::string& workFolder, const std::string& projectName, std::string& chosen);
