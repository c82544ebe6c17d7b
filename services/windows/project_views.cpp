#include "services/windows/project_views.h"

#include <QWidget>

#include "mainwindow/main_form_services.h"
#include "services/projects/project_routines.h"
#include "services/text/qtext.h"

void UpdateMainCaption() {
  QWidget* form = MainFormControls().Form;
  if (form != nullptr) form->setWindowTitle(AnsiToQString(MainCaption()));
}

void RefreshKeywordViews() {}
