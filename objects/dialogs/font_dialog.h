#pragma once
// TDlgFonteHLP (" Enrichissement de texte"): the form of a font run. The
// author writes the text (with computed fields and special characters) and
// chooses the CSS class that styles it; the direct font that older runs
// carry (font, size, colour, attributes) rides through hidden controls and
// comes back unchanged unless they are changed. The page "Aperçu" shows the
// text in its font and class. The form loads and returns a TFontRunValues.
#include <QDialog>
#include <functional>
#include <string>

#include "objects/dialogs/font_values.h"
#include "services/windows/caption_bar.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTabWidget;
class QToolButton;
class QWidget;

class TDlgFonteHLP : public QDialog {
 public:
  explicit TDlgFonteHLP(QWidget* owner);

  // Fills the form. Without parameter text (`withText` false) the text label
  // and edit are hidden and the caption reads "Sélection d'une fonte"; an
  // empty text hides the text panel and the form loses its height.
  void Load(const TFontRunValues& values, bool withText = true);
  // The text, the class, and the direct font: each hidden control's value
  // when it was changed since Load, else the value it was loaded with.
  TFontRunValues Values() const;
  // Draws the preview of the page "Aperçu" from the controls.
  void UpdatePreview();
  // The class list (the project's class names, sorted) filled again.
  void FillClasses();

  // The installed screen fonts, read once per run.
  static const QStringList& ScreenFonts();

  // Components, by their names in the language file.
  TCaptionBar Bar;
  QWidget* ptexte = nullptr;
  QLabel* LabelTexte = nullptr;
  QLineEdit* texte = nullptr;
  QToolButton* BtnChamp = nullptr;
  QToolButton* BtnCaractere = nullptr;
  QTableWidget* Caracteres = nullptr;
  QTabWidget* Pages = nullptr;
  QComboBox* css = nullptr;
  QPushButton* EditerStyle = nullptr;
  QPushButton* NouveauStyle = nullptr;
  QLabel* Apercu = nullptr;
  QPushButton* Valider = nullptr;
  // The direct font, kept out of sight.
  QWidget* pFonte = nullptr;
  QComboBox* listpolice = nullptr;
  QCheckBox* PolDef = nullptr;
  QSpinBox* ListTaille = nullptr;
  QCheckBox* TaiDef = nullptr;
  QPushButton* dfsColor = nullptr;
  QCheckBox* ColDef = nullptr;
  QCheckBox* cGras = nullptr;
  QCheckBox* cItalique = nullptr;
  QCheckBox* cUnder = nullptr;
  QCheckBox* cStrike = nullptr;

  // The colour that dfsColor shows.
  TColor ColorValue() const { return colour_; }
  void SetColorValue(TColor color);

  // What the buttons open; tests may replace them.
  std::function<bool(std::string& markup)> chooseField;
  std::function<bool(const std::string& selector)> editRule;
  std::function<void()> newStyle;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void InsertAtCaret(const QString& text);
  void ShowCharacters(bool shown);

  // What Load put into each hidden control, and the values it came from.
  TFontRunValues loaded_;
  QString loadedFont_;
  int loadedSize_ = 10;
  TColor colour_ = 0;
  TCaptionDrag drag_;
};

// The style editor's selector for a class name: a name beginning with "." or
// "#", or "body" (any case), as it is; any other name with "." in front.
std::string ClassRuleSelector(const std::string& className);
