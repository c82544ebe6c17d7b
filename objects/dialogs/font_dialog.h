#pragma once
// TDlgFonteHLP: the text enrichment dialog of a font run. The author sees
// the text and the CSS class; the direct font of an older run rides through
// the form in controls kept out of sight, and comes back unchanged unless the
// class replaces it.
#include <QDialog>

#include "objects/dialogs/object_dialogs.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

class TDlgFonteHLP : public QDialog {
 public:
  explicit TDlgFonteHLP(QWidget* owner);

  QWidget* ptexte = nullptr;
  QLineEdit* texte = nullptr;
  QComboBox* css = nullptr;
  QComboBox* listpolice = nullptr;  // the system's fonts
  QSpinBox* ListTaille = nullptr;
  QCheckBox* PolDef = nullptr;
  QCheckBox* TaiDef = nullptr;
  QCheckBox* ColDef = nullptr;
  QCheckBox* cGras = nullptr;
  QCheckBox* cItalique = nullptr;
  QCheckBox* cUnder = nullptr;
  QCheckBox* cStrike = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Fermer = nullptr;

  // Fills the components from `fields`, and reads them back.
  void Fill(const TFontDialogFields& fields);
  void Read(TFontDialogFields& fields) const;

 private:
  TColor colour_ = 0;
};
