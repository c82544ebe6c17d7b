/*
 * Places windows at the mouse pointer by clamping a proposed top-left corner into the work area of
 * the screen under it. Message boxes use a QMessageBox subclass that moves itself once it is
 * shown. ShowMessageDlg turns the button flags into Qt buttons through a table, picks the Enter
 * and Escape buttons, runs the box modally and maps the clicked button back to a modal result.
 */
#include "services/windows/message_box.h"

#include <QAbstractButton>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <map>

#include "services/text/qtext.h"

namespace {
constexpr int kMinEdgeDistance = 10;

// Pulls the corner back first, so the right and bottom edges fit, then pushes it in, so the left
// and top lie at least kMinEdgeDistance inside; the push wins for a window larger than the area.
// Example: area (0,0,1920,1080), size 400x300, corner (1700,900) gives (1520,780); corner (-50,5)
// gives (10,10).
QPoint ClampToWorkArea(QPoint topLeft, QSize size, const QRect& area) {
  int left = topLeft.x();
  int top = topLeft.y();
  const int right = area.x() + area.width();
  const int bottom = area.y() + area.height();
  if (left + size.width() > right) left = right - size.width();
  if (top + size.height() > bottom) top = bottom - size.height();
  if (left < area.x() + kMinEdgeDistance) left = area.x() + kMinEdgeDistance;
  if (top < area.y() + kMinEdgeDistance) top = area.y() + kMinEdgeDistance;
  return {left, top};
}

// A window is placed by its frame; a child control in its parent's coordinates.
void MoveTo(QWidget* control, const QPoint& global) {
  if (control->isWindow()) control->move(global);
  else control->move(control->parentWidget()->mapFromGlobal(global));
}

// For a window, frameGeometry includes the decorations, so the whole outer frame is kept inside
// the work area.
QSize OuterSize(const QWidget* control) {
  return control->isWindow() ? control->frameGeometry().size() : control->size();
}

struct TMessageButton {
  TMsgDlgButtons bit;
  const char* caption;  // UTF-8
  QMessageBox::ButtonRole role;
  TModalResult result;
};

// The table's order is the order in which buttons are added to the box.
constexpr TMessageButton kButtons[] = {
    {mbYes, "&Oui", QMessageBox::YesRole, mrYes},
    {mbNo, "&Non", QMessageBox::NoRole, mrNo},
    {mbOK, "OK", QMessageBox::AcceptRole, mrOk},
    {mbCancel, "Annuler", QMessageBox::RejectRole, mrCancel},
    {mbAbort, "&Abandon", QMessageBox::RejectRole, mrAbort},
    {mbRetry, "&Retenter", QMessageBox::AcceptRole, mrRetry},
    {mbIgnore, "&Ignorer", QMessageBox::AcceptRole, mrIgnore},
    {mbAll, "&Tout", QMessageBox::YesRole, mrAll},
    {mbNoToAll, "Non &pour tout", QMessageBox::NoRole, mrNoToAll},
    {mbYesToAll, "&Oui pour tout", QMessageBox::YesRole, mrYesToAll},
    {mbHelp, "&Aide", QMessageBox::HelpRole, mrNone},
};

// The message box, placed at the pointer once its final size is known.
class TMessageDialog : public QMessageBox {
 protected:
  // The base class runs first, so the box already has its laid-out size when it is centred.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    CenterControlOnMouse(this);
  }
};
}  // namespace

QPoint CenteredPlacement(QPoint pointer, QSize size, const QRect& workArea) {
  // Integer halves. Example: pointer (500,400) and size 301x200 give (350,300) before clamping.
  return ClampToWorkArea({pointer.x() - size.width() / 2, pointer.y() - size.height() / 2}, size, workArea);
}

QPoint OffsetPlacement(QPoint pointer, QSize size, const QRect& workArea, int dx, int dy) {
  return ClampToWorkArea({pointer.x() + dx, pointer.y() + dy}, size, workArea);
}

QRect WorkAreaAt(QPoint pointer) {
  QScreen* screen = QGuiApplication::screenAt(pointer);
  // Falls back to the primary screen, then to an empty rectangle; callers treat empty as "do not
  // move".
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->availableGeometry() : QRect();
}

void CenterControlOnMouse(QWidget* control) {
  if (control == nullptr) return;
  const QPoint pointer = QCursor::pos();
  const QRect area = WorkAreaAt(pointer);
  if (area.isEmpty()) return;
  MoveTo(control, CenteredPlacement(pointer, OuterSize(control), area));
}

void PlaceFormNearMouse(QWidget* form, int dx, int dy) {
  if (form == nullptr) return;
  const QPoint pointer = QCursor::pos();
  const QRect area = WorkAreaAt(pointer);
  if (area.isEmpty()) return;
  MoveTo(form, OffsetPlacement(pointer, OuterSize(form), area, dx, dy));
}

TModalResult ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons) {
  static const struct {
    const char* title;
    QMessageBox::Icon icon;
  } kTypes[] = {
      {"Avertissement", QMessageBox::Warning},
      {"Erreur", QMessageBox::Critical},
      {"Information", QMessageBox::Information},
      {"Confirmation", QMessageBox::Question},
  };
  // The table is indexed by the enum's value, so its rows must follow the enum's order.
  // Out-of-range values get the warning's title and icon.
  const auto& kind = kTypes[type >= mtWarning && type <= mtConfirmation ? type : mtWarning];

  TMessageDialog box;
  box.setWindowTitle(QString::fromUtf8(kind.title));
  box.setIcon(kind.icon);
  // Plain text, so markup in the message is shown as typed.
  box.setTextFormat(Qt::PlainText);
  box.setText(AnsiToDisplayQString(text));

  // A box without buttons could not be closed.
  if ((buttons & (mbHelp * 2 - 1)) == 0) buttons = mbOK;
  // Maps each added button back to its modal result after exec; byBit finds the buttons for Enter
  // and Escape.
  std::map<QAbstractButton*, TModalResult> results;
  std::map<TMsgDlgButtons, QPushButton*> byBit;
  for (const TMessageButton& def : kButtons) {
    if ((buttons & def.bit) == 0) continue;
    QPushButton* button = box.addButton(QString::fromUtf8(def.caption), def.role);
    results[button] = def.result;
    byBit[def.bit] = button;
    // The box offers no page of help: its help button closes nothing either.
    if (def.bit == mbHelp) QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
  }
  // Enter takes OK, else Yes, else Retry; Escape takes Cancel, else No, else OK.
  for (TMsgDlgButtons bit : {mbOK, mbYes, mbRetry})
    if (byBit.count(bit) != 0) {
      box.setDefaultButton(byBit[bit]);
      break;
    }
  for (TMsgDlgButtons bit : {mbCancel, mbNo, mbOK})
    if (byBit.count(bit) != 0) {
      box.setEscapeButton(byBit[bit]);
      break;
    }

  box.exec();
  const auto it = results.find(box.clickedButton());
  // A close that clicked none of the added buttons (clickedButton not in the map) reports
  // mrCancel.
  return it != results.end() ? it->second : mrCancel;
}
