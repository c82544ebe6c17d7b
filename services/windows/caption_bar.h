#pragma once
// The caption bar of the borderless dialogs: a coloured strip with the
// caption in bold and a close button "X"; dragging the strip or its caption
// moves the dialog.
#include <QPoint>

class QDialog;
class QLabel;
class QMouseEvent;
class QToolButton;
class QVBoxLayout;

struct TCaptionBar {
  QLabel* caption = nullptr;      // objectName "thecaption"
  QToolButton* close = nullptr;   // objectName `closeName`
};
// Makes the dialog borderless (a thin frame drawn instead) and puts the bar at
// the top of `layout`; `indent` is the caption's left margin.
TCaptionBar AddCaptionBar(QDialog* dialog, QVBoxLayout* layout, const char* closeName, int indent);

// What the dialog's mouse handlers call: a press on the bar starts a drag,
// a move with the left button held moves the dialog.
class TCaptionDrag {
 public:
  void Press(QDialog* dialog, QMouseEvent* event);
  void Move(QDialog* dialog, QMouseEvent* event);

 private:
  QPoint from_;
  bool dragging_ = false;
};
