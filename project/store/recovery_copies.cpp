/*
 * Makes recovery copies of a project's four main files, puts them back, and restores numbered
 * backups. Every restore stages its files in a TFileReplacement and checks the staged store and
 * project file with StagedProjectSound. Only after that check passes are the files committed
 * together; a failed check throws ERestorePointError before Commit. RestoreNumberedBackup closes
 * the project first and relies on scope guards to reopen it, hide progress and reset the cursor,
 * in reverse order of their declaration.
 */
#include "project/store/recovery_copies.h"

#include "project/containers/file_replacement.h"
#include "project/containers/lh5_decoder.h"
#include "project/containers/restore_points.h"
#include "project/containers/zstream.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"

namespace {
struct TCopyPair {
  const char* file;
  const char* copy;
};
// Each main file is paired with its recovery copy, and the array's order is the order of copying.
constexpr TCopyPair kCopies[] = {{".HDT", ".HD~"}, {".TBX", ".TB~"}, {".INI", ".IN~"}, {".KEY", ".KE~"}};

// The new store and project file (staged or, when not replaced, the current
// ones) pass the opening checks.
bool StagedProjectSound(const TFileReplacement& replacement, const std::string& base) {
  return ProjectFilesSoundAt(replacement.Effective(base + ".HDT"), replacement.Effective(base + ".TBX"));
}
}  // namespace

void MakeRecoveryCopies(const std::string& base) {
  TIniFile32* ini = GetAppIni();
  // Without an application INI the copies are still made, as with the default true.
  if (ini != nullptr && !ini->ReadBool("CONFIG", "Auto backup", true)) return;
  // The copies are what a failed opening puts back: damaged files never
  // replace them, and the four stay copies of one state of the project.
  if (!ProjectFilesSound(base)) return;
  for (const TCopyPair& pair : kCopies) {
    // Written whole beside the old copy and renamed over it: a crash or a
    // full disk meanwhile leaves the old copy.
    if (FileExists(base + pair.file)) CopyFileAtomic(base + pair.file, base + pair.copy);
  }
}

void QuarantineProjectFiles(const std::string& base) {
  const std::string folder = ExtractFilePath(base);
  ForceFolder(folder);
  const std::string name = ExtractFileName(base);
  TFileReplacement replacement;
  for (const TCopyPair& pair : kCopies) {
    if (FileExists(base + pair.copy)) CopyFileAtomic(base + pair.copy, replacement.Stage(base + pair.file));
  }
  // Both checks come before the ERROR copies and the commit, so a refusal changes nothing on disk.
  if (replacement.Empty() || !StagedProjectSound(replacement, base))
    throw ERestorePointError(MsgRestoredFilesDamaged() + base);
  // The damaged files are kept for whoever wants to look at them.
  const std::string errors = folder + "ERROR/";
  ForceFolder(errors);
  for (const TCopyPair& pair : kCopies) {
    if (FileExists(base + pair.file)) CopyFileAtomic(base + pair.file, errors + name + pair.file);
  }
  std::string failed;
  if (!replacement.Commit(failed)) throw ERestorePointError(MsgRestoreNotReplaced() + failed);
  // These are deleted only after a successful Commit; a failed one throws first and leaves them.
  DeleteFile(base + ".RUB");
  DeleteFile(base + ".RIX");
}

void RestoreNumberedBackup(const std::string& name, const std::string& folder, int number) {
  TTopicStoreView& view = StoreView();
  // The guards are destroyed in reverse order, so the reopening runs before the cursor is reset
  // and happens under the wait cursor. Both run on every exit, thrown or not.
  view.SetWaitCursor(true);
  struct TCursor {
    TTopicStoreView& view;
    ~TCursor() { view.SetWaitCursor(false); }
  } cursor{view};

  const std::string base = ProjectBase();
  CloseProjectStore();
  struct TReopen {
    // A reference is enough, because base is declared before the guard and outlives it.
    const std::string& base;
    ~TReopen() {
      if (!base.empty()) OpenTopicStore(base);
    }
  } reopen{base};
  // An empty base means no project was open, so nothing is restored or reopened.
  if (base.empty()) return;

  std::string nn = std::to_string(number);
  // The suffix has two digits: 7 gives "07", while 12 stays "12".
  if (nn.size() < 2) nn = "0" + nn;
  const std::string backup = IncludeTrailingPathDelimiter(folder) + name;
  // The free space on the project's drive caps the zlib output; zero or a negative answer falls
  // back to kInflateLimit.
  const std::int64_t free = FreeDiskSpace(ExtractFilePath(base));

  TFileReplacement replacement;
  // One of the three forms of a numbered file, the first that exists.
  auto restoreForm = [&](const char* plain, const char* lh5, const char* zlib, const std::string& target) {
    // The plain copy beats the compressed forms, and LH5 is tried before zlib. With none of the
    // three, the target is left unstaged.
    if (FileExists(backup + plain + nn)) {
      CopyFileAtomic(backup + plain + nn, replacement.Stage(target));
      return;
    }
    const bool isLh5 = FileExists(backup + lh5 + nn);
    if (!isLh5 && !FileExists(backup + zlib + nn)) return;
    const std::string source = backup + (isLh5 ? lh5 : zlib) + nn;
    view.ShowProgress(MsgDecompression() + " " + MsgBackupPleaseWait(), 0);
    struct THide {
      TTopicStoreView& view;
      ~THide() { view.HideProgress(); }
    } hide{view};
    const std::string staged = replacement.Stage(target);
    bool decoded = false;
    if (isLh5) {
      TLh5Progress progress;
      progress.Start = [&view](std::int64_t total) { view.ShowProgress(MsgDecompression() + " " + MsgBackupPleaseWait(), total); };
      progress.Step = [&view](std::int64_t position) { view.StepProgress(position); };
      decoded = LH5DecodeFile(source, staged, &progress);
    } else {
      Tzstream z;
      z.OutputLimit = free > 0 ? free : kInflateLimit;
      z.SetProgressBar([&view](std::int64_t position) { view.StepProgress(position); });
      z.DecompressFile(source, staged);
      decoded = !z.Failed;
    }
    // Throwing here, before Commit, leaves the project's files in place, and the guards still hide
    // the progress and reopen the project.
    if (!decoded) throw ERestorePointError(MsgBackupDamaged() + source);
  };
  restoreForm(".D", ".z", ".x", base + ".HDT");
  restoreForm(".C", ".w", ".y", base + ".TBX");
  for (const auto& [marker, ext] : {std::pair{".I", ".INI"}, std::pair{".K", ".KEY"}, std::pair{".B", ".BRO"}}) {
    if (FileExists(backup + marker + nn)) CopyFileAtomic(backup + marker + nn, replacement.Stage(base + ext));
  }
  // Empty means that no numbered file was found for this suffix.
  if (replacement.Empty()) throw ERestorePointError(MsgBackupMissing());
  if (!StagedProjectSound(replacement, base)) throw ERestorePointError(MsgBackupDamaged() + backup);
  std::string failed;
  if (!replacement.Commit(failed)) throw ERestorePointError(MsgRestoreNotReplaced() + failed);
}
