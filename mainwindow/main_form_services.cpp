/*
 * Holds the one controls record shared by the whole program, created on its first use.
 */
#include "mainwindow/main_form_services.h"

TMainFormControls& MainFormControls() {
  static TMainFormControls controls;
  return controls;
}
