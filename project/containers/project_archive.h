#pragma once
// Project archives (".avr") read back as projects: the folder and name a
// project gets from the author's choices, the extraction itself, and the
// registration of a new project with the settings the archive carried.
//
// An archive has the layout of a restore point ("Liste", "LongListe",
// "commentaires", "PRJ\" + stored name) plus "PRJ\ini.txt", the lines of the
// project's section of the application INI.
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/sysutils.h"

class TIniFile32;

// An extraction refused or failed; the text is French and meant for the author.
class EArchiveExtractError : public Exception {
  using Exception::Exception;
};

// The name typed for a project, as extraction uses it: trimmed, upper case.
std::string ArchiveProjectName(const std::string& typed);
// True when the name can name a project folder and its files: not empty, not
// "BACKUP", no separator, drive colon, control character, "." or "..".
bool IsPlainProjectName(const std::string& name);
// The project folder D (with a final separator): the chosen folder (the work
// folder when it is empty or is the work folder) followed by the name.
std::string ArchiveProjectFolder(const std::string& chosen, const std::string& name, const std::string& workFolder);

// The comment an archive holds; '' when it cannot be read.
std::string ReadArchiveComment(const std::string& archive);

struct TArchiveExtraction {
  std::string ProjectFile;           // D + name + ".tbx"
  std::vector<std::string> Scripts;  // scripts written into D's "SCRIPT" folder
  bool Registered = false;           // a new project was registered
};

// Writes the archive back as the project `name` in D (made with its parents
// and its sub-folders "IMAGES.VRN", "MODELES.VRN", "SCRIPT", "DATABASE.VRN"),
// the project's own files taking the new name; every file goes through the
// atomic writer and nothing is replaced unless the topic store and project
// file pass the checks of opening. With `ini` and a name not yet registered,
// the project is registered with the archive's settings (no "FTP*" key), a
// new "Date de creation" and "Répertoire du projet". Raises
// EArchiveExtractError: a bad name, "Répertoire incorrect !" for a folder that
// cannot be made, an unreadable or damaged archive.
TArchiveExtraction ExtractProjectArchive(
    const std::string& archive, const std::string& projectFolder, const std::string& name, TIniFile32* ini,
    const std::function<void(const std::string& step, int position, int count)>& progress = {});

// What the archive dialog shows while an archive is written: the phase and
// the step, with the position in it.
struct TArchiveProgress {
  std::function<void(const std::string& phase)> Phase;
  std::function<void(const std::string& step, int position, int count)> Step;
};

// How an archive is written.
struct TArchiveOptions {
  std::string Comment;
  // The data archive whole; otherwise reduced to its "data/" and "lang/"
  // entries (no topic or style histories), stored as "<name>.dat.lite".
  bool WithHistory = true;
  // The list files of the project folder itself as well as of its "SCRIPT"
  // folder (the archive dialog); a model takes only "SCRIPT" and pictures.
  bool ProjectFolderLists = true;
  TArchiveProgress Progress;
};

// True when the outline of the project file can be read, as writing its
// archive needs.
bool ProjectOutlineReadable(const std::string& projectFile);

// Writes the archive of the project file at `archive`: the project's own
// files, tables, style sheets (the archived configuration names them by file
// name; the live one is left untouched), the data archive, the files the
// topics of the open project use (pictures, media, lists, menus, object
// templates), the pictures of "IMAGES.VRN", the list files, the comment, and
// the project's section of `ini` (no "FTP*" key). The archive is written
// beside its place and renamed over an older one only when whole. '' and
// `error` when it could not be made, nothing written: an outline that cannot
// be read is such a failure.
std::string WriteProjectArchive(const std::string& projectFile, const std::string& archive,
                                const TArchiveOptions& options, TIniFile32* ini, std::string* error = nullptr);
std::string WriteProjectArchive(const std::string& projectFile, const std::string& archive, const std::string& comment,
                                TIniFile32* ini, std::string* error = nullptr);
// The archive of a project model, as the project-model command saves the open
// project: no comment, the data archive reduced, the lists of "SCRIPT" and the
// pictures of "IMAGES.VRN" only; the caller has already asked whether an older
// archive may be replaced.
bool WriteModelArchive(const std::string& projectFile, const std::string& archive, std::string* error = nullptr);
