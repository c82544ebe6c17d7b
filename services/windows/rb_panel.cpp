/*
 * A widget that keeps a TRoundedPanelLook; each setter stores one field and schedules a repaint.
 * Painting builds a frame from CurrentLook, which is the stored look completed with the live size,
 * enabled state and, optionally, the parent's background. DrawRoundedPanel draws it over the outer
 * colour and a background picture shifted to the panel's place. Two fade counters, stepped by a
 * QBasicTimer, are kept apart from the painting.
 */
#include "services/windows/rb_panel.h"

#include <QEnterEvent>
#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimerEvent>
#include <algorithm>

TRbPanel::TRbPanel(QWidget* parent) : QWidget(parent) {
  // paintEvent covers every pixel with the frame image, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Starts at the look's stored size; after that CurrentLook takes the widget's real size.
  resize(look_.Width, look_.Height);
}

void TRbPanel::SetCaption(const std::string& caption) {
  look_.Caption = caption;
  update();
}

void TRbPanel::SetCaptionPosition(TRbCaptionPos position) {
  look_.CaptionPosition = position;
  update();
}

void TRbPanel::SetCornerWidth(int width) {
  if (width < 0) return;
  look_.CornerWidth = width;
  update();
}

void TRbPanel::SetBorderWidth(int width) {
  if (width < 1) return;
  look_.BorderWidth = width;
  update();
}

void TRbPanel::SetBorderColor(TColor colour) {
  look_.BorderColor = colour;
  update();
}

void TRbPanel::SetColor(TColor colour) {
  look_.Color = colour;
  update();
}

void TRbPanel::SetOuterColor(TColor colour) {
  look_.OuterColor = colour;
  // An explicit outer colour stops following the parent.
  parentColor_ = false;
  update();
}

void TRbPanel::SetParentColor(bool follow) {
  parentColor_ = follow;
  update();
}

void TRbPanel::SetGradient(bool gradient) {
  look_.Gradient = gradient;
  update();
}

void TRbPanel::SetGradientType(TRbGradientType type) {
  look_.GradientType = type;
  update();
}

void TRbPanel::SetDefaultColors(TColor from, TColor to) {
  look_.DefaultFrom = from;
  look_.DefaultTo = to;
  update();
}

void TRbPanel::SetAntialiased(bool antialiased) {
  look_.Antialiased = antialiased;
  update();
}

void TRbPanel::SetTextShadow(bool shadow) {
  look_.TextShadow = shadow;
  update();
}

void TRbPanel::SetTextShadowColor(TColor colour) {
  look_.TextShadowColor = colour;
  update();
}

void TRbPanel::SetShowCaption(bool show) {
  look_.ShowCaption = show;
  update();
}

void TRbPanel::SetFond(const QImage* fond) {
  fond_ = fond;
  update();
}

// Width, height and enabled state always come from the widget, so Look() can differ from what is
// painted. While following the parent, the outer colour is the parent palette's window colour.
TRoundedPanelLook TRbPanel::CurrentLook() const {
  TRoundedPanelLook look = look_;
  look.Width = width();
  look.Height = height();
  if (parentColor_ && parentWidget() != nullptr) {
    const QColor c = parentWidget()->palette().window().color();
    look.OuterColor = RGB(c.red(), c.green(), c.blue());
  }
  look.Enabled = isEnabled();
  return look;
}

QImage TRbPanel::UpdateFrame() {
  const TRoundedPanelLook look = CurrentLook();
  QImage frame(size(), QImage::Format_RGB32);
  // A zero-sized panel gives a null image, returned unpainted.
  if (frame.isNull()) return frame;
  // The background picture is taken under the panel's place in its parent.
  const QImage* under = fond_;
  QImage shifted;
  if (fond_ != nullptr && !fond_->isNull()) {
    // Black canvas with the picture drawn at (-x,-y): a panel at (30,40) gets the picture's pixel
    // (30,40) at its (0,0). Parts the picture does not reach stay black.
    shifted = QImage(size(), QImage::Format_RGB32);
    shifted.fill(Qt::black);
    QPainter copy(&shifted);
    copy.drawImage(-x(), -y(), *fond_);
    under = &shifted;
  }
  const TColor outer = ColorToRGB(look.OuterColor);
  // The outer colour fills the whole frame first; DrawRoundedPanel then paints over it.
  frame.fill(QColor(GetRValue(outer), GetGValue(outer), GetBValue(outer)));
  DrawRoundedPanel(frame, 0, 0, look, under);
  return frame;
}

void TRbPanel::DrawToBitmap(int x, int y, QImage* bitmap) {
  if (bitmap == nullptr || bitmap->isNull()) return;
  // Passes no picture and fills nothing, so only what DrawRoundedPanel paints changes in the
  // bitmap.
  DrawRoundedPanel(*bitmap, x, y, CurrentLook(), nullptr);
}

void TRbPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, UpdateFrame());
}

void TRbPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

void TRbPanel::enterEvent(QEnterEvent*) {
  if (OnMouseEnter) OnMouseEnter();
}

void TRbPanel::leaveEvent(QEvent*) {
  if (OnMouseLeave) OnMouseLeave();
}

void TRbPanel::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Enabled state and palette both feed CurrentLook, so either change needs a new frame.
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::PaletteChange) update();
}

void TRbPanel::FadeOutStep() {
  // Example: first 60, second 30 step to 35/20, 10/10, then 0/0, where the timer stops.
  fadeFirst_ = std::max(0, fadeFirst_ - 25);
  fadeSecond_ = std::max(0, fadeSecond_ - 10);
  if (fadeFirst_ == 0 && fadeSecond_ == 0) fadeTimer_.stop();
  update();
}

void TRbPanel::FadeInStep(bool active) {
  if (active) {
    // While active only the first counter moves; the second keeps its value.
    fadeFirst_ = std::min(100, fadeFirst_ + 25);
    if (fadeFirst_ == 100) fadeTimer_.stop();
  } else {
    fadeFirst_ = std::max(0, fadeFirst_ - 25);
    fadeSecond_ = std::min(100, fadeSecond_ + 10);
    if (fadeFirst_ == 0 && fadeSecond_ == 100) fadeTimer_.stop();
  }
  update();
}

void TRbPanel::StartFade(bool in, bool active) {
  fadeIn_ = in;
  fadeActive_ = active;
  // Ticks every 30 ms; starting again while running restarts the timer with the new direction.
  fadeTimer_.start(30, this);
}

void TRbPanel::timerEvent(QTimerEvent* event) {
  // Only this widget's fade timer is handled here; other timers go to the base class.
  if (event->timerId() != fadeTimer_.timerId()) {
    QWidget::timerEvent(event);
    return;
  }
  if (fadeIn_) FadeInStep(fadeActive_);
  else FadeOutStep();
}
