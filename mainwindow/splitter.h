#pragma once
// The main window's splitters: a thin bar between two panels that resizes one
// of them when dragged, and draws a grip picture in its middle.
#include <QPixmap>
#include <QWidget>
#include <functional>

class TSplitter : public QWidget {
 public:
  // A vertical splitter (a bar standing between panels side by side) changes
  // the width of `target`, a horizontal one its height. `targetBefore`: the
  // target lies left of (above) the splitter and grows as the bar moves right
  // (down); otherwise it lies after it and shrinks.
  TSplitter(QWidget* parent, Qt::Orientation orientation, QWidget* target, bool targetBefore);

  Qt::Orientation Orientation() const { return orientation_; }
  // The panel the splitter resizes.
  QWidget* Target() const { return target_; }
  void SetTarget(QWidget* target) { target_ = target; }
  // A bevelled splitter draws a raised frame around its middle.
  bool Beveled = false;
  // The grip picture drawn centred; none when null.
  QPixmap Grip;
  // Largest size the target may take (0: no limit).
  int MaxSize = 0;
  // Called when a drag ends (the button released after a press on the bar).
  std::function<void()> OnDragEnd;

  // The grip pictures of the main window: three small hollows in a row (for
  // a horizontal splitter) or in a column (for a vertical one).
  static QPixmap HollowsPicture(Qt::Orientation orientation);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  Qt::Orientation orientation_;
  QWidget* target_;
  bool targetBefore_;
  bool dragging_ = false;
  int dragStart_ = 0;
  int startSize_ = 0;
};
