/*
 * Answers false without showing anything and leaves the colour list untouched, just as a cancelled
 * dialog would.
 */
#include "project/dialogs/status_colors_dialog.h"

bool ChooseStatusColors(TStringList&) { return false; }
