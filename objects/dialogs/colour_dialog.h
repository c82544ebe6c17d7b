#pragma once
// TkaskColor (" Sélection d'une couleur"), the system's colour picker: the 216
// web colours, the preset colours, the sixteen personal colours ("ColorA" ..
// "ColorP" = six hexadecimal digits in the order blue, green, red), the
// previous colour, lighter and darker variants of the current colour and its
// red, green and blue channels in decimal or hexadecimal. The caller creates,
// drives and frees it (ChooseColor does so with the application INI).
//
// Beside it, the platform's colour dialog as the object dialogs use it: it
// shares the personal colours of the same INI section.
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <array>
#include <functional>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"
#include "services/windows/caption_bar.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSlider;
class TIniFile32;

// A colour swatch: the colour, an optional outline of `width` pixels, and a
// callback on a mouse release over it.
class TColourSwatch : public QFrame {
 public:
  TColourSwatch(QWidget* parent, const QString& name, QSize size);
  void SetColour(TColor color);
  TColor Colour() const { return color_; }
  void SetOutline(bool shown, TColor outline);
  bool Outlined() const { return outlined_; }
  TColor OutlineColour() const { return outline_; }
  std::function<void(Qt::MouseButton)> released;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  TColor color_ = 0;
  bool outlined_ = false;
  TColor outline_ = 0;
};

// The picture of the 216 web colours, with hover and release callbacks that
// give the cell under the pointer.
class TWebColourPicture : public QWidget {
 public:
  explicit TWebColourPicture(QWidget* parent);
  const QImage& Picture() const;
  std::function<void(int column, int row)> hovered;
  std::function<void(int column, int row)> released;
  std::function<void()> left;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
};

class TkaskColor : public QDialog {
 public:
  explicit TkaskColor(QWidget* owner);

  // Sets the channel boxes and shows the colour with its variants.
  void SetColor(TColor color);
  TColor GetColor() const { return current_; }
  // Decimal (on) or hexadecimal (off) channel boxes, their values converted.
  void SetDecimal(bool decimal);
  bool GetDecimal() const { return decimal_; }
  // Copies the name=value lines into CustomColors and paints each slot whose
  // value reads as a colour; other slots stay black.
  void LoadCustomColors(const TStringList& colours);
  // The previous-colour swatch and its outline.
  void SetPreviousColor(TColor color, TColor outline);
  // Shows the dialog modally; true when closed with "Valider" or Enter.
  bool Execute();

  // The personal colours as loaded, with the slots changed here rewritten.
  TStringList CustomColors;

  // The colour shown in the web picture's cell (read at its centre).
  TColor WebColour(int column, int row) const;
  // The slot that "Préférée" fills: 0..15 for "ColorA".."ColorP", 16 for the
  // black slot of the presets.
  int SelectedSlot() const { return selected_; }

  // Components, by their names in the language file.
  TWebColourPicture* Web = nullptr;
  TColourSwatch* Marqueur = nullptr;
  std::array<TColourSwatch*, 16> Presets{};
  TColourSwatch* Noir = nullptr;
  std::array<TColourSwatch*, 16> Perso{};
  TColourSwatch* Couleur = nullptr;
  TColourSwatch* Precedente = nullptr;
  std::array<TColourSwatch*, 3> Clair{};
  std::array<TColourSwatch*, 3> Fonce{};
  QSlider* Intensite = nullptr;
  QLineEdit* Rouge = nullptr;
  QLineEdit* Vert = nullptr;
  QLineEdit* Bleu = nullptr;
  QCheckBox* Decimal = nullptr;
  QPushButton* Preferee = nullptr;
  QPushButton* Autres = nullptr;
  QPushButton* Valider = nullptr;
  TCaptionBar Bar;

  // What "Autres couleurs..." runs: the platform's dialog on the colour, with
  // the personal colours of CustomColors. Tests may replace it.
  std::function<bool(TColor& color, TStringList& custom)> chooseOther;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void MakeCurrent(TColor color, bool rewriteBoxes);
  void ShowVariants();
  void ChannelEdited(QLineEdit* box);
  void SelectSlot(int slot);
  void AddToPreferred();
  void RefreshHints();
  TColourSwatch* Slot(int slot) const;

  TColor current_ = 0;
  bool decimal_ = true;
  int selected_ = 0;
  std::vector<TColourSwatch*> swatches_;
  TCaptionDrag drag_;
};

// The platform's colour dialog on `color` with the personal colours of
// `custom` (name=value lines as the INI keeps them). On OK: true, the colour
// chosen, and each personal colour changed in the dialog rewritten in
// `custom`. On cancel: false and nothing changed.
bool ExecuteStandardColorDialog(QWidget* owner, TColor& color, TStringList& custom);
// The same over the application INI's section "Couleurs personnelles": read
// before, written back (in one rewrite of the file) only on OK.
bool ChooseStandardColor(QWidget* owner, TColor& color, TIniFile32* ini);
