/*
 * Builds the small controls declared in the header. The label takes an 8-point Arial font and
 * paints no background of its own. The information panel keeps its three colours in one struct,
 * asks for a repaint from each setter, and draws through PaintInfoPanel, so the same drawing can
 * run on any painter.
 */
#include "services/windows/small_panels.h"

#include <QFont>
#include <QPaintEvent>

namespace {

QColor ToQColor(TColor colour) {
  const TColor rgb = ColorToRGB(colour);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

}  // namespace

TSmallTranspLabel::TSmallTranspLabel(QWidget* parent) : QLabel(parent) {
  QFont small(QStringLiteral("Arial"));
  small.setPointSize(8);
  setFont(small);
  setAutoFillBackground(false);
  setAttribute(Qt::WA_NoSystemBackground);
}

TEmptyPanel::TEmptyPanel(QWidget* parent) : QFrame(parent) {}

void PaintInfoPanel(QPainter& painter, QSize size, const TInfoPanelColours& colours) {
  // Both shapes are 2 pixels smaller than the panel, so the shadow, offset by 2, ends at the
  // panel's edge. For example, a 175 × 60 panel gives two 173 × 58 shapes. A panel 2 pixels or
  // less in either direction paints nothing.
  const int w = size.width() - 2, h = size.height() - 2;
  if (w <= 0 || h <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.fillRect(QRect(2, 2, w, h), ToQColor(colours.BackColor));
  painter.fillRect(QRect(0, 0, w, h), ToQColor(colours.FirstColor));
  painter.setPen(ToQColor(colours.BorderColor));
  painter.setBrush(Qt::NoBrush);
  // The outline is w - 1 by h - 1 so that, with a 1-pixel pen and no antialiasing, it lands on the
  // face's last row and column.
  painter.drawRect(QRect(0, 0, w - 1, h - 1));
  painter.restore();
}

TInfoPanel::TInfoPanel(QWidget* parent) : TEmptyPanel(parent) {
  setFrameShape(QFrame::NoFrame);
  resize(175, 60);
}

void TInfoPanel::SetBackColor(TColor colour) {
  colours_.BackColor = colour;
  update();
}

void TInfoPanel::SetFirstColor(TColor colour) {
  colours_.FirstColor = colour;
  update();
}

void TInfoPanel::SetBorderColor(TColor colour) {
  colours_.BorderColor = colour;
  update();
}

void TInfoPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintInfoPanel(painter, size(), colours_);
}
