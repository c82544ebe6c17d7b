#pragma once
// Small routines of the user interface: translucent windows, the in-place
// editor of a grid, text measuring, the caret of a source editor, list-box
// repainting, and the folder and colour choosers.
#include <QSize>
#include <string>

#include "platform/vcl/graphics.h"

class QAbstractItemView;
class QFont;
class QLineEdit;
class QListWidget;
class QDialog;
class QKeyEvent;
class QWidget;
class QsciScintilla;

// Makes the window of `widget` translucent with `alpha` (0 transparent .. 255
// opaque); false, changing nothing, without a window or where translucent
// windows are not available.
bool SetWindowAlpha(QWidget* widget, int alpha);
// The keys every dialog of the system answers: Enter closes it with result 1,
// Escape with result 2. True when the key was one of them.
bool CloseDialogOnEnterOrEscape(QDialog* dialog, QKeyEvent* event);
bool IsWindowAlphaAvailable();

// The text editor open on a cell of the grid, or nullptr when no cell is
// being edited.
QLineEdit* FindGridInplaceEditor(QAbstractItemView* grid);
// Its text; empty when the grid is not being edited.
std::string GetGridEditorText(QAbstractItemView* grid);
// Replaces its selection with `text`; false when the grid is not being edited.
bool SetGridEditorSelText(QAbstractItemView* grid, const std::string& text);

// Width and height of a text drawn with a font (the application's font when
// none is given), tabs expanded, one line per line break.
QSize MeasureText(const std::string& text, const QFont* font);
// The font's descent in pixels.
int GetFontDescent(const QFont& font);
// Points to pixels at the screen's resolution (rounded half away from zero).
int PointsToPixels(int points);

// Focuses a visible source editor and puts its caret at (column, line), both
// counted from 1, scrolling that line into view; nothing for a missing or
// hidden editor.
void GotoMemoPosition(QsciScintilla* editor, int column, int line);
// Selects another item and then the current one again, so that the list
// repaints its selection; nothing for a missing list.
void RefreshListBoxSelection(QListWidget* list);
// The selected text of the main window's topic source editor while its page is
// the active one; else empty.
std::string GetEditorSelText();

// Lets the user choose a folder, starting at `folder`; true and the chosen
// folder (ending with '/') in `folder` when confirmed.
bool SelectFolder(std::string& folder);
// The colour picker on `color`, with the last colour chosen, the decimal
// display and the personal colours of the application INI ("CONFIG":
// "lastcolor", "decimalcolor"; section "Couleurs personnelles"); true and the
// chosen colour when confirmed, when the settings are written back too.
// Cancelling changes neither the colour nor any setting.
bool ChooseColor(TColor& color);

// Forms keep the desktop's font: the Windows dialog font ("Segoe UI") that a
// form would take there is not applied here, so this leaves the form as it is.
void UseSegoeUIFont(QWidget* form);
