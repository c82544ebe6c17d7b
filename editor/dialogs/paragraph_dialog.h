#pragma once
// The paragraph dialog: alignment with a class, spacing, indents,
// keep-together and frame of the selected paragraph, as six markup codes.
#include <QDialog>
#include <array>
#include <string>

#include "services/toolbox/link_dialog_codes.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

class TDlgParagraphe : public QDialog {
 public:
  explicit TDlgParagraphe(QWidget* owner);

  QComboBox* Aligne = nullptr;
  QComboBox* css = nullptr;
  QPushButton* btcss = nullptr;
  QLabel* Label7 = nullptr;
  QSpinBox* EspaceAvant = nullptr;
  QSpinBox* EspaceLigne = nullptr;
  QSpinBox* EspaceApres = nullptr;
  QCheckBox* CheckEspace = nullptr;
  QComboBox* RetraitGauche = nullptr;
  QComboBox* RetraitLigne = nullptr;
  QComboBox* RetraitDroite = nullptr;
  QCheckBox* CheckRetrait = nullptr;
  QComboBox* BordureCadre = nullptr;
  QComboBox* BordureStyle = nullptr;
  QCheckBox* RetourLigne = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;

  // Pre-fills the alignment and the class from an alignment code opening the selection.
  void PrefillFromSelection(const std::string& selection);
  // The choices as the fields show them.
  TParagraphChoice Choice() const;
  void FillClasses();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Runs the dialog on the markup editor's selection; true when confirmed, and
// `codes` then holds the six codes (alignment, preformatting, spacing,
// indent, keep-together, frame). `codes` is untouched otherwise.
bool EditParagraphFormat(QWidget* owner, const std::string& selection, std::array<std::string, 6>& codes);
