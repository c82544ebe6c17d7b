#include "project/containers/project_archive.h"

#include <algorithm>

#include "project/containers/kask_storage.h"
#include "project/containers/restore_points.h"
#include "project/store/project_register.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/messages/message_table.h"
#include "services/messages/project_messages.h"
#include "services/ini/app_ini.h"
#include "services/text/string_routines.h"
#include "services/toolbox/dates.h"

std::string ArchiveProjectName(const std::string& typed) { return AnsiUpperCase(Trim(typed)); }

bool IsPlainProjectName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || SameText(name, "BACKUP")) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

std::string ArchiveProjectFolder(const std::string& chosen, const std::string& name, const std::string& workFolder) {
  std::string folder = Trim(chosen);
  if (folder.empty() || SameText(IncludeTrailingPathDelimiter(NormalizeSeparators(folder)),
                                 IncludeTrailingPathDelimiter(workFolder)))
    folder = workFolder;
  return IncludeTrailingPathDelimiter(IncludeTrailingPathDelimiter(NormalizeSeparators(folder)) + name);
}

std::string ReadArchiveComment(const std::string& archive) {
  try {
    if (!FileExists(archive)) return std::string();
    TkaskStorage storage;
    storage.OpenFile(archive);
    return storage.IsOpen() ? storage.ReadText("commentaires") : std::string();
  } catch (const std::exception&) {
    return std::string();
  }
}

TArchiveExtraction ExtractProjectArchive(const std::string& archive, const std::string& projectFolder,
                                         const std::string& name, TIniFile32* ini) {
  if (!IsPlainProjectName(name)) throw EArchiveExtractError(MsgBadProjectName());
  const std::string folder = IncludeTrailingPathDelimiter(projectFolder);
  ForceFolder(folder);
  if (!DirectoryExists(folder)) throw EArchiveExtractError(MsgBadFolder());

  std::string archivedIni;
  {
    TkaskStorage storage;
    try {
      if (FileExists(archive)) storage.OpenFile(archive);
      if (storage.IsOpen()) archivedIni = storage.ReadText("PRJ\\ini.txt");
    } catch (const std::exception&) {
      throw EArchiveExtractError(MsgArchiveUnreadable() + archive);
    }
    if (!storage.IsOpen()) throw EArchiveExtractError(MsgArchiveUnreadable() + archive);
  }
  const bool isNew = ini != nullptr && ini->ReadString(name, "Date de creation", "").empty();

  TArchiveExtraction result;
  result.ProjectFile = folder + name + ".tbx";
  DeleteFile(folder + name + ".rix");
  DeleteFile(folder + name + ".rub");
  for (const char* sub : {"IMAGES.VRN", "MODELES.VRN", "SCRIPT", "DATABASE.VRN"}) ForceFolder(folder + sub);

  TRestoreOptions options;
  options.LowerCaseNames = true;
  options.RebuildStyleSheets = true;
  options.Scripts = &result.Scripts;
  try {
    RestoreProject(result.ProjectFile, archive, options);
  } catch (const ERestorePointError& e) {
    throw EArchiveExtractError(e.what());
  }
  if (isNew) result.Registered = RegisterArchivedProject(*ini, folder, name, archivedIni);
  return result;
}

std::string WriteProjectArchive(const std::string& projectFile, const std::string& archive, const std::string& comment,
                                TIniFile32* ini, std::string* error) {
  const std::string file = ExpandFileName(projectFile);
  const std::string folder = ExtractFilePath(file);
  TPointExtras extras;
  extras.Target = archive;
  // The external files, each once, in the order of their paths.
  TStringList found;
  SearchFiles(folder, ".lst", found);
  SearchFiles(folder + "SCRIPT/", ".lst", found);
  for (const char* ext : {".gif", ".jpg", ".png", ".bmp"}) SearchFiles(folder + "IMAGES.VRN/", ext, found);
  std::vector<std::string> external;
  for (int i = 0; i < found.Count(); ++i) {
    bool seen = false;
    for (const std::string& e : external) seen = seen || SameText(e, found[i]);
    if (!seen) external.push_back(found[i]);
  }
  std::sort(external.begin(), external.end(),
            [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
  extras.ExternalFiles = external;
  if (ini != nullptr) {
    TStringList lines;
    ini->ReadSectionValues(AnsiUpperCase(ChangeFileExt(ExtractFileName(file), "")), lines);
    for (int i = 0; i < lines.Count(); ++i) {
      std::string key, value;
      if (!SplitAtChar(lines[i], '=', key, value)) continue;
      // Transfer settings hold a password: they never travel with an archive.
      if (AnsiUpperCase(Trim(key)).rfind("FTP", 0) == 0) continue;
      extras.IniText += lines[i] + "\r\n";
    }
  }
  ForceFolder(ExtractFilePath(archive));
  return WriteProjectPoint(file, comment, true, error, &extras);
}

bool WriteModelArchive(const std::string& projectFile, const std::string& archive) {
  return !WriteProjectArchive(projectFile, archive, DateToStr(Date()), GetAppIni()).empty();
}
