#pragma once
// TDlgDBT ("Boutons images"): the form of an image button. "Propriétés"
// holds the bitmap, the macro and when it runs, the type, the frame, the hot
// zone and the tooltip; "Aperçu" shows the bitmap with the zone drawn over it.
#include <QDialog>
#include <QImage>
#include <functional>
#include <string>

#include "objects/dialogs/object_dialog_support.h"
#include "objects/values/object_values.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TStandardColourGrid;

// The picture of "Aperçu": `picture` with, when the zone is chosen, the
// rectangle (X, Y)-(X + L, Y + H) drawn by a 2-pixel inverting pen, no fill.
QImage ImageButtonPreview(const QImage& picture, const TImageButtonValues& values);

class TDlgDBT : public QDialog {
 public:
  explicit TDlgDBT(QWidget* owner);

  void Load(const TImageButtonValues& values);
  TImageButtonValues Values() const;
  // Shows the page "Aperçu" as it is now.
  void RefreshPreview();

  QTabWidget* Pages = nullptr;        // "Propriétés", "Aperçu"
  QComboBox* Bitmap = nullptr;        // editable, the project's ".BMP" pictures
  QPushButton* Parcourir = nullptr;
  QLineEdit* Macro = nullptr;
  QPushButton* EditeurMacro = nullptr;
  QRadioButton* AuClic = nullptr;
  QRadioButton* AuPassage = nullptr;
  QRadioButton* Type[5] = {};
  QGroupBox* Cadre = nullptr;
  TStandardColourGrid* Couleur = nullptr;
  QSpinBox* Epaisseur = nullptr;
  QRadioButton* BoutonEntier = nullptr;
  QRadioButton* ZoneParticuliere = nullptr;
  QSpinBox* ZoneX = nullptr;
  QSpinBox* ZoneY = nullptr;
  QSpinBox* ZoneL = nullptr;
  QSpinBox* ZoneH = nullptr;
  QLineEdit* InfoBulle = nullptr;
  QPushButton* Son = nullptr;
  QLabel* Apercu = nullptr;
  QPushButton* OK = nullptr;
  QPushButton* Annuler = nullptr;

  // What the buttons open; tests may replace them. `pickBitmap` gives the
  // chosen path, empty when cancelled.
  std::function<std::string()> pickBitmap;
  std::function<std::string()> pickSound;
  std::function<bool(std::string& macro)> editMacro;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void ShowFrameAndZone();
  void Browse();
  QWidget* zoneFields_ = nullptr;
  THelpPageScope help_{"html/objets_boutons.htm#BOUTON_AVANCE"};
};

// The image button form on a DBT parameter text (null for a new button): the
// new code, or empty when cancelled or with no bitmap named.
std::string EditImageButton(QWidget* owner, const std::string* params);
// The object dispatcher's entry for an image button code (kind 121).
std::string EditImageButtonObject(QWidget* owner, const std::string& params);
