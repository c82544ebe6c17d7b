#include "project/store/recovery_copies.h"

#include "services/ini/app_ini.h"
#include "project/containers/restore_points.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"

namespace {
struct TCopyPair {
  const char* file;
  const char* copy;
};
constexpr TCopyPair kCopies[] = {{".HDT", ".HD~"}, {".TBX", ".TB~"}, {".INI", ".IN~"}, {".KEY", ".KE~"}};
}  // namespace

void MakeRecoveryCopies(const std::string& base) {
  TIniFile32* ini = GetAppIni();
  if (ini != nullptr && !ini->ReadBool("CONFIG", "Auto backup", true)) return;
  // The copies are what a failed opening puts back: damaged files never
  // replace them, and the four stay copies of one state of the project.
  if (!ProjectFilesSound(base)) return;
  MakeRestorePoint(base + ".TBX", MsgOpeningProject());
  for (const TCopyPair& pair : kCopies) {
    // Written whole beside the old copy and renamed over it: a crash or a
    // full disk meanwhile leaves the old copy.
    if (FileExists(base + pair.file)) CopyFileAtomic(base + pair.file, base + pair.copy);
  }
}

void QuarantineProjectFiles(const std::string& base) {
  const std::string folder = ExtractFilePath(base);
  ForceFolder(folder);
  const std::string errors = folder + "ERROR/";
  ForceFolder(errors);
  const std::string name = ExtractFileName(base);
  for (const TCopyPair& pair : kCopies) {
    if (FileExists(base + pair.file)) MoveFileKeepDate(base + pair.file, errors + name + pair.file);
  }
  DeleteFile(base + ".RUB");
  DeleteFile(base + ".RIX");
  for (const TCopyPair& pair : kCopies) {
    if (FileExists(base + pair.copy)) MoveFileKeepDate(base + pair.copy, base + pair.file);
  }
}
