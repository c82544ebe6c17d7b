/*
 * Entry points that start, import and register projects. Only RegisterProject touches shared
 * state, the application INI; the other routines answer at once and open no dialog.
 */
#include "tools/projects/project_start.h"

#include "mainwindow/message_box_form.h"
#include "project/store/project_register.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/windows/message_box.h"

int ChooseProjectStart(std::string& path) {
  path.clear();
  VrMessageBox().ShowInfo(MsgNewProjectUnavailable());
  return 0;
}

bool NewProjectWizard() { return false; }

void ImportWinHelpProject() {}

bool ExtractModelArchive(const std::string&) { return false; }

bool RegisterProject(const std::string& folder, const std::string& name,
                     const std::function<void(const std::string& message)>& tell) {
  TIniFile32* ini = GetAppIni();
  // Without an application INI nothing is registered and no message is shown.
  if (ini == nullptr) return false;
  if (!RegisterProjectEntry(*ini, folder, name)) {
    const std::string text = Format(MsgCannotRecoverFmt(), name);
    if (tell)
      tell(text);
    else
      ShowMessageDlg(text, mtError, mbOK);
    return false;
  }
  return true;
}
