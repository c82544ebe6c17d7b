/*
 * Picks picture files through a replaceable file dialog and copies them into the open project's
 * picture folder. PictureFileDialog hands out the installed dialog or the built-in platform one.
 * PickImageFile opens that dialog in the given folder or the project's picture folder.
 * PickImageIntoProject adds the overwrite question, the copy, publishing and keyword registration.
 */
#include "services/dialogs/picture_pickers.h"

#include <QFileDialog>
#include <QFileInfo>

#include "project/containers/keyword_store.h"
#include "project/object/vr_project.h"
#include "publish/renderers/image_export.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"
#include "services/windows/main_window_commands.h"
#include "services/windows/message_box.h"

namespace {
// Default dialog used while none is installed; the installed one is not owned here.
TPictureFileDialog gPlatformDialog;
TPictureFileDialog* gDialog = nullptr;

// Upper-cased through QString, so letters outside plain ASCII are converted too.
std::string UpperName(const std::string& name) { return QStringToAnsi(AnsiToQString(name).toUpper()); }
}  // namespace

std::string TPictureFileDialog::ChoosePicture(const std::string& folder, const std::string& filter,
                                              const std::string& fileName) {
  // Folder and file name are joined as given, so the folder needs its trailing separator for the
  // name to be preselected.
  const QString start = AnsiToQString(folder + fileName);
  const QString chosen = QFileDialog::getOpenFileName(MainWindowCommands().DialogParent(), QString(), start,
                                                      AnsiToQString(filter));
  return chosen.isEmpty() ? std::string() : QStringToAnsi(chosen);
}

TPictureFileDialog& PictureFileDialog() { return gDialog != nullptr ? *gDialog : gPlatformDialog; }
void SetPictureFileDialog(TPictureFileDialog* dialog) { gDialog = dialog; }

std::string ProjectPictureFolder() {
  TkaskVrProject* project = VrProject();
  // Both the project file and the project folder must be set. The folder is used as given, with
  // "IMAGES.VRN/" appended directly.
  if (project == nullptr || project->ProjectFile.empty() || project->ProjectFolder.empty()) return {};
  return project->ProjectFolder + "IMAGES.VRN/";
}

bool PickImageFile(const std::string& folder, const std::string& filter, std::string& fileName) {
  const std::string start = folder.empty() ? ProjectPictureFolder() : folder;
  // Only the file-name part of the previous value is passed, so an old folder never overrides
  // `start`.
  fileName = PictureFileDialog().ChoosePicture(start, filter, ExtractFileName(fileName));
  return !fileName.empty();
}

bool PickImageIntoProject(const std::string& folder, const std::string& filter, std::string& name,
                          const std::string& keywords) {
  std::string chosen = name;
  if (!PickImageFile(folder, filter, chosen)) {
    name.clear();
    return false;
  }
  const std::string pictures = ProjectPictureFolder();
  name = ExtractFileName(chosen);
  // Without a project the chosen name is still returned, but nothing is copied, published or
  // registered.
  if (pictures.empty()) return true;  // no project: nothing to take the picture into
  const std::string target = pictures + name;
  // canonicalFilePath is empty for a missing file, so a target that does not exist yet always
  // counts as a different place.
  const bool samePlace =
      QFileInfo(AnsiToQString(chosen)).canonicalFilePath() == QFileInfo(AnsiToQString(target)).canonicalFilePath();
  if (!samePlace) {
    // Another picture of that name is the project's own: it is not replaced
    // without the author's word.
    if (FileExists(target) &&
        ShowMessageDlg(name + " " + MsgExistsOverwrite(), mtConfirmation, mbYesNo) != mrYes) {
      name.clear();
      return false;
    }
    if (!CopyFileForced(chosen, target)) {
      ShowMessageDlg(MsgPictureNotCopied() + target, mtError, mbOK);
      name.clear();
      return false;
    }
  }
  // Publishing also happens when the picture already was the project's own file.
  PublishImageToBothOutputs(target);
  if (!keywords.empty()) {
    if (TkaskVrProject* project = VrProject(); project != nullptr && project->ImageKeywords)
      project->ImageKeywords->AddKeyWordList(UpperName(name), keywords, "", "");
  }
  return true;
}
