#pragma once
// The panels of the forms: the rounded panel with cut corners, an optional
// horizontal gradient, glyphs before its caption and a roll-over highlight;
// the collapsible panel whose title is such a panel; and the tiled picture.
// Their painting is a function over any painter, so that its rules hold
// without a display.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/vcl/graphics.h"

enum TRoundedCorner { rpLeftTop = 1, rpRightTop = 2, rpLeftBottom = 4, rpRightBottom = 8 };
enum class TUpDown { udUp, udDown };

// What a rounded panel paints, with the panel's defaults.
struct TRoundedPanelStyle {
  TColor BorderColor = clBlack;  // clNone: no frame and no cut corners
  int Rounded = rpLeftTop | rpRightTop | rpLeftBottom | rpRightBottom;
  bool Gradient = false;
  TUpDown UpDown = TUpDown::udUp;
  QImage GlyphUp, GlyphDown, Glyph;
  bool RollOver = false;
  QString Caption;
  Qt::Alignment Alignment = Qt::AlignHCenter;
  TColor Color = clBtnFace;
  TColor FontColor = clWindowText;
};

// The pointer over the panel and the left button held on it (both kept only
// with `RollOver`).
struct TRoundedPanelState {
  bool MouseInControl = false;
  bool Pressed = false;
};

// The gradient's vertical bands over a panel `width` wide: n + 1 of them, n
// the smaller of the width and 64, each width div n + 1 wide, from x = -1.
std::vector<QRect> GradientBands(int width, int height);
// The border colour in effect: lightened by 32 while pointed with `RollOver`.
TColor BorderColorInEffect(const TRoundedPanelStyle& style, const TRoundedPanelState& state);
// Where the caption starts: after the state glyph (its width + 10, even when
// empty) and the glyph (its width + 5 when wider than 1 pixel).
int RoundedPanelCaptionLeft(const TRoundedPanelStyle& style);
// Paints a panel of `size`.
void PaintRoundedPanel(QPainter& painter, QSize size, const TRoundedPanelStyle& style,
                       const TRoundedPanelState& state);

// Tiles `image` over `size` row by row from (0, 0), the last row and column
// cut; with `transparent`, the pixels of `tranColor` are not drawn. Returns
// the number of tiles drawn (none for an empty image).
int TileImage(QPainter& painter, QSize size, const QImage& image, bool transparent, TColor tranColor);
// A picture's transparent colour: its bottom-left pixel (0 for an empty one).
TColor ImageTransparentColor(const QImage& image);

// The rounded panel control. `OnPaint` runs first; clearing its flag leaves
// the panel unpainted.
class TRoundedPanel : public QWidget {
 public:
  explicit TRoundedPanel(QWidget* parent = nullptr);
  const TRoundedPanelStyle& Style() const { return style_; }
  void SetStyle(const TRoundedPanelStyle& style);
  void SetCaption(const QString& caption);
  void SetUpDown(TUpDown upDown);
  bool MouseInControl() const { return state_.MouseInControl; }
  bool Pressed() const { return state_.Pressed; }
  QImage Picture();

  std::function<void(bool&)> OnPaint;
  std::function<void()> OnClick;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Render(QPainter& painter);
  TRoundedPanelStyle style_;
  TRoundedPanelState state_;
};

// A panel that a click on its title collapses to the title and expands back.
class TSchrinkRoundedPanel : public QWidget {
 public:
  explicit TSchrinkRoundedPanel(QWidget* parent = nullptr);
  TRoundedPanel* Title() const { return title_; }
  void SetButtonCaption(const QString& caption);
  // The title panel's font, colour and border colour.
  QFont ButtonFont() const { return title_->font(); }
  void SetButtonFont(const QFont& font);
  TColor ButtonColor() const { return title_->Style().Color; }
  void SetButtonColor(TColor colour);
  TColor ButtonBorderColor() const { return title_->Style().BorderColor; }
  void SetButtonBorderColor(TColor colour);
  bool Expand() const { return expand_; }
  void SetExpand(bool expand);
  bool Collapsable() const { return collapsable_; }
  void SetCollapsable(bool collapsable) { collapsable_ = collapsable; }
  bool Dragable() const { return dragable_; }
  void SetDragable(bool dragable) { dragable_ = dragable; }
  int TrueHeight() const { return trueHeight_; }
  void SetTrueHeight(int height) { trueHeight_ = height; }
  // A left press at `y` of the panel: on the title it expands, collapses or
  // clicks.
  void PressAt(int y);

  std::function<void()> OnExpand;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TRoundedPanel* title_;
  bool expand_ = true;
  bool collapsable_ = true;
  bool dragable_ = true;
  int trueHeight_ = 81;
};

// A picture tiled over the control.
class TwiaTile : public QWidget {
 public:
  explicit TwiaTile(QWidget* parent = nullptr);
  void SetImage(const QImage& image);
  const QImage& Image() const { return image_; }
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }
  TColor TranColor() const { return tranColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  bool transparent_ = false;
  TColor tranColor_ = 0;
};
