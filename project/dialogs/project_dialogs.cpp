/*
 * Passes the project object's questions to the global dialog functions of the same names, and
 * answers ChooseProject with a TDlgOuvre in chooser look over the given names.
 */
#include "project/dialogs/project_dialogs.h"

#include <QApplication>

#include "project/dialogs/move_project_dialog.h"
#include "project/dialogs/open_project_dialog.h"
#include "project/dialogs/status_colors_dialog.h"
#include "project/dialogs/toc_translation_dialog.h"
#include "tools/options/replacement_list.h"

bool TProjectDialogs::ChooseStatusColors(TStringList& colours) { return ::ChooseStatusColors(colours); }

void TProjectDialogs::ShowTocTranslation() { ::ShowTocTranslation(); }

bool TProjectDialogs::ChooseMoveProject(std::string& projectName, std::string& targetFolder) {
  return ::ChooseMoveProject(projectName, targetFolder);
}

// chosen is both the title to preselect and, on result 1, the answer; on any other result it is
// left as given.
bool TProjectServiceDialogs::ChooseProject(const TStringList& names, std::string& chosen) {
  TDlgOuvre dialog(QApplication::activeWindow());
  dialog.SetChooserLook();
  dialog.FillList(names, chosen);
  if (dialog.exec() != 1) return false;
  chosen = dialog.CurrentTitle();
  return true;
}

const TStringList* TProjectServiceDialogs::Abbreviations() { return &ReplacementList(); }
