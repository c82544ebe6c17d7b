/*
 * Answers false without showing anything, leaving both strings unchanged.
 */
#include "project/dialogs/move_project_dialog.h"

bool ChooseMoveProject(std::string&, std::string&) { return false; }
