/*
 * Keeps a help page pushed while a form is shown, lists the project's bitmaps, records picture
 * names in the project lists, and copies a picture chosen elsewhere into a picture folder. The
 * picture and extra-file lists come from StoreLists and are shared with the rest of the program.
 */
#include "objects/dialogs/object_dialog_support.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "mainwindow/main_state.h"
#include "platform/vcl/sysutils.h"
#include "project/store/picture_list.h"
#include "project/store/topic_store.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/text/qtext.h"
#include "services/toolbox/help_topics.h"
#include "services/windows/message_box.h"

// The page is pushed only when help topics exist; pushed_ makes the destructor pop only what this
// scope pushed.
THelpPageScope::THelpPageScope(const char* page) {
  if (TkaskF1* help = HelpTopics()) {
    help->PushTopic(page);
    pushed_ = true;
  }
}

THelpPageScope::~THelpPageScope() {
  if (TkaskF1* help = HelpTopics(); help != nullptr && pushed_) help->PopTopic();
}

std::vector<std::string> ProjectBitmaps(bool extraFiles) {
  std::vector<std::string> names;
  const TStringList& list = extraFiles ? StoreLists().ExtraFiles : StoreLists().PictureList;
  for (int i = 0; i < list.Count(); ++i)
    if (AnsiUpperCase(list[i]).find(".BMP") != std::string::npos) names.push_back(list[i]);
  return names;
}

void AddProjectPicture(const std::string& reference, bool extraFiles) {
  if (LibraryObjectMode) return;
  const std::string name = AnsiLowerCase(extraFiles ? reference : ExtractImageName(reference));
  if (name.empty()) return;
  TStringList& list = extraFiles ? StoreLists().ExtraFiles : StoreLists().PictureList;
  for (int i = 0; i < list.Count(); ++i)
    if (SameText(list[i], name)) return;
  list.Add(name);
}

bool TakePictureIntoProject(std::string& chosen) {
  const std::string name = ExtractFileName(chosen);
  const QString here = QFileInfo(AnsiToQString(chosen)).canonicalFilePath();
  // A picture already at the path ResolveImagePath gives for its name is used as it is, with no
  // copy.
  if (QFileInfo(AnsiToQString(ResolveImagePath(name))).canonicalFilePath() == here) return true;
  return TakePictureIntoFolder(chosen, ProjectPictureFolder());
}

bool TakePictureIntoFolder(std::string& chosen, const std::string& pictures) {
  if (pictures.empty()) return true;  // no project to take it into
  const std::string name = ExtractFileName(chosen);
  if (QFileInfo(AnsiToQString(chosen)).canonicalFilePath() ==
      QFileInfo(AnsiToQString(pictures + name)).canonicalFilePath())
    return true;
  const std::string target = pictures + name;
  // Answering No leaves `chosen` unchanged and returns false.
  if (FileExists(target) && ShowMessageDlg(name + " " + MsgExistsOverwrite(), mtConfirmation, mbYesNo) != mrYes)
    return false;
  QDir().mkpath(AnsiToQString(pictures));
  bool copied = true;
  try {
    CopyFileKeepDate(chosen, target);
  } catch (const std::exception&) {
    copied = false;
  }
  // A copy that throws or leaves no target file counts as failed, and the message names the
  // target.
  if (!copied || !FileExists(target)) {
    ShowMessageDlg(MsgPictureNotCopied() + target, mtError, mbOK);
    return false;
  }
  // From here on the caller uses the copy inside the project.
  chosen = target;
  return true;
}
