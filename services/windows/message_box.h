#pragma once
// The one modal message box of the system, and the placement of every dialog
// at the mouse pointer: a message or a dialog opens centred on the pointer,
// inside the work area of the screen under it, never closer than 10 pixels to
// the work area's top and left edges.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <string>

#include "platform/vcl/dialogs.h"

class QWidget;

// Shows `text` in a modal box titled after its kind ("Avertissement",
// "Erreur", "Information", "Confirmation") with one button per member of
// `buttons`, placed at the pointer, and returns the modal result of the button
// that closed it. An empty set gives an OK button. The help button offers no
// page and leaves the box open.
TModalResult ShowMessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons);

// Where a window of `size` goes for the pointer at `pointer` in `workArea` (the
// available geometry of the screen under the pointer, in global coordinates):
// centred on the pointer (the halves truncated), then pulled left and up so
// that it ends inside the work area, then pushed right and down so that it
// starts at least 10 pixels inside it. A window larger than the work area so
// starts 10 pixels from its left or top edge.
QPoint CenteredPlacement(QPoint pointer, QSize size, const QRect& workArea);
// The same with the window's top-left corner at the pointer moved by (dx, dy)
// instead of centred.
QPoint OffsetPlacement(QPoint pointer, QSize size, const QRect& workArea, int dx, int dy);
// The available geometry of the screen under the point (of the primary screen
// when no screen holds it); empty without a screen.
QRect WorkAreaAt(QPoint pointer);

// Moves a window (or a control, within its parent) to CenteredPlacement for
// the mouse pointer; nothing for a missing control. Every dialog calls it on
// itself when it is created.
void CenterControlOnMouse(QWidget* control);
// Moves a window to OffsetPlacement: the floating toolbars open just below the
// pointer with (0, 20) or (0, 24).
void PlaceFormNearMouse(QWidget* form, int dx, int dy);
