#pragma once
// TDlgAnimation ("Animation"): the form of an animation object, a strip of
// frames side by side in one bitmap. At the left the bitmap, the phases, the
// frequency, the stop and the macro; at the right the animation itself,
// stepped by a timer at the object's frequency.
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "objects/dialogs/object_dialog_support.h"
#include "objects/values/object_values.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;

// The paint box: one frame of the strip, centred (at 0 on an axis where the
// frame is larger).
class TAnimationPreview : public QWidget {
 public:
  explicit TAnimationPreview(QWidget* parent);
  void SetStrip(const QImage& strip);  // a null image shows nothing
  void SetPhases(int phases);
  void Clear();
  // Shows the next frame.
  void Step();
  int Frame() const { return frame_; }
  int Phases() const { return phases_; }
  const QImage& Strip() const { return strip_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage strip_;
  int phases_ = 1;
  int frame_ = 0;
  bool cleared_ = true;
};

class TDlgAnimation : public QDialog {
 public:
  explicit TDlgAnimation(QWidget* owner);

  void Load(const TAnimationValues& values);
  TAnimationValues Values() const;
  // Loads the bitmap named by the list into the preview (nothing when its
  // file is missing) and starts it at its first frame.
  void LoadPreview();

  QComboBox* Fichier = nullptr;       // editable, the project's ".BMP" pictures
  QPushButton* Selectionner = nullptr; // "Sélectionner un bitmap"
  QSpinBox* Phases = nullptr;
  QSpinBox* Frequence = nullptr;
  QSpinBox* Arret = nullptr;
  QCheckBox* AssocierMacro = nullptr;
  QSpinBox* Delai = nullptr;
  QLineEdit* Macro = nullptr;
  QPushButton* EditeurMacro = nullptr;
  TAnimationPreview* Apercu = nullptr;
  QTimer* Timer = nullptr;
  QPushButton* Inserer = nullptr;
  QPushButton* Quitter = nullptr;

  std::function<std::string()> pickBitmap;  // the chosen path, empty when cancelled
  std::function<bool(std::string& macro)> editMacro;

 protected:
  void keyReleaseEvent(QKeyEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void EnableMacro();
  THelpPageScope help_{"html/animation.htm"};
};

// The animation form on an ANI parameter text (null for a new one): the new
// code, or empty when cancelled.
std::string EditAnimationObject(QWidget* owner, const std::string* params);
