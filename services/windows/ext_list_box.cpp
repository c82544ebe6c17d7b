/*
 * Paints and drives the striped list box. TExtListBox installs a delegate that asks the list for
 * each row through LineAt, adds the view's selection and focus state, and hands the line to
 * PaintExtListLine with the list's look and images. The line text, digit count and the wheel and
 * drag steps are free functions that the widget's event handlers call. With per-item scrolling,
 * the scroll bar value counts lines, so each ±1 step moves one line.
 */
#include "services/windows/ext_list_box.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

QColor ToQColor(TColor colour) {
  // ColorToRGB turns system colour constants into plain RGB before the channels are split.
  const TColor rgb = ColorToRGB(colour);
  return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// The image with every pixel of the colour of its top-left pixel made
// transparent, as the list's images are drawn.
QImage WithCornerTransparent(const QImage& image) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  // A null image returns here, before pixel (0, 0) would be read.
  if (out.isNull()) return out;
  // Alpha is forced to opaque on both sides so only RGB decides a match, and matching pixels
  // become fully transparent.
  const QRgb key = out.pixel(0, 0) | 0xFF000000u;
  for (int y = 0; y < out.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x)
      if ((row[x] | 0xFF000000u) == key) row[x] = 0;
  }
  return out;
}

class ExtListDelegate : public QStyledItemDelegate {
 public:
  explicit ExtListDelegate(TExtListBox* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    TExtListLine line = list_->LineAt(index.row());
    // LineAt leaves selection and focus false; they come from the view's state for this row.
    line.Selected = option.state & QStyle::State_Selected;
    line.Focused = option.state & QStyle::State_HasFocus;
    painter->save();
    painter->setFont(option.font);
    PaintExtListLine(*painter, option.rect, list_->Look(), index.row(), list_->count(), line, &list_->ImageList());
    painter->restore();
    // Fires once per painted row, so a repaint of 20 visible rows calls it 20 times.
    if (list_->OnScroll) list_->OnScroll();
  }

 private:
  TExtListBox* list_;
};

}  // namespace

int DigitCount(int count) {
  int digits = 1;
  // Counts 0 to 9 give 1 digit, 10 to 99 give 2 and 100 gives 3; a negative count counts as 0.
  for (int n = count < 0 ? 0 : count; n >= 10; n /= 10) ++digits;
  return digits;
}

QString ExtListLineText(const TExtListLook& look, int index, int count, const QString& text) {
  QString shown = text;
  if (!look.LogicSeparation.isNull()) {
    const qsizetype cut = text.indexOf(look.LogicSeparation);
    if (cut >= 0) shown = text.left(cut);
  }
  if (!look.ShowDigit) return shown;
  // Index 4 of 120 lines gives "005 " before the text.
  return QStringLiteral("%1 ").arg(index + 1, DigitCount(count), 10, QLatin1Char('0')) + shown;
}

void PaintExtListLine(QPainter& painter, const QRect& rect, const TExtListLook& look, int index, int count,
                      const TExtListLine& line, const QList<QImage>* images) {
  const QFontMetrics metrics(painter.font());
  // With Section set, lines that have an object are drawn normally but indented 5 more pixels.
  if (look.Section && !line.HasObject) {
    // A header shows the whole line, centred, without number or cut.
    painter.fillRect(rect, ToQColor(look.ColorSection));
    painter.setPen(ToQColor(look.ColorFontSection));
    const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(line.Text)) / 2;
    painter.drawText(QPoint(x, rect.top() + metrics.ascent()), line.Text);
    return;
  }
  const bool hasImages = images != nullptr && !images->isEmpty();
  // The first image's width indents the text of every line, even lines without an image.
  const int imageWidth = hasImages ? images->first().width() : 0;
  // Index 0 takes the even colour and index 1 the odd colour.
  QColor fill = ToQColor(index % 2 == 1 ? look.LineColorOdd : look.LineColorEven);
  QColor ink = ToQColor(look.FontColor);
  if (line.Selected) {
    fill = ToQColor(look.LineColorSelected);
    ink = ToQColor(look.FontSelectedColor);
  }
  painter.fillRect(rect, fill);
  if (hasImages && line.ImageIndex >= 0 && line.ImageIndex < images->size()) {
    const QImage& image = images->at(line.ImageIndex);
    if (!image.isNull()) {
      const int offset = (rect.height() - image.height()) / 2;
      painter.drawImage(QPoint(rect.left() + 2, rect.top() + offset), WithCornerTransparent(image));
    }
  }
  painter.setPen(ink);
  const int x = rect.left() + (look.Section ? 5 : 0) + imageWidth + 4;
  painter.drawText(QPoint(x, rect.top() + metrics.ascent()), ExtListLineText(look, index, count, line.Text));
  if (line.Focused) {
    painter.setPen(ToQColor(look.LineColorSelectedBorder));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the right and bottom edges stay inside the row.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
  }
}

int WheelLineStep(int angleDelta) {
  // The sign tells the direction; a fast turn gives a larger delta, which must
  // not be read as the other direction.
  if (angleDelta > 0) return -1;
  // A delta of 240 gives 1 just as 120 does, so one event moves a single line.
  if (angleDelta < 0) return 1;
  return 0;
}

int DragScrollStep(int y, int height) {
  if (y < 5) return -1;
  if (y > height - 5) return 1;
  return 0;
}

TExtListBox::TExtListBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new ExtListDelegate(this));
  setUniformItemSizes(true);
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  SetLook(look_);
}

void TExtListBox::SetLook(const TExtListLook& look) {
  look_ = look;
  RepaintList();
}

void TExtListBox::SetImageList(const QList<QImage>& images) {
  images_ = images;
  RepaintList();
}

void TExtListBox::RepaintList() { viewport()->update(); }

TExtListLine TExtListBox::LineAt(int index) const {
  TExtListLine line;
  const QListWidgetItem* it = item(index);
  if (it == nullptr) return line;
  line.Text = it->text();
  line.HasObject = it->data(Qt::UserRole).isValid();
  // Without a handler ImageIndex stays -1 and no image is drawn.
  if (OnImageIndex) OnImageIndex(index, line.ImageIndex);
  return line;
}

void TExtListBox::wheelEvent(QWheelEvent* event) {
  const int step = WheelLineStep(event->angleDelta().y());
  QScrollBar* bar = verticalScrollBar();
  // The upward step stops at the minimum, and QScrollBar clamps the downward step at its maximum.
  if (step < 0 && bar->value() > bar->minimum()) bar->setValue(bar->value() - 1);
  if (step > 0) bar->setValue(bar->value() + 1);
  event->accept();
}

void TExtListBox::dragEnterEvent(QDragEnterEvent* event) {
  // Lines are moved within the list only.
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QListWidget::dragEnterEvent(event);
}

void TExtListBox::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != this) {
    event->ignore();
    return;
  }
  QScrollBar* bar = verticalScrollBar();
  // Each drag-move event scrolls by at most one line; in a list 200 high, y 0 to 4 scrolls up and
  // y 196 to 200 scrolls down.
  bar->setValue(bar->value() + DragScrollStep(event->position().toPoint().y(), viewport()->height()));
  QListWidget::dragMoveEvent(event);
}

void TExtListBox::paintEvent(QPaintEvent* event) {
  {
    // The area below the last line takes the colour of the even lines.
    QPainter painter(viewport());
    // The fill comes before the base class paints the rows, which cover it except below the last
    // line.
    painter.fillRect(event->rect(), ToQColor(look_.LineColorEven));
  }
  QListWidget::paintEvent(event);
}
