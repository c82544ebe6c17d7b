/*
 * Starting points for a new project. ChooseProjectStart runs the project library dialog and turns
 * its choice into a code. NewProjectWizard runs the creation wizard, then the project definition
 * dialog prefilled from the wizard's result. RegisterProject adds a project to the application INI
 * and reports a failure.
 */
#include "tools/options/project_start.h"

#include <QDate>
#include <QLineEdit>
#include <QTabWidget>

#include "mainwindow/main_form.h"
#include "mainwindow/message_box_form.h"
#include "platform/vcl/classes.h"
#include "project/store/project_register.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/windows/message_box.h"
#include "styles/templates/model_library.h"
#include "tools/options/new_project.h"
#include "tools/options/project_wizard.h"

// Codes: 0 cancelled or unknown choice, 1 blank, 2 model, 3 WinHelp, 4 archive. For a model, path
// becomes the first .avr archive of the model folder after sorting; it stays empty when there is
// none, and 2 is still returned.
int ChooseProjectStart(std::string& path) {
  path.clear();
  TFBibliProjet form(MainForm(), WorkFolder() + "SYSTEM.VRN/DESIGN/");
  if (form.exec() != QDialog::Accepted) return 0;
  switch (form.Tag()) {
    case TFBibliProjet::UseModel: {
      const std::string folder = form.ModelFolder();
      if (!folder.empty()) {
        TStringList archives;
        ListFilesInFolder(folder, "*.avr", &archives);
        archives.Sort();
        if (archives.Count() > 0) path = folder + ExtractFileName(archives[0]);
      }
      return 2;
    }
    case TFBibliProjet::Blank: return 1;
    case TFBibliProjet::Archive: return 4;
    case TFBibliProjet::WinHelp: return 3;
    default: return 0;
  }
}

bool NewProjectWizard() {
  TMainForm* main = MainForm();
  if (main != nullptr && main->EditorViews().Flatpage != nullptr) main->EditorViews().Flatpage->setCurrentIndex(0);
  TAssistantProjet wizard(main, WorkFolder() + "SYSTEM.VRN/");
  wizard.FillThemes();
  // The wizard closes with 1 on OK and 2 on cancel, so any other code counts as cancelled.
  if (wizard.exec() != 1) return false;
  const TWizardResult result = WizardResult(wizard.Choices());

  TNewPrj dialog(main);
  dialog.Wizard = result;
  dialog.SetColours(result.FixedZone, result.ScrollingZone);
  int count = 0;
  if (TIniFile32* ini = GetAppIni(); ini != nullptr) {
    TStringList names;
    ReadRegisteredProjects(*ini, names);
    count = names.Count();
  }
  // The default name counts the registered projects: with 3 registered, it is "PRJ3"; with no
  // application INI, it is "PRJ0".
  dialog.Name->setText(QStringLiteral("PRJ%1").arg(count));
  dialog.Copyright->setText(QStringLiteral("(C) %1 ").arg(QDate::currentDate().year()) +
                            AnsiToQString(ProjectOwnerName()));
  return dialog.exec() == QDialog::Accepted;
}

void ImportWinHelpProject() {}

// Returns false without a message when there is no application INI. When the entry cannot be
// added, the formatted message goes to tell when one is given, else to an error box.
bool RegisterProject(const std::string& folder, const std::string& name,
                     const std::function<void(const std::string& message)>& tell) {
  TIniFile32* ini = GetAppIni();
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
