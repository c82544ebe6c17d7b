#pragma once
// TDlgScrol ("Texte Spécial"): the form of a special text code. "Général"
// holds the size, text, class, font, style, colours and placement;
// "Extensions" the frame, the link and the background bitmap; "Aperçu" draws
// the text as the topic does. The form loads and returns TSpecialTextValues;
// the code is built beside the decoders (objects/codes/scroll_text_code.h).
#include <QDialog>
#include <functional>
#include <string>

#include "objects/codes/scroll_text_code.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class TStandardColourGrid;

class TDlgScrol : public QDialog {
 public:
  explicit TDlgScrol(QWidget* owner);
  ~TDlgScrol() override;

  void Load(const TSpecialTextValues& values);
  TSpecialTextValues Values() const;
  // The image the page "Aperçu" shows; empty (and `error` set) when the
  // values cannot be drawn.
  QImage PreviewImage(std::string* error = nullptr) const;

  // Components, by their names in the language file.
  QTabWidget* Notebook = nullptr;  // "Général", "Extensions", "Aperçu"
  QSpinBox* Largeur = nullptr;
  QSpinBox* Hauteur = nullptr;
  QPlainTextEdit* Texte = nullptr;
  QPushButton* Champ = nullptr;
  QPushButton* Caracteres = nullptr;  // toggles the character grid
  QComboBox* CssClasse = nullptr;
  QPushButton* EditCss = nullptr;
  QComboBox* Police = nullptr;
  QComboBox* Taille = nullptr;
  QCheckBox* Gras = nullptr;
  QCheckBox* Italique = nullptr;
  QCheckBox* Ombre = nullptr;
  QCheckBox* Deroulant = nullptr;
  TStandardColourGrid* ColorPen = nullptr;
  QPushButton* Autre = nullptr;
  QPushButton* Fond = nullptr;
  QRadioButton* Unie = nullptr;
  QRadioButton* Degrade = nullptr;
  QRadioButton* Degrade2 = nullptr;
  QRadioButton* Gauche = nullptr;
  QRadioButton* Centre = nullptr;
  QRadioButton* Droite = nullptr;
  QRadioButton* DecPositif = nullptr;
  QRadioButton* DecNegatif = nullptr;
  QSpinBox* Decalage = nullptr;
  QSpinBox* Epaisseur = nullptr;
  QRadioButton* CadreStandard = nullptr;
  QRadioButton* CadrePlein = nullptr;
  QRadioButton* CadreCreux = nullptr;
  QWidget* PanelCadre = nullptr;
  QComboBox* CouleurGH = nullptr;  // "Gauche - Haut": the 16 colours
  QComboBox* CouleurDB = nullptr;  // "Droite - Bas"
  QCheckBox* BordHaut = nullptr;
  QCheckBox* BordBas = nullptr;
  QCheckBox* BordDroit = nullptr;
  QCheckBox* BordGauche = nullptr;
  QPushButton* MacroCommandes = nullptr;
  QLineEdit* Lien = nullptr;
  QComboBox* ListeBmp = nullptr;
  QPushButton* AjoutBmp = nullptr;
  QRadioButton* BmpCentre = nullptr;
  QRadioButton* Mosaique = nullptr;
  QLabel* Apercu = nullptr;
  QTableWidget* GrilleCar = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  // What the buttons open; tests replace them.
  std::function<bool(TColor&)> chooseColour;
  std::function<bool(std::string&)> chooseField;
  std::function<bool(std::string&)> editMacro;
  std::function<bool(std::string&)> addBitmap;  // the chosen file's lower-case name
  std::function<void()> editCss;

  // The code of the values, or a French message in `error` (the form then
  // stays open).
  std::string Code(std::string& error) const;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void accept() override;

 private:
  void ScrollingChanged();
  void FrameKindChanged();
  void FillClasses();
  void SetTextColour(TColor color);
  void SetBackground(TColor color);
  void ShowCharacters(bool shown);
  void UpdatePreview();

  TColor textColour_ = 0;
  bool ownColour_ = false;
  TColor background_ = 0xFFFFFF;
  int normalWidth_ = 0;
  bool pushedHelp_ = false;
};

// Opens the form on the old parameters (empty for a new object) and returns
// the new code, or an empty text when cancelled.
std::string EditSpecialText(QWidget* owner, const std::string& oldParams);
