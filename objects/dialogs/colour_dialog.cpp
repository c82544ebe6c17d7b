#include "objects/dialogs/colour_dialog.h"

#include "platform/vcl/sysutils.h"
#include "services/windows/message_box.h"

namespace {
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
}  // namespace

TkaskColor::TkaskColor(QWidget* owner) : QColorDialog(owner) {
  setWindowTitle(QString::fromUtf8(" Sélection d'une couleur"));
  setOption(QColorDialog::DontUseNativeDialog, true);
  CenterControlOnMouse(this);
}

void TkaskColor::SetColor(TColor color) { setCurrentColor(ToQColor(color)); }

TColor TkaskColor::GetColor() const {
  const QColor c = currentColor();
  return RGB(c.red(), c.green(), c.blue());
}

void TkaskColor::LoadCustomColors(const TStringList& colours) {
  CustomColors.Assign(colours);
  for (int i = 0; i < colours.Count(); ++i) {
    const std::string name = colours.Names(i);
    const std::string value = colours.ValueFromIndex(i);
    if (value.empty() || name.size() != 6 || name.compare(0, 5, "Color") != 0) continue;
    const int slot = name[5] - 'A';
    if (slot < 0 || slot >= customCount()) continue;
    int bgr = 0;
    if (TryStrToInt("$" + value, bgr)) setCustomColor(slot, ToQColor(bgr));
  }
}

void TkaskColor::SetPreviousColor(TColor color, TColor outline) {
  previous_ = color;
  previousOutline_ = outline;
}

bool TkaskColor::Execute() { return exec() == QDialog::Accepted; }
