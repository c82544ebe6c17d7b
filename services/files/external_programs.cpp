/*
 * Provides the hook through which long work reports progress, plus small launchers for outside
 * programs. One TWorkProgress pointer, installed by the user interface, is handed out by
 * WorkProgress, with a do-nothing fallback. ProcessPendingMessages steps that progress. RunAndWait
 * splits a command line and waits on the process runner. The image-editing routines read the
 * editor from the INI and start it without waiting.
 */
#include "services/files/external_programs.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include "platform/process/process_runner.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/files/work_folder.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"
#include "services/text/qtext.h"
#include "platform/vcl/sysutils.h"

namespace {
TWorkProgress* installedWorkProgress = nullptr;
}  // namespace

TWorkProgress& WorkProgress() {
  // Static fallback whose Step and Listed do nothing, so callers never test for null.
  static TWorkProgress none;
  return installedWorkProgress != nullptr ? *installedWorkProgress : none;
}

void SetWorkProgress(TWorkProgress* progress) { installedWorkProgress = progress; }

void ProcessPendingMessages() { WorkProgress().Step(); }

int RunAndWait(const std::string& commandLine, std::uint16_t, int* exitStatus) {
  QStringList words = QProcess::splitCommand(AnsiToQString(commandLine));
  // An empty or blank command line is treated as a missing program.
  if (words.isEmpty()) {
    if (exitStatus != nullptr) *exitStatus = -1;
    return kRunFileNotFound;
  }
  const QString program = words.takeFirst();
  return WaitForProgram(program, words, 0, exitStatus);
}

int KillProcessByName(const std::string& executableName) {
  // Reduces the runner's success flag to 1 or 0.
  return KillStartedProcesses(AnsiToQString(executableName)) ? 1 : 0;
}

namespace {
// The editor a Windows installation names by default: here the desktop's
// opener takes its place.
bool IsWindowsDefaultEditor(const std::string& editor) {
  // The path is reduced to its upper-cased file name, so "/usr/bin/pbrush.exe" counts as the
  // default.
  const std::string name = UpperCase(ExtractFileName(NormalizeSeparators(editor)));
  return name == "PBRUSH.EXE" || name == "ZIDE.EXE" || name == "PBRUSH" || name == "ZIDE";
}
}  // namespace

void EditImageExternally(const std::string& imagePath) {
  // Any ".shg" in the path, in any letter case, selects the segmented-image editor.
  const bool segmented = LowerCase(imagePath).find(".shg") != std::string::npos;
  // These names double as the INI defaults, so with no INI or no key the desktop's opener is used.
  std::string editor = segmented ? "ZIDE.EXE" : "PBRUSH.EXE";
  if (TIniFile32* ini = GetAppIni()) editor = ini->ReadString("CONFIG", segmented ? "SHG" : "BMP", editor);
  if (editor.size() > 256) editor.resize(256);
  editor = Trim(editor);
  if (editor.empty() || IsWindowsDefaultEditor(editor)) {
    ShellOpenProcess(imagePath, "");
    return;
  }
  // The path is quoted so that spaces reach the editor as one argument.
  ShellOpenProcess(editor, "\"" + imagePath + "\"");
}

void EditMarkupImage(const std::string& element) {
  const std::size_t open = element.find("<<");
  const std::size_t close = element.rfind(">>");
  // The last check also rejects a ">>" found before the "<<".
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return;
  // Example: for "<<BMP(C,pic.bmp)>>" the code is "BMP(C,pic.bmp)" and args become "C,pic.bmp"
  // once the closing ')' is dropped, so file is "pic.bmp". A third field, as in "C,pic.bmp,x", is
  // cut off at its comma.
  const std::string code = element.substr(open + 2, close - open - 2);
  const std::size_t paren = code.find('(');
  if (paren == std::string::npos) return;
  std::string args = code.substr(paren + 1);
  if (!args.empty() && args.back() == ')') args.pop_back();
  const std::size_t comma = args.find(',');
  if (comma == std::string::npos) return;
  std::string file = args.substr(comma + 1);
  const std::size_t next = file.find(',');
  // With two fields only the file ends at the first ")".
  if (next != std::string::npos) file.erase(next);
  else if (const std::size_t p = file.find(')'); p != std::string::npos) file.erase(p);
  file = Trim(file);
  if (file.empty()) return;
  // A name not found as written is looked up in the work folder's picture folder. If that fails
  // too, the name is passed on unchanged.
  if (!FileExists(file)) {
    const std::string shared = WorkFolder() + "IMAGES.VRN/" + NormalizeSeparators(file);
    if (FileExists(shared)) file = shared;
  }
  EditImageExternally(file);
}
