#pragma once
// TkaskColor, the system's colour picker, as the shared colour chooser drives
// it: the colour shown and chosen, the decimal or hexadecimal display of the
// channels, the sixteen personal colours ("ColorA" .. "ColorP" = six
// hexadecimal digits in the order blue, green, red) and the swatch of the
// previous colour.
//
// Stand-in: the platform's colour dialog, which shows the colour and the
// personal colours and gives the choice back; it has no web colours, preset
// and personal swatches, lighter and darker variants or channel boxes.
#include <QColorDialog>

#include "platform/vcl/classes.h"
#include "platform/vcl/graphics.h"

class TkaskColor : public QColorDialog {
 public:
  explicit TkaskColor(QWidget* owner);

  void SetColor(TColor color);
  TColor GetColor() const;
  void SetDecimal(bool decimal) { decimal_ = decimal; }
  bool GetDecimal() const { return decimal_; }
  // Copies the name=value lines into CustomColors and shows each slot whose
  // value is not empty.
  void LoadCustomColors(const TStringList& colours);
  // The previous-colour swatch and its outline.
  void SetPreviousColor(TColor color, TColor outline);
  // Shows the dialog modally; true when confirmed.
  bool Execute();

  // The personal colours, as loaded and as changed in the dialog.
  TStringList CustomColors;

 private:
  bool decimal_ = true;
  TColor previous_ = 0;
  TColor previousOutline_ = 0;
};
