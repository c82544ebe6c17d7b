#pragma once
// TDlgBKG ("Division"): the form of a division's opening code. "Défaut"
// gives the box (size, background colour and picture, border), "Style" the
// CSS class, "Html - Chm" the header of an expandable box.
#include <QDialog>
#include <functional>
#include <string>

#include "objects/dialogs/object_dialog_support.h"
#include "objects/values/object_values.h"
#include "platform/vcl/graphics.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

class TDlgBKG : public QDialog {
 public:
  explicit TDlgBKG(QWidget* owner);

  void Load(const TDivValues& values);
  TDivValues Values() const;
  // Fills both class lists with the project's class names.
  void FillClasses();

  QTabWidget* Pages = nullptr;  // "Défaut", "Style", "Html - Chm"
  QSpinBox* Largeur = nullptr;
  QSpinBox* Hauteur = nullptr;
  QPushButton* Fond = nullptr;
  QLineEdit* Image = nullptr;
  QPushButton* ChoixImage = nullptr;  // "..."
  QCheckBox* Mosaique = nullptr;
  QPushButton* CouleurBordure = nullptr;
  QSpinBox* Bordure = nullptr;
  QCheckBox* Bordure3D = nullptr;
  QComboBox* Classe = nullptr;
  QPushButton* EditerCss = nullptr;
  QLineEdit* TexteEntete = nullptr;
  QComboBox* ClasseEntete = nullptr;
  QCheckBox* Ouvert = nullptr;
  QCheckBox* Signe = nullptr;  // "+ - en tête"
  QPushButton* Ok = nullptr;
  QPushButton* Annuler = nullptr;
  QPushButton* Aide = nullptr;

  TColor FondColour() const { return background_; }
  TColor BordureColour() const { return border_; }
  void SetFondColour(TColor color);
  void SetBordureColour(TColor color);

  std::function<bool(TColor& color)> chooseColour;
  std::function<std::string()> pickPicture;  // the chosen path, empty when cancelled
  std::function<void()> editStyles;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Accept();
  TColor background_ = 16777215;
  TColor border_ = 16777215;
  THelpPageScope help_{"html/inserer.htm#FORMATAGE"};
};

// The division form on a DIV or BKG parameter text: the new code, or empty
// when cancelled, and at once (nothing shown) for "END" or an empty text.
std::string EditDivObject(QWidget* owner, const std::string& params);
