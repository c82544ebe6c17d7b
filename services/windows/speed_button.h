#pragma once
// The tool button of the forms: a glyph of up to four images and a caption,
// grouped like radio buttons, and a flat mode in which the button shows its
// rounded highlight only while pointed or held down. The painting is a
// function over any painter, so that its rules hold without a display.
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QWidget>
#include <functional>

#include "platform/vcl/graphics.h"

class QShortcut;

enum class TButtonState { Up, Disabled, Down, Exclusive };
enum class TButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };

// What the painter needs of a button, with the button's defaults.
struct TSpeedButtonLook {
  TColor BorderColor;  // button face darkened by 12
  TColor BackColor = clBtnFace;
  TColor BackHiColor;  // button face darkened by 32
  bool Flat = false;
  TButtonLayout Layout = TButtonLayout::GlyphLeft;
  int Margin = -1;
  int Spacing = 4;
  QString Caption;
  TSpeedButtonLook();
};

// `NumGlyphs` kept within 1..4.
int ClampNumGlyphs(int numGlyphs);
// The glyph cut into its images (width divided by their number); a glyph
// narrower than that number, or empty, gives none.
QList<QImage> CutGlyph(const QImage& glyph, int numGlyphs);
// Each pixel greyed to (R + G + B) div 3, the alpha kept.
QImage GreyGlyph(const QImage& image);
// The second image of a glyph as the disabled one: white to button highlight,
// grey (128, 128, 128) to button shadow, the transparent colour (the
// bottom-left pixel) to button face.
QImage RecolourDisabledGlyph(const QImage& image);
// The 8 × 8 fill of a held-down button: highlight where row and column have
// the same parity, face elsewhere.
QImage StayDownPattern();
// The image a state shows: its own, else the up image; disabled from the
// single image is the grey one.
QImage GlyphForState(const QList<QImage>& images, TButtonState state);
// Paints a button of `size` in `state`; `pointed` is the pointer inside.
void PaintSpeedButton(QPainter& painter, QSize size, const TSpeedButtonLook& look, TButtonState state,
                      bool pointed, const QList<QImage>& images);

class TESpeedButton : public QWidget {
 public:
  explicit TESpeedButton(QWidget* parent = nullptr);

  TSpeedButtonLook& Look() { return look_; }
  void SetCaption(const QString& caption);
  QString Caption() const { return look_.Caption; }
  void SetFlat(bool flat);
  bool Flat() const { return look_.Flat; }
  void SetGlyph(const QImage& glyph);
  void SetNumGlyphs(int numGlyphs);
  int NumGlyphs() const { return numGlyphs_; }
  void SetGroupIndex(int index);
  int GroupIndex() const { return groupIndex_; }
  void SetAllowAllUp(bool allow);
  bool AllowAllUp() const { return allowAllUp_; }
  void SetDown(bool down);
  bool Down() const { return down_; }
  TButtonState State() const { return state_; }
  bool PointerInside() const { return inside_; }
  // The button as painted, without a display.
  QImage Picture() const;
  // A press and release with the left button at a point of the button.
  void Click(QPoint at = QPoint(2, 2));

  std::function<void()> OnClick, OnDblClick, OnEnter, OnExit;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Press();
  void MoveTo(QPoint at);
  void Release(QPoint at);
  void SetInside(bool inside);
  void UpdateInsideFromCursor();
  void TellGroup();
  void ButtonDown(TESpeedButton* sender);
  void Redraw();

  TSpeedButtonLook look_;
  QImage glyph_;
  QList<QImage> images_;
  int numGlyphs_ = 1;
  int groupIndex_ = 0;
  bool allowAllUp_ = false;
  bool down_ = false;
  bool dragging_ = false;
  bool inside_ = false;
  TButtonState state_ = TButtonState::Up;
  QShortcut* accelerator_ = nullptr;
};
