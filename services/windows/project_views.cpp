/*
 * Sets the window title of the dialog parent to MainCaption(), reaching the main window only
 * through MainWindowCommands.
 */
#include "services/windows/project_views.h"

#include <QWidget>

#include "services/projects/project_routines.h"
#include "services/text/qtext.h"
#include "services/windows/main_window_commands.h"

void UpdateMainCaption() {
  QWidget* form = MainWindowCommands().DialogParent();
  if (form != nullptr) form->setWindowTitle(AnsiToQString(MainCaption()));
}

void RefreshKeywordViews() {}
