#pragma once
// The striped list box of the forms: alternating line colours, centred
// section headers, optional zero-padded line numbers and an image before each
// line, one line per wheel step and automatic scrolling while a line is
// dragged within the list. The painting of a line is a function over any
// painter, so that its rules hold without a display.
#include <QImage>
#include <QList>
#include <QListWidget>
#include <QPainter>
#include <QRect>
#include <QString>
#include <functional>

#include "platform/vcl/graphics.h"

// The colours and options a line is painted with, with the list's defaults.
struct TExtListLook {
  TColor LineColorEven = clBtnFace;
  TColor LineColorOdd = RGB(255, 255, 0);
  TColor LineColorSelected = clActiveCaption;
  TColor LineColorSelectedBorder = clActiveCaption;
  TColor FontSelectedColor = clCaptionText;
  TColor FontColor = clWindowText;
  bool Section = false;
  TColor ColorSection = clBtnFace;
  TColor ColorFontSection = clWindowText;
  QChar LogicSeparation;  // null: lines are shown whole
  bool ShowDigit = false;
};

// One line as the painter sees it.
struct TExtListLine {
  QString Text;
  bool HasObject = false;  // a line without an object is a section header when `Section` is set
  bool Selected = false;
  bool Focused = false;
  int ImageIndex = -1;  // outside the image list: no image
};

// The digits of the line count (1 for an empty list).
int DigitCount(int count);
// What a line shows: its number padded with "0" to the digits of the count
// and a blank when `ShowDigit` is set, then its text up to the first
// `LogicSeparation`.
QString ExtListLineText(const TExtListLook& look, int index, int count, const QString& text);
// Paints line `index` of `count` into `rect`; `images` may be null. An image's
// pixel at (0, 0) is its transparent colour.
void PaintExtListLine(QPainter& painter, const QRect& rect, const TExtListLook& look, int index, int count,
                      const TExtListLine& line, const QList<QImage>* images);
// The lines a wheel turn moves the top line by: -1 up for a turn away from
// the user, +1 down for a turn towards the user, 0 for no turn.
int WheelLineStep(int angleDelta);
// The lines a drag at `y` in a list `height` high scrolls by: -1 within 5
// pixels of the top, +1 within 5 pixels of the bottom, else 0.
int DragScrollStep(int y, int height);

// The list box control. Lines carry their object in Qt::UserRole (a valid
// value: the line has one).
class TExtListBox : public QListWidget {
 public:
  explicit TExtListBox(QWidget* parent = nullptr);

  TExtListLook& Look() { return look_; }
  void SetLook(const TExtListLook& look);
  void SetImageList(const QList<QImage>& images);
  const QList<QImage>& ImageList() const { return images_; }
  int NbrDigit() const { return DigitCount(count()); }
  // Chooses a line's image: (line index, image index in/out).
  std::function<void(int, int&)> OnImageIndex;
  // Fired after each line is painted.
  std::function<void()> OnScroll;
  void RepaintList();
  // The line as the painter sees it.
  TExtListLine LineAt(int index) const;

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TExtListLook look_;
  QList<QImage> images_;
};
