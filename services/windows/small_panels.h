#pragma once
// Small controls of the forms: the small transparent label, the panel with a
// blank caption, and the information panel (a light yellow card over a grey
// shadow).
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QString>

#include "platform/vcl/graphics.h"

// A transparent label in 8-point Arial.
class TSmallTranspLabel : public QLabel {
 public:
  explicit TSmallTranspLabel(QWidget* parent = nullptr);
};

// A panel whose caption is a single blank.
class TEmptyPanel : public QFrame {
 public:
  explicit TEmptyPanel(QWidget* parent = nullptr);
  QString Caption() const { return caption_; }
  void SetCaption(const QString& caption) { caption_ = caption; }

 private:
  QString caption_ = QStringLiteral(" ");
};

// The colours of an information panel's two shapes.
struct TInfoPanelColours {
  TColor BackColor = RGB(128, 128, 128);   // the shadow's fill
  TColor FirstColor = RGB(255, 255, 128);  // the face's fill
  TColor BorderColor = clBlack;            // the face's outline
};

// Paints the shadow at (2, 2) and the face at (0, 0), both of the panel's
// size less 2; the rest is left as it was.
void PaintInfoPanel(QPainter& painter, QSize size, const TInfoPanelColours& colours);

class TInfoPanel : public TEmptyPanel {
 public:
  explicit TInfoPanel(QWidget* parent = nullptr);
  TColor BackColor() const { return colours_.BackColor; }
  void SetBackColor(TColor colour);
  TColor FirstColor() const { return colours_.FirstColor; }
  void SetFirstColor(TColor colour);
  TColor BorderColor() const { return colours_.BorderColor; }
  void SetBorderColor(TColor colour);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TInfoPanelColours colours_;
};
