#pragma once
// Restore points: snapshots of a project's files in one compound file of the
// project's "RESTAURATION.VRN" folder, made before risky operations, on the
// author's command and on a timer, and put back by the restore manager.
//
// A point is named by its creation time, "yyyy-mm-dd hh-nn-ss" + ".rst", with
// "!" before ".rst" for a protected point (read-only on disk, never pruned);
// a second point made in the same second gets "_001", "_002", ... after the
// stamp, so that names stay unique and sort in time order. Its streams:
// "PRJ\" + stored name for each file, "Liste" (the stored names, one a line),
// "LongListe" (stored name "=" file name, for names stored under another
// name) and "commentaires" (date, time, " - " and the comment without "!").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "platform/vcl/sysutils.h"
#include "project/containers/kask_storage.h"

class TIniFile32;

// A restore or a point that could not be made; the text is French and meant
// for the author.
class ERestorePointError : public Exception {
  using Exception::Exception;
};

// What restore points and project archives need of the project level: the
// open project's configuration INI and data archive, the checks and readers
// of the topic store and project file, and the register of projects. The
// project level implements it; the default knows no open project (the
// configuration is read from its file, the archive is taken as closed) and
// no project files: nothing read from them, nothing registered.
class TStringList;

class TRestorePointLinks {
 public:
  virtual ~TRestorePointLinks() = default;
  // Whether a topic store and a project file, named freely (files staged
  // under temporary names), are whole enough to be opened as a project.
  virtual bool ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName) { return true; }
  // The outline lines of a project file; false when it could not be read.
  virtual bool ReadProjectTopicList(TStringList& list, const std::string& projectFile) { return false; }
  // Registers a project read back from an archive, with the archived lines
  // of its section; false, and nothing written, when it is registered already.
  virtual bool RegisterArchivedProject(TIniFile32& ini, const std::string& folder, const std::string& name,
                                       const std::string& archivedLines) {
    return false;
  }
  // The open configuration INI (".cfg") of that project file, or nullptr.
  virtual TIniFile32* ConfigIni(const std::string& projectFile) { return nullptr; }
  // The open data archive of the project, when it is that file, written to
  // it so that the file is whole.
  virtual void FlushDataArchive(const std::string& dataFile) {}
  // The open data archive let go before its file is replaced (true when it
  // was open on that file), and taken again after.
  virtual bool ReleaseDataArchive(const std::string& dataFile) { return false; }
  virtual void RetakeDataArchive(const std::string& dataFile) {}
};
TRestorePointLinks& RestorePointLinks();
// Installs the links (nullptr puts the default back); not owned.
void SetRestorePointLinks(TRestorePointLinks* links);

// A new point of the project without its data archive; its path, '' when no
// point could be made.
std::string MakeRestorePoint(const std::string& projectFile, const std::string& comment);
// A new point, with the data archive (".dat") when asked; its path. Each file
// is read back from the point and compared with what was stored: a point that
// does not read back whole is deleted. '' when no point could be made, with
// the reason in `error` when one is given. Missing project files are skipped.
// The project's files, its configuration INI included, are only read.
std::string CreateRestorePoint(const std::string& projectFile, const std::string& comment, bool withData,
                               std::string* error = nullptr);
// What a project archive holds beyond a point's files, and where it goes.
struct TPointExtras {
  std::string Target;                      // the archive file, replaced only when the new one is whole
  std::vector<std::string> ExternalFiles;  // pictures, lists and other files the project uses
  std::string IniText;                     // "PRJ\ini.txt": the project's application-INI lines
  // The data archive stored reduced, under its name + ".lite": only its
  // "data/" and "lang/" entries, without histories and profiles.
  bool ReducedData = false;
  // Told before each file is stored: the step ("Archiver ..."), the files
  // stored so far and their number.
  std::function<void(const std::string& step, int position, int count)> Progress;
};
// CreateRestorePoint writing a project archive instead: the comment as given,
// the external files after the project's own (a missing one listed without a
// stream), "PRJ\ini.txt", at `extras->Target`.
std::string WriteProjectPoint(const std::string& projectFile, const std::string& comment, bool withData,
                              std::string* error, const TPointExtras* extras);
// The path of a new point of the project folder: its stamp, "_nnn" when that
// second is taken, "!" when protected.
std::string NewRestorePointPath(const std::string& projectFolder, const std::string& stamp, bool isProtected);
// The point files (".rst") of a "RESTAURATION.VRN" folder, full paths sorted
// by name, oldest first; files that writers left behind are not points.
void ListRestorePointFiles(const std::string& pointFolder, TStringList& files);
// Deletes the oldest unprotected points of the project folder's
// "RESTAURATION.VRN" while more than `maximum` points remain; points whose
// name holds "!" stay (and count toward the maximum once passed).
void PruneRestorePoints(const std::string& projectFolder, int maximum);
// Protects (name + "!", read-only) or unprotects a point of the folder;
// the point's new name (file name without ".rst"), '' when it could not be
// renamed.
std::string SetRestorePointProtected(const std::string& pointFolder, const std::string& name, bool isProtected);
bool IsProtectedRestorePoint(const std::string& name);

// Writes every file stored in the point (or a project archive of the same
// layout) back under the names of the project file `projectFile`, in its
// folder. Nothing is replaced until every stored file was read whole and the
// new topic store and project file passed the checks that opening applies;
// then all are put in place together, or none is. Raises ERestorePointError
// (French) for a point that cannot be read, a damaged point or new files that
// fail their checks, with every file of the project as it was.
void RestoreProject(const std::string& projectFile, const std::string& pointFile);

// What a restore may write: a point of a few bytes must not fill the disk.
// Each stream gives at most StreamLimit bytes, and past Allowance no more
// than Ratio bytes for each stored byte read so far; all the streams together
// give at most the larger of StreamLimit and Ratio times the point's size,
// and never more than the disk has free. The system's own points stay far
// within (its files compress a few times, a blank bitmap up to a thousand
// times but stays small).
struct TExtractionBounds {
  std::int64_t StreamLimit = kInflateLimit;
  std::int64_t Allowance = std::int64_t{64} << 20;
  std::int64_t Ratio = 256;
};

// How a project archive differs from a restore point when it is written
// back as a project.
struct TRestoreOptions {
  // A file without a long name comes back under its stored name in lower case.
  bool LowerCaseNames = false;
  // The configuration's "CSS" section is rebuilt as "c0", "c1", ... from the
  // file names of "CSS.media", in its order.
  bool RebuildStyleSheets = false;
  // Receives the file names of the scripts (".spr", ".mnu", ".js", ".lst")
  // that were written into the project's "SCRIPT" folder.
  std::vector<std::string>* Scripts = nullptr;
  // Told before each listed file is read: the step ("Extraire " and the
  // stored name in lower case), its position and the number of files.
  std::function<void(const std::string& step, int position, int count)> Progress;
  // What the restore may write; a point that would write more is refused
  // (MsgRestorePointTooLarge) and nothing of it stays on the disk.
  TExtractionBounds Bounds;
};
// RestoreProject with those differences; nothing is ever written outside the
// project file's folder and its sub-folders, nor through a symbolic link.
void RestoreProject(const std::string& projectFile, const std::string& pointFile, const TRestoreOptions& options);
