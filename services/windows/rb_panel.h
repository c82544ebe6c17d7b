#pragma once
// The rounded gradient panel of the dialogs (bullet and picture previews):
// the window-less rounded panel painter shown as a control, able to paint
// itself into any picture; and the check box of the dialogs, which keeps a
// style the forms set.
#include <QBasicTimer>
#include <QCheckBox>
#include <QImage>
#include <QWidget>
#include <functional>

#include "services/toolbox/rounded_panel.h"

class TRbPanel : public QWidget {
 public:
  explicit TRbPanel(QWidget* parent = nullptr);

  const TRoundedPanelLook& Look() const { return look_; }
  void SetCaption(const std::string& caption);
  void SetCaptionPosition(TRbCaptionPos position);
  // Negative widths are ignored.
  void SetCornerWidth(int width);
  int CornerWidth() const { return look_.CornerWidth; }
  // Widths below 1 are ignored.
  void SetBorderWidth(int width);
  int BorderWidth() const { return look_.BorderWidth; }
  void SetBorderColor(TColor colour);
  void SetColor(TColor colour);
  void SetOuterColor(TColor colour);
  // The outer colour follows the parent's background.
  void SetParentColor(bool follow);
  void SetGradient(bool gradient);
  void SetGradientType(TRbGradientType type);
  void SetDefaultColors(TColor from, TColor to);
  void SetAntialiased(bool antialiased);
  void SetTextShadow(bool shadow);
  void SetTextShadowColor(TColor colour);
  void SetShowCaption(bool show);
  // The picture under the panel (not owned; null: the outer colour).
  void SetFond(const QImage* fond);
  // The frame as painted now, of the panel's size.
  QImage UpdateFrame();
  // Paints the panel at (x, y) of `bitmap`; the rest of it is left as it was.
  void DrawToBitmap(int x, int y, QImage* bitmap);

  std::function<void()> OnMouseEnter, OnMouseLeave;

  // Two fade counters for controls that fade on entry and exit, kept within
  // 0..100: the first steps by 25, the second by 10. Each step repaints and
  // stops the fade timer once its counters have arrived; the panel itself
  // does not draw with them.
  int FadeFirst() const { return fadeFirst_; }
  int FadeSecond() const { return fadeSecond_; }
  // Both counters down to 0.
  void FadeOutStep();
  // While `active`, the first counter up to 100; otherwise the first down to
  // 0 and the second up to 100.
  void FadeInStep(bool active);
  // Steps on every tick of the timer until the counters arrive.
  void StartFade(bool in, bool active = false);
  bool IsFading() const { return fadeTimer_.isActive(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  TRoundedPanelLook CurrentLook() const;
  TRoundedPanelLook look_;
  bool parentColor_ = false;
  const QImage* fond_ = nullptr;
  int fadeFirst_ = 0, fadeSecond_ = 0;
  QBasicTimer fadeTimer_;
  bool fadeIn_ = false, fadeActive_ = false;
};

enum class TECaseStyle { ckNormal, ck3D, ckCoche };

// The dialogs' check box: its style is stored for the forms and changes
// nothing of its behaviour.
class TECheck : public QCheckBox {
 public:
  explicit TECheck(QWidget* parent = nullptr) : QCheckBox(parent) {}
  TECaseStyle Style() const { return style_; }
  void SetStyle(TECaseStyle style) { style_ = style; }

 private:
  TECaseStyle style_ = TECaseStyle::ckNormal;
};
