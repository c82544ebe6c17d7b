/*
 * Drives a TSplitter through a press, move and release with synthetic mouse events, for both
 * orientations and several limits. Each case builds a fresh window with a target panel 100 pixels
 * deep along the drag axis and the bar at (100, 20).
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QWidget>

#include "mainwindow/splitter.h"

namespace {

void SendMouse(QWidget* to, QEvent::Type type, int globalX, int globalY) {
  const QPointF global(globalX, globalY);
  // Only the release reports no button held, as in a real drag.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, to->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

}  // namespace

// A drag shows a line and leaves the panel alone until the release, which
// gives the panel its size held within its limits: at least 0, at most
// `MaxSize`, and a width at most the window's width less 50.
TEST(Splitter, ADragShowsALineAndAppliesTheSizeOnReleaseWithinTheLimits) {
  // Traced: a vertical move of 40 gives 100 + 40 = 140. A move of 1000 is held at the window width
  // 400 less 50 = 350, or at MaxSize 120 when set. A MaxSize of 0 sets no upper limit. A
  // horizontal move of 1000 reaches 1100.
  const struct {
    Qt::Orientation orientation;
    int maxSize, moveBy, expected;
  } cases[] = {
      {Qt::Vertical, 0, 40, 140},     {Qt::Vertical, 0, 1000, 350},   {Qt::Vertical, 120, 1000, 120},
      {Qt::Vertical, 0, -500, 0},     {Qt::Horizontal, 0, 40, 140},   {Qt::Horizontal, 0, 1000, 1100},
      {Qt::Horizontal, 130, 1000, 130},
  };
  for (const auto& c : cases) {
    QWidget window;
    window.resize(400, 300);
    auto* target = new QWidget(&window);
    if (c.orientation == Qt::Vertical) target->setFixedWidth(100);
    else target->setFixedHeight(100);
    auto* bar = new TSplitter(&window, c.orientation, target, true);
    bar->MaxSize = c.maxSize;
    bar->move(100, 20);
    if (c.orientation == Qt::Vertical) bar->resize(6, 200);
    else bar->resize(300, 6);
    window.show();
    int ends = 0;
    bar->OnDragEnd = [&ends] { ++ends; };
    const QPoint start = bar->mapToGlobal(QPoint(2, 2));
    const bool across = c.orientation == Qt::Vertical;
    const int toX = across ? start.x() + c.moveBy : start.x();
    const int toY = across ? start.y() : start.y() + c.moveBy;
    SendMouse(bar, QEvent::MouseButtonPress, start.x(), start.y());
    ASSERT_NE(bar->DragLine(), nullptr);
    EXPECT_TRUE(bar->IsDragging());
    SendMouse(bar, QEvent::MouseMove, toX, toY);
    // During the move only the line travels; the panel keeps its 100.
    EXPECT_EQ(across ? target->width() : target->height(), 100) << c.moveBy;
    const QRect line = bar->DragLine()->geometry();
    if (across) {
      // The line already shows the clamped size, for example 100 + (350 - 100) = 350 for a move of
      // 1000.
      EXPECT_EQ(line.x(), 100 + (c.expected - 100)) << c.moveBy;
      // The line is inset 7 pixels at each end of the 200-pixel bar.
      EXPECT_EQ(line.top(), 20 + 7);
      EXPECT_EQ(line.height(), 200 - 14);
    } else {
      EXPECT_EQ(line.y(), 20 + (c.expected - 100)) << c.moveBy;
    }
    SendMouse(bar, QEvent::MouseButtonRelease, toX, toY);
    EXPECT_EQ(across ? target->width() : target->height(), c.expected) << c.moveBy << " max " << c.maxSize;
    // The release removes the line and calls OnDragEnd exactly once.
    EXPECT_EQ(bar->DragLine(), nullptr);
    EXPECT_FALSE(bar->IsDragging());
    EXPECT_EQ(ends, 1);
  }
}
