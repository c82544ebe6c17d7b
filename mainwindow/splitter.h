#pragma once
// The main window's splitters: a thin bar between two panels that resizes one
// of them when dragged, and draws a grip picture in its middle. While dragged
// it shows a line where the bar will go; the panel takes its size on release.
#include <QPixmap>
#include <QWidget>
#include <functional>

class QRubberBand;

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
  // The size the target takes for the bar dragged to `position` (a global
  // coordinate across the bar): at least 0, at most `MaxSize`, and a width at
  // most the window's width less 50.
  int SizeForDrag(int position) const;
  bool IsDragging() const { return dragging_; }
  // The line shown during a drag (null outside one).
  QRubberBand* DragLine() const { return line_; }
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
  void MoveLine();
  Qt::Orientation orientation_;
  QWidget* target_;
  bool targetBefore_;
  bool dragging_ = false;
  int dragStart_ = 0;
  int startSize_ = 0;
  int dragSize_ = 0;
  QRubberBand* line_ = nullptr;
};
