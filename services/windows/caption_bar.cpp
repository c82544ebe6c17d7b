/*
 * Builds the custom title strip of frameless dialogs and lets the dialog be dragged by it.
 * AddCaptionBar swaps the window frame for a one-pixel stylesheet border, adds a coloured strip
 * with a bold label and a close button, and returns both so the caller can set the caption and
 * connect the button. TCaptionDrag depends on the object names set here: Press finds the widget
 * under the cursor by name, and Move shifts the dialog by the offset recorded at that press.
 */
#include "services/windows/caption_bar.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

TCaptionBar AddCaptionBar(QDialog* dialog, QVBoxLayout* layout, const char* closeName, int indent) {
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setStyleSheet("QDialog#" + dialog->objectName() + " { border: 1px solid #50607a; }");
  // The one-pixel margins keep the strip and content inside the stylesheet border.
  layout->setContentsMargins(1, 1, 1, 8);
  auto* bar = new QWidget(dialog);
  bar->setObjectName("captionbar");
  bar->setStyleSheet("background: #94ad10; color: white;");
  bar->setAutoFillBackground(true);
  auto* barLayout = new QHBoxLayout(bar);
  barLayout->setContentsMargins(indent, 2, 2, 2);
  TCaptionBar parts;
  parts.caption = new QLabel(bar);
  parts.caption->setObjectName("thecaption");
  QFont bold = parts.caption->font();
  bold.setBold(true);
  parts.caption->setFont(bold);
  barLayout->addWidget(parts.caption, 1);
  parts.close = new QToolButton(bar);
  parts.close->setObjectName(closeName);
  parts.close->setText("X");
  parts.close->setAutoRaise(true);
  barLayout->addWidget(parts.close);
  layout->addWidget(bar);
  return parts;
}

void TCaptionDrag::Press(QDialog* dialog, QMouseEvent* event) {
  QWidget* at = dialog->childAt(event->position().toPoint());
  // Only the strip and its label start a drag, so a press on the close button or the dialog body
  // clears it.
  dragging_ = at != nullptr && (at->objectName() == "captionbar" || at->objectName() == "thecaption");
  // Offset from the dialog's top-left to the cursor, so Move keeps the grabbed point under the
  // pointer.
  from_ = event->globalPosition().toPoint() - dialog->frameGeometry().topLeft();
}

void TCaptionDrag::Move(QDialog* dialog, QMouseEvent* event) {
  if (dragging_ && (event->buttons() & Qt::LeftButton)) dialog->move(event->globalPosition().toPoint() - from_);
}
