#pragma once
// TMainBanniere ("Bannière"): the form of a banner, an animated line of text
// on a coloured or pictured band; its "Aperçu" page plays the animation.
// TDlg256Colors: the small borderless picker of the fixed palette.
#include <QDialog>
#include <QImage>
#include <QWidget>
#include <functional>
#include <string>

#include "objects/dialogs/object_dialog_support.h"
#include "objects/values/object_values.h"
#include "platform/vcl/graphics.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTimer;

// The colour a banner's background value shows: the system's button face for
// its system value, else the value as a colour.
QColor BannerBackground(int value);

// The animated text of "Aperçu".
class TBannerPreview : public QWidget {
 public:
  explicit TBannerPreview(QWidget* parent);
  void SetValues(const TBannerValues& values, const std::string& text);
  // One step of the animation.
  void Step();
  int Phase() const { return phase_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TBannerValues values_;
  std::string text_;
  QImage picture_;
  int phase_ = 0;
};

class TMainBanniere : public QDialog {
 public:
  explicit TMainBanniere(QWidget* owner);

  void Load(const TBannerValues& values);
  TBannerValues Values() const;

  QTabWidget* Pages = nullptr;  // "Propriétés", "Aperçu"
  QSpinBox* L = nullptr;
  QSpinBox* H = nullptr;
  QRadioButton* Nerveux = nullptr;
  QRadioButton* Vague = nullptr;
  QLineEdit* Texte = nullptr;
  QPushButton* Champ = nullptr;
  QFontComboBox* Police = nullptr;
  QSpinBox* Taille = nullptr;
  QCheckBox* Gras = nullptr;
  QCheckBox* Italique = nullptr;
  QComboBox* CouleurTexte = nullptr;
  QCheckBox* Ombre = nullptr;
  QComboBox* CouleurOmbre = nullptr;
  QPushButton* TableauTexte = nullptr;  // "Tableau des couleurs ", hidden
  QPushButton* TableauOmbre = nullptr;  // hidden
  QPushButton* Fond = nullptr;
  QComboBox* Image = nullptr;
  QPushButton* ChoixImage = nullptr;  // "..."
  QSpinBox* X = nullptr;
  QSpinBox* Y = nullptr;
  QSpinBox* Decalage = nullptr;
  QSpinBox* Espacement = nullptr;
  QRadioButton* Degrade[3] = {};
  TBannerPreview* Apercu = nullptr;
  QTimer* Timer = nullptr;
  QPushButton* Valider = nullptr;
  QPushButton* Annuler = nullptr;

  int FondValue() const { return background_; }
  void SetFondValue(int value);

  std::function<bool(TColor& color)> chooseColour;
  std::function<std::string()> linkImage;      // a file name, empty when cancelled
  std::function<bool(std::string& markup)> chooseField;

 private:
  void Accept();
  void RefreshPreview();
  int background_ = kButtonFaceColour;
  THelpPageScope help_{"html/objets_textes.htm#BANNIERE"};
};

// The banner form on a BAN parameter text (null for a new banner): the new
// code on "Valider", else empty.
std::string EditBannerObject(QWidget* owner, const std::string* params);

// The palette picker: 11 rows of 16 swatches of the fixed palette; the mouse
// is grabbed while it is shown.
class TDlg256Colors : public QDialog {
 public:
  explicit TDlg256Colors(QWidget* owner);
  ~TDlg256Colors() override;
  int Index() const { return index_; }  // zero-based, -1 for none
  QLabel* Picture = nullptr;
  QLabel* Swatch = nullptr;
  QLabel* R = nullptr;
  QLabel* G = nullptr;
  QLabel* B = nullptr;
  // The picker's picture, 292 x 201.
  static QImage PaletteImage();

 protected:
  void showEvent(QShowEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QPoint PicturePoint(QPoint global) const;
  int index_ = -1;
  bool grabbed_ = false;
};

// Shows the picker with its top-left corner at (left, top) on the screen:
// true with the colour and the zero-based index when a swatch is clicked.
bool ChoosePaletteColor(QWidget* owner, int left, int top, TColor& colour, int& index);
