/*
 * Turns project archives into projects and projects into archives, both on top of the
 * restore-point writer and reader. Extraction checks the name, makes the project folder and its
 * sub-folders, reads the archived INI text, then lets RestoreProject write the files. Folders it
 * made are removed again if the archive is refused. Writing reads the project outline and gathers
 * the files its topics use, plus list files and pictures, into one sorted list without duplicates.
 * That list and the INI section go to WriteProjectPoint as extras.
 */
#include "project/containers/project_archive.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/ini/app_ini.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"
#include "topic/markup/image_topic.h"

// For example "  mon projet " gives "MON PROJET".
std::string ArchiveProjectName(const std::string& typed) { return AnsiUpperCase(Trim(typed)); }

bool IsPlainProjectName(const std::string& name) {
  // "BACKUP" is refused in any letter case, since SameText ignores case.
  if (name.empty() || name == "." || name == ".." || SameText(name, "BACKUP")) return false;
  for (const char c : name) {
    // The unsigned view keeps bytes above 0x7F, such as accented letters, from reading as negative
    // and being refused as control characters.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string ArchiveProjectFolder(const std::string& chosen, const std::string& name, const std::string& workFolder) {
  std::string folder = Trim(chosen);
  // Both sides get a final separator before the case-blind comparison, so "C:/Work" matches a work
  // folder of "c:/work/".
  if (folder.empty() || SameText(IncludeTrailingPathDelimiter(NormalizeSeparators(folder)),
                                 IncludeTrailingPathDelimiter(workFolder)))
    folder = workFolder;
  // The outer call adds the separator after the name, giving the project folder D.
  return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(NormalizeSeparators(folder)) + name);
}

std::string ReadArchiveComment(const std::string& archive) {
  try {
    if (!FileExists(archive)) return std::string();
    TkaskReader storage;
    // Any failure, thrown or reported by Open, gives an empty comment.
    return storage.Open(archive) ? storage.ReadText("commentaires") : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

TArchiveExtraction ExtractProjectArchive(
    const std::string& archive, const std::string& projectFolder, const std::string& name, TIniFile32* ini,
    const std::function<void(const std::string& step, int position, int count)>& progress) {
  // The name is checked before any folder is made, so a bad name leaves nothing on disk.
  if (!IsPlainProjectName(name)) throw EArchiveExtractError(MsgBadProjectName());
  const std::string folder = IncludeTrailingPathDelimiter(projectFolder);
  // The folders this extraction makes, removed again (when still empty) if
  // it fails: a refused archive leaves nothing behind.
  std::vector<std::string> made;
  const auto make = [&made](const std::string& path) {
    // A folder that already exists is not recorded, so unmake never removes it.
    if (DirectoryExists(path)) return;
    ForceFolder(path);
    made.push_back(path);
  };
  const auto unmake = [&made] {
    // Sub-folders are recorded after the project folder and are removed first, so the project
    // folder is empty by the time its turn comes.
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
      std::error_code error;
      std::filesystem::remove(FsPath(*it), error);  // only an empty folder goes
    }
  };
  make(folder);
  if (!DirectoryExists(folder)) throw EArchiveExtractError(MsgBadFolder());

  std::string archivedIni;
  {
    TkaskReader storage;
    try {
      // This throw is caught just below, which routes it through unmake with the same message.
      if (!FileExists(archive) || !storage.Open(archive)) throw EArchiveExtractError(MsgArchiveUnreadable() + archive);
      archivedIni = storage.ReadText("PRJ\\ini.txt");
    } catch (const std::exception&) {
      unmake();
      throw EArchiveExtractError(MsgArchiveUnreadable() + archive);
    }
  }
  // Computed before the restore. A section without "Date de creation" counts as a new project;
  // without `ini` nothing is registered.
  const bool isNew = ini != nullptr && ini->ReadString(name, "Date de creation", "").empty();

  TArchiveExtraction result;
  result.ProjectFile = folder + name + ".tbx";
  // These files of the new name are deleted before the restore and stay deleted if it fails.
  DeleteFile(folder + name + ".rix");
  DeleteFile(folder + name + ".rub");
  // Each sub-folder made here is recorded for unmake.
  for (const char* sub : {"IMAGES.VRN", "MODELES.VRN", "SCRIPT", "DATABASE.VRN"}) make(folder + sub + std::string("/"));

  TRestoreOptions options;
  // Stored names without a long name come back in lower case.
  options.LowerCaseNames = true;
  // The configuration's "CSS" section is listed again from "CSS.media" as c0, c1, and so on.
  options.RebuildStyleSheets = true;
  options.Scripts = &result.Scripts;
  options.Progress = progress;
  try {
    RestoreProject(result.ProjectFile, archive, options);
  } catch (const ERestorePointError& e) {
    unmake();
    throw EArchiveExtractError(e.what());
  }
  // Registration happens only after the restore succeeded.
  if (isNew) result.Registered = RestorePointLinks().RegisterArchivedProject(*ini, folder, name, archivedIni);
  return result;
}

namespace {

// The files the topics of the open project use, as their parsing lists them:
// pictures, image maps, media, lists, menus and object templates.
void AddTopicFiles(const TStringList& outline, std::vector<std::string>& found, const TArchiveProgress& progress) {
  TImageTopic topic;
  // The first outline line is skipped, so progress runs from 0 to Count() - 2.
  for (int i = 1; i < outline.Count(); ++i) {
    std::string title = outline[i];
    std::erase(title, '\t');
    title = Trim(title);
    if (progress.Step) progress.Step("Analyser " + title, i - 1, outline.Count() - 1);
    if (title.empty()) continue;
    try {
      // The one topic object is reused, and its Dependencies hold the last loaded topic's files.
      if (!topic.LoadTopic(title)) continue;
    } catch (const std::exception&) {
      continue;  // a topic that cannot be read brings no file
    }
    for (int k = 0; k < topic.Dependencies.Count(); ++k)
      if (!Trim(topic.Dependencies[k]).empty()) found.push_back(NormalizeSeparators(topic.Dependencies[k]));
  }
}

}  // namespace

bool ProjectOutlineReadable(const std::string& projectFile) {
  const std::string file = ExpandFileName(projectFile);
  TStringList outline;
  // An existing file whose outline has no line counts as unreadable.
  return FileExists(file) && RestorePointLinks().ReadProjectTopicList(outline, file) && outline.Count() > 0;
}

std::string WriteProjectArchive(const std::string& projectFile, const std::string& archive,
                                const TArchiveOptions& options, TIniFile32* ini, std::string* error) {
  const std::string file = ExpandFileName(projectFile);
  const std::string folder = ExtractFilePath(file);
  TStringList outline;
  // This repeats ProjectOutlineReadable because the outline itself is needed below.
  if (!FileExists(file) || !RestorePointLinks().ReadProjectTopicList(outline, file) || outline.Count() == 0) {
    if (error != nullptr) *error = MsgOutlineUnreadable() + file;
    return std::string();
  }
  const TArchiveProgress& progress = options.Progress;
  if (progress.Phase) progress.Phase("1. Recenser les fichiers externes");
  std::vector<std::string> found;
  AddTopicFiles(outline, found, progress);
  TStringList searched;
  if (options.ProjectFolderLists) SearchFiles(folder, ".lst", searched);
  SearchFiles(folder + "SCRIPT/", ".lst", searched);
  for (const char* ext : {".gif", ".jpg", ".png", ".bmp"}) SearchFiles(folder + "IMAGES.VRN/", ext, searched);
  for (int i = 0; i < searched.Count(); ++i) found.push_back(searched[i]);
  // Each file once, in the order of their paths.
  std::sort(found.begin(), found.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  std::vector<std::string> external;
  for (const std::string& f : found)
    if (external.empty() || !SameText(external.back(), f)) external.push_back(f);

  TPointExtras extras;
  extras.Target = archive;
  extras.ExternalFiles = external;
  extras.ReducedData = !options.WithHistory;
  extras.Progress = progress.Step;
  if (ini != nullptr) {
    TStringList lines;
    // The section is the project's base name in upper case: "Mon.tbx" reads section "MON".
    ini->ReadSectionValues(AnsiUpperCase(ChangeFileExt(ExtractFileName(file), "")), lines);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string key, value;
      if (!SplitAtChar(lines[i], '=', key, value)) continue;
      // Transfer settings hold a password: they never travel with an archive.
      if (AnsiUpperCase(Trim(key)).rfind("FTP", 0) == 0) continue;
      extras.IniText += lines[i] + "\r\n";
    }
  }
  // The literal is split so the hex escape stops after E9 and does not swallow the "a".
  if (progress.Phase) progress.Phase("2. cr\xE9" "ation de l'archive " + ExtractFileName(archive));
  ForceFolder(ExtractFilePath(archive));
  // withData is true. The extras send the result to the staged target and carry the data archive
  // after the project's own files.
  return WriteProjectPoint(file, options.Comment, true, error, &extras);
}

std::string WriteProjectArchive(const std::string& projectFile, const std::string& archive, const std::string& comment,
                                TIniFile32* ini, std::string* error) {
  TArchiveOptions options;
  options.Comment = comment;
  return WriteProjectArchive(projectFile, archive, options, ini, error);
}

bool WriteModelArchive(const std::string& projectFile, const std::string& archive, std::string* error) {
  TArchiveOptions options;
  options.WithHistory = false;
  options.ProjectFolderLists = false;
  // WriteProjectArchive returns an empty path exactly when it failed.
  return !WriteProjectArchive(projectFile, archive, options, GetAppIni(), error).empty();
}
