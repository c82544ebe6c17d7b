#pragma once
// "Compression JPEG ": the two parameter sets with which the publication
// turns the bitmaps and metafiles of a web or HTML Help output into JPEG
// files (section "JPEG" of the application INI). The conversion itself is
// ConvertImagesToJpeg (publish/engine/jpeg_conversion.h), run without this
// form.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;
class QPushButton;

class TJPEGForm : public QDialog {
 public:
  explicit TJPEGForm(QWidget* parent = nullptr);
  // The seven keys read into the controls, and stored from them.
  void LoadSettings();
  void StoreSettings() const;

  QSpinBox* seThreshold = nullptr;
  QSpinBox *seRate1 = nullptr, *seRate2 = nullptr;
  QComboBox *cbColours1 = nullptr, *cbColours2 = nullptr;
  QCheckBox *cbProgressive1 = nullptr, *cbProgressive2 = nullptr;
  QPushButton *btOk = nullptr, *btCancel = nullptr;
};

// The settings dialog of the web options: on OK the seven keys are stored;
// nothing on "Annuler". True when accepted.
bool EditJpegSettings(QWidget* owner);
