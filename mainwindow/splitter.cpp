/*
 * Gives a bar that resizes one target widget when dragged with the left button. The constructor
 * fixes the bar at 6 pixels across and sets a matching resize cursor. A press records the global
 * start position and the target's size and puts a rubber-band line on the window. Each move
 * recomputes the size through SizeForDrag and moves the line. A release removes the line, applies
 * the size as a fixed width or height and calls OnDragEnd. Painting fills the background, adds the
 * optional bevel and centres the grip.
 */
#include "mainwindow/splitter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>
#include <algorithm>

#include "platform/vcl/graphics.h"

namespace {
// ColorToRGB turns the colour into plain RGB first, so system colours such as clBtnShadow also
// convert.
QColor ToQColor(TColor color) {
  const TColor rgb = ColorToRGB(color);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}
}  // namespace

TSplitter::TSplitter(QWidget* parent, Qt::Orientation orientation, QWidget* target, bool targetBefore)
    : QWidget(parent), orientation_(orientation), target_(target), targetBefore_(targetBefore) {
  if (orientation_ == Qt::Vertical) {
    setFixedWidth(6);
    setCursor(Qt::SplitHCursor);
  } else {
    setFixedHeight(6);
    setCursor(Qt::SplitVCursor);
  }
  Grip = HollowsPicture(orientation_ == Qt::Vertical ? Qt::Vertical : Qt::Horizontal);
}

QPixmap TSplitter::HollowsPicture(Qt::Orientation orientation) {
  const bool row = orientation == Qt::Horizontal;
  // Three hollows 3 pixels wide start at 1, 6 and 11, so the last ends at 14 inside the 16-pixel
  // strip.
  QPixmap picture(row ? QSize(16, 4) : QSize(4, 16));
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  for (int i = 0; i < 3; ++i) {
    const int at = 1 + i * 5;
    const QPoint origin = row ? QPoint(at, 0) : QPoint(0, at);
    p.fillRect(QRect(origin, QSize(3, 3)), ToQColor(clBtnShadow));
    // A 2×2 highlight square offset by one pixel leaves only the shadow's top and left edges
    // showing, which draws a hollow.
    p.fillRect(QRect(origin + QPoint(1, 1), QSize(2, 2)), ToQColor(clBtnHighlight));
  }
  return picture;
}

void TSplitter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect client = rect();
  p.fillRect(client, palette().color(backgroundRole()));
  if (Beveled) {
    const bool horizontal = orientation_ == Qt::Horizontal;
    // The frame reaches two pixels past the bar's ends along its length and sits one pixel inside
    // across it. It is drawn in highlight shifted by (1,1), then in shadow shifted by (-1,-1).
    QRect frame = horizontal ? client.adjusted(-2, 1, 2, -1) : client.adjusted(1, -2, -1, 2);
    frame.translate(1, 1);
    p.setPen(ToQColor(clBtnHighlight));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    frame.translate(-2, -2);
    p.setPen(ToQColor(clBtnShadow));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
  }
  if (!Grip.isNull()) {
    p.drawPixmap((width() - Grip.width()) / 2, (height() - Grip.height()) / 2, Grip);
  }
}

int TSplitter::SizeForDrag(int position) const {
  const int delta = position - dragStart_;
  // With a start size of 100 and a press at 500, a release at 530 gives 130 when the target is
  // before the bar and 70 when it is after. The limits then apply in order: MaxSize, the window's
  // width less 50 for widths, then 0.
  int size = startSize_ + (targetBefore_ ? delta : -delta);
  if (MaxSize > 0 && size > MaxSize) size = MaxSize;
  // The panel beside a widened one keeps some room in the window.
  if (orientation_ == Qt::Vertical && window() != nullptr && size > window()->width() - 50)
    size = window()->width() - 50;
  if (size < 0) size = 0;
  return size;
}

void TSplitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || target_ == nullptr) return;
  dragging_ = true;
  const QPoint global = event->globalPosition().toPoint();
  dragStart_ = orientation_ == Qt::Vertical ? global.x() : global.y();
  startSize_ = orientation_ == Qt::Vertical ? target_->width() : target_->height();
  dragSize_ = startSize_;
  // Any line left from an earlier press is removed before a new one is made.
  delete line_;
  // The line is a child of the window, so it can be drawn outside the bar's own bounds.
  line_ = new QRubberBand(QRubberBand::Line, window());
  MoveLine();
  line_->show();
}

void TSplitter::MoveLine() {
  if (line_ == nullptr) return;
  // The line stands where the bar will be: moved by the size change, held
  // at the limits with the size.
  const int shift = targetBefore_ ? dragSize_ - startSize_ : startSize_ - dragSize_;
  const QPoint at = mapTo(window(), QPoint(0, 0));
  if (orientation_ == Qt::Vertical) {
    // The line of a vertical bar is inset 7 pixels at its top and bottom.
    line_->setGeometry(at.x() + shift, at.y() + 7, width(), std::max(0, height() - 14));
  } else {
    line_->setGeometry(at.x(), at.y() + shift, width(), height());
  }
}

void TSplitter::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_ || target_ == nullptr) return;
  const QPoint global = event->globalPosition().toPoint();
  dragSize_ = SizeForDrag(orientation_ == Qt::Vertical ? global.x() : global.y());
  MoveLine();
}

void TSplitter::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no drag under way, such as after a right-button press, is ignored.
  if (!dragging_) return;
  dragging_ = false;
  delete line_;
  line_ = nullptr;
  if (target_ != nullptr) {
    const QPoint global = event->globalPosition().toPoint();
    // The size comes from the release position, not the last move, and OnDragEnd fires even when
    // the target was cleared during the drag.
    const int size = SizeForDrag(orientation_ == Qt::Vertical ? global.x() : global.y());
    if (orientation_ == Qt::Vertical) {
      target_->setFixedWidth(size);
    } else {
      target_->setFixedHeight(size);
    }
  }
  if (OnDragEnd) OnDragEnd();
}
