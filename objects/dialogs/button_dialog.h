#pragma once
// TBTNdlg ("Incorporer Bouton"): the form of a button object. The page "Type
// de bouton" chooses a standard or a custom button; "Bouton déclencheur"
// holds the caption and action ("Standard"), size, border, smooth style,
// tooltip and sound ("Extensions"), text and background colours and shadow
// ("Couleurs"), and the glyph ("Bitmap"); "Aperçu" draws the button. The form
// loads and returns a TButtonValues; the builders make the code from it.
#include <QDialog>
#include <functional>
#include <string>

#include "objects/dialogs/button_values.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The grid of the sixteen standard colours of the fixed palette (positions
// 1..16); one is the chosen text colour.
class TStandardColourGrid : public QWidget {
 public:
  explicit TStandardColourGrid(QWidget* parent);
  // The chosen position, 1..16.
  int Position() const { return position_; }
  void SetPosition(int position);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int position_ = 1;
};

// The paint box of the page "Aperçu".
class TButtonPreview : public QWidget {
 public:
  explicit TButtonPreview(QWidget* parent) : QWidget(parent) {}
  std::function<TButtonValues()> values;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Draws the button of `values` centred in a box of `size` (at the left or top
// edge where it is larger), as the page "Aperçu" shows it.
void PaintButtonPreview(QPainter& painter, QSize size, const TButtonValues& values);

class TBTNdlg : public QDialog {
 public:
  explicit TBTNdlg(QWidget* owner);
  ~TBTNdlg() override;

  void Load(const TButtonValues& values);
  TButtonValues Values() const;

  // Components, by their names in the language file.
  QTabWidget* StyleBouton = nullptr;   // "Type de bouton", "Bouton déclencheur", "Aperçu"
  QRadioButton* btn = nullptr;
  QRadioButton* cbt = nullptr;
  QRadioButton* chk = nullptr;         // kept hidden
  QRadioButton* bicbt = nullptr;       // kept hidden
  QTabWidget* Declencheur = nullptr;   // "Standard", "Extensions", "Couleurs", "Bitmap"
  QLineEdit* Texte = nullptr;
  QLineEdit* Macro = nullptr;
  QPushButton* EditeurMacro = nullptr;
  QSpinBox* Lar = nullptr;
  QSpinBox* Hau = nullptr;
  QSpinBox* bordure = nullptr;
  QCheckBox* W95 = nullptr;
  QLineEdit* Info_Bulle = nullptr;
  QPushButton* Son = nullptr;
  TStandardColourGrid* ColorPen = nullptr;
  QPushButton* Fond = nullptr;
  QCheckBox* ombre = nullptr;
  QLineEdit* DLL = nullptr;
  QPushButton* ChoixBitmap = nullptr;
  QLineEdit* NomBitmap = nullptr;
  QRadioButton* position0 = nullptr;
  QRadioButton* position1 = nullptr;
  QRadioButton* position3 = nullptr;
  TButtonPreview* Apercu = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  // The background colour that "Couleur de fond" shows.
  TColor FondColour() const { return background_; }
  void SetFondColour(TColor color);

  // What the buttons open; tests may replace them.
  std::function<bool(TColor& color)> chooseColour;
  std::function<int()> chooseGlyph;
  std::function<bool(std::string& macro)> editMacro;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FocusCaption();
  TColor background_ = RGB(192, 192, 192);
  bool pushedHelp_ = false;
};

// The button form on an object of `kind` (105 BTN, 106 CHK, 107 CBT, 0 a new
// standard button) and its parameter text (null for a new object): the new
// code, or empty when cancelled or when a custom code would be too long.
std::string RunButtonDialog(QWidget* owner, int kind, const std::string* params);
