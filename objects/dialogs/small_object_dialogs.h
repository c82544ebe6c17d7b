#pragma once
// The forms of four small objects of the topic markup: TDefRect
// (" Incorporer Figures"), TDlgpuce ("Incorporer Caractère WingDings"),
// TDlgPut ("Zone de Saisie") and TLiasionDll ("Affichage réalisé par une
// DLL"). Each loads and returns its values (small_object_values.h); the Run
// routines do what the object builders do around them.
#include <QDialog>
#include <functional>
#include <string>

#include "objects/dialogs/small_object_values.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TIniFile32;
class TStandardColourGrid;

// A paint box that draws through `paint`.
class TSmallPaintBox : public QWidget {
 public:
  explicit TSmallPaintBox(QWidget* parent) : QWidget(parent) {}
  std::function<void(QPainter&)> paint;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class TDefRect : public QDialog {
 public:
  explicit TDefRect(QWidget* owner);
  void Load(const TFigureValues& values);
  TFigureValues Values() const;
  // The radio button of a shape code; "&Rectangle" for a code outside the table.
  QRadioButton* ShapeButton(int shape) const;

  QTabWidget* Notebook = nullptr;  // "Propriétés", "Aperçu"
  QRadioButton* rbRect = nullptr;
  QRadioButton* rbR1 = nullptr;
  QRadioButton* rbR2 = nullptr;
  QRadioButton* rbTri1 = nullptr;
  QRadioButton* rbTri2 = nullptr;
  QRadioButton* rbTri3 = nullptr;
  QRadioButton* rbTri4 = nullptr;
  QSpinBox* rcH = nullptr;
  QSpinBox* rcL = nullptr;
  QListWidget* CFond = nullptr;
  QPushButton* ColorFonte = nullptr;
  TSmallPaintBox* Apercu = nullptr;
  QPushButton* Ok = nullptr;
  QLabel* Panel1 = nullptr;            // the caption; dragging it moves the form
  QPushButton* SpeedButton1 = nullptr;  // "X"

  std::function<bool(TColor& color)> chooseColour;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void SetFigureColour(TColor color);
  QPoint grip_;
  TColor figure_ = RGB(255, 0, 0);
};

// The grid of characters 32..255: 32 columns, 7 rows.
class TSymbolGrid : public QWidget {
 public:
  explicit TSymbolGrid(QWidget* parent);
  // The character of the cell under `at`; 0 outside the grid.
  int CharacterAt(QPoint at) const;
  std::function<void(int)> chosen;   // a click on a cell
  std::function<void(int)> pointed;  // the pointer over a cell
  int Selected = 0;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
};

class TDlgpuce : public QDialog {
 public:
  explicit TDlgpuce(QWidget* owner);
  void Load(const TSymbolValues& values);
  TSymbolValues Values() const;
  void ChooseCharacter(int code);

  TSymbolGrid* Grille = nullptr;
  QLabel* Label4 = nullptr;  // the character under the pointer
  TSmallPaintBox* Puce = nullptr;  // the preview
  QSpinBox* Taille = nullptr;
  TStandardColourGrid* ColorGrid1 = nullptr;
  QPushButton* Fond = nullptr;
  QCheckBox* Gras = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  std::function<bool(TColor& color)> chooseColour;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TColor background_ = RGB(255, 255, 255);
  int character_ = 0;
};

class TDlgPut : public QDialog {
 public:
  // `ini`: the project's INI that the default text goes to (null: none).
  TDlgPut(QWidget* owner, TIniFile32* ini);
  void Load(const TInputValues& values, const std::string& defaultText);
  TInputValues Values() const;
  // On validation, writes the default text under the name (when there is one).
  void done(int result) override;

  QTabWidget* Notebook = nullptr;
  QLineEdit* Entre = nullptr;   // "Nom de la zone de Saisie"
  QLineEdit* Texte = nullptr;   // "Texte par défaut"
  QSpinBox* Lar = nullptr;      // "Largeur"
  TSmallPaintBox* Apercu = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

 private:
  void RewriteName();
  TIniFile32* ini_ = nullptr;
};

class TLiasionDll : public QDialog {
 public:
  explicit TLiasionDll(QWidget* owner);
  void Load(const TDllValues& values, const TDllHistory& history);
  TDllValues Values() const;

  QComboBox* DllName = nullptr;
  QPushButton* Ouvrir = nullptr;
  QComboBox* DllWin = nullptr;
  QComboBox* Dllcmd = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  // The file dialog of "&Ouvrir..." ('' when cancelled) and where a chosen
  // file goes: the project's extra files by default.
  std::function<std::string()> chooseDll;
  std::function<void(const std::string&)> addExtraFile;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// The builders' work around each form: the new code, or '' when cancelled.
std::string RunFigureDialog(QWidget* owner, const std::string* params);
std::string RunSymbolDialog(QWidget* owner, const std::string* params);
// The default text is read from and written to `ini` ("Zones Editions").
std::string RunInputDialog(QWidget* owner, const std::string* params, TIniFile32* ini);
// The lists come from and go back to `historyFile`; the DLL as shown joins
// the project's extra files.
std::string RunDllDialog(QWidget* owner, const std::string* params, const std::string& historyFile);
