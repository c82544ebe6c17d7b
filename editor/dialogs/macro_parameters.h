#pragma once
// The small dialogs that give the macro editor the parameters of particular
// macros: an accelerator key, a help window's background, the direction of a
// window animation, the look of help hints and a questionnaire file.
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

// The colour chooser the dialogs open; tests put their own.
using TColourPicker = std::function<bool(TColor&)>;

class TDlgKey : public QDialog {
 public:
  explicit TDlgKey(QWidget* owner);
  QComboBox* Keys = nullptr;
  QCheckBox* Alt = nullptr;
  QCheckBox* Ctrl = nullptr;
  QCheckBox* Shift = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  std::string Choice() const;
};
// "code,state", or empty when cancelled or for the first entry or none.
std::string ChooseMacroKey(QWidget* owner);

class TBScreenColors : public QDialog {
 public:
  explicit TBScreenColors(QWidget* owner);
  QRadioButton* Uniforme = nullptr;
  QRadioButton* Degrade = nullptr;
  QLabel* Couleur = nullptr;       // the colour panel
  QPushButton* Cliquez = nullptr;  // "Cliquez ici"
  QListWidget* ColorFonte = nullptr;
  QComboBox* Direction = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  TColor Color = 0xFFFFFF;
  TColourPicker PickColour;
  void ChooseUniformColour();
  std::string Parameters() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};
std::string ChooseBackground(QWidget* owner);

class TDlgYoyo : public QDialog {
 public:
  explicit TDlgYoyo(QWidget* owner);
  // Up first, then clockwise.
  std::array<QToolButton*, 8> Directions{};
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  // "1" to "8"; empty when no button is down.
  std::string Choice() const;
};
std::string ChooseYoyoDirection(QWidget* owner);

struct THintChoice {
  bool Accepted = false;
  int Size = 8;
  int FontColour = 1;     // 1 to 16
  TColor Frame = 0;
  TColor Background = 0xE1FFFF;
  int ShadowColour = -1;  // 1 to 16, -1 without shadow
};

class TDataHint : public QDialog {
 public:
  explicit TDataHint(QWidget* owner);
  QSpinBox* Taille = nullptr;
  QComboBox* ColorFonte = nullptr;
  QCheckBox* Ombrer = nullptr;
  QComboBox* ColorOmbre = nullptr;
  QPushButton* Fond = nullptr;
  QPushButton* Cadre = nullptr;
  QPushButton* OKBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  TColor Background = 0xE1FFFF;
  TColor Frame = 0;
  TColourPicker PickColour;
  THintChoice Choice() const;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QPoint from_;
};
THintChoice ChooseHintProperties(QWidget* owner);

class TTSelectQCM : public QDialog {
 public:
  explicit TTSelectQCM(QWidget* owner);
  QListWidget* Liste = nullptr;
  QPushButton* Ok = nullptr;
  QPushButton* Annuler = nullptr;
  QPushButton* Creer = nullptr;
  std::vector<std::string> Files;
  // Lists the ".qcm" files under the remembered script folders.
  void Search();
  std::string Chosen() const;
};
std::string ChooseQuestionnaire(QWidget* owner);
