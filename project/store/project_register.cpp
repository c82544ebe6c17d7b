/*
 * Keeps the INI's list of known projects and deletes a project's files. The "Projets" section
 * holds a count and P0, P1, ... keys, and each project has its own section. Readers trim the names
 * and skip blank keys, and every rewrite erases the list and renumbers it through
 * WriteRegisteredProjects. TBatch groups INI changes so they are written by one explicit
 * UpdateFile. Deletion checks the folder first, then trashes the known sub-folders' files, then
 * the root's files with the project file last, and finally removes the folders left empty.
 */
#include "project/store/project_register.h"

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"
#include "services/text/encoding.h"
#include "services/toolbox/dates.h"

namespace {

constexpr const char* kProjects = "Projets";
constexpr const char* kCount = "Nombre de Projets";

const char* const kProjectSubFolders[] = {"RESTAURATION.VRN", "LOG.VRN", "backup", "distrib",      "hlp16",
                                          "hlp32",            "images.vrn", "modeles.vrn", "rtf", "txt",
                                          "pdf",              "database.vrn", "html",     "htmlhelp/html",
                                          "htmlhelp",         "script"};
const char* const kFolderMasks[] = {"obj*.bmp", "*.rtf", "*.txt", "*.css", "*.dat"};

// Writes with one file write at the end, whatever the INI's own setting.
class TBatch {
 public:
  // Auto-save is off for the batch's lifetime, and the destructor puts the caller's setting back,
  // also when a write throws. Batches may nest: an inner one restores the false that the outer one
  // set.
  explicit TBatch(TIniFile32& ini) : ini_(ini), autoSave_(ini.AutoSave) { ini_.AutoSave = false; }
  ~TBatch() { ini_.AutoSave = autoSave_; }
  void Write() { ini_.UpdateFile(); }

 private:
  TIniFile32& ini_;
  bool autoSave_;
};

// A "zoom" picture is kept, but not in a PDF output folder.
bool KeepFile(const std::string& path) {
  // Prefix test on the lower-cased name: "Zoom1.bmp" in the project folder is kept, while
  // ".../pdf/zoom1.bmp" is trashed. Only "/" separators are looked for in the path.
  const std::string name = AnsiLowerCase(ExtractFileName(path));
  return name.rfind("zoom", 0) == 0 && AnsiLowerCase(path).find("/pdf/") == std::string::npos;
}

int TrashFiles(const TStringList& files) {
  int count = 0;
  for (int i = 0; i < files.Count(); ++i) {
    if (KeepFile(files[i])) continue;
    // A file that cannot go to the trash stays where it is.
    if (RecycleFile(files[i])) ++count;
  }
  return count;
}

// Removes the folder's empty sub-folders, deepest first, then the folder when empty.
void RemoveEmptyTree(const std::string& folder) {
  // Recursion goes down before RemoveDir, so a folder whose children are all empty folders is
  // removed after them. A folder still holding a file stays, as does every parent above it.
  for (const TSearchRec& e : FindEntries(folder, "*.*"))
    if ((e.Attr & faDirectory) != 0) RemoveEmptyTree(folder + e.Name + "/");
  RemoveDir(ExcludeTrailingPathDelimiter(folder));
}

// The files (not folders) of one folder matching the mask.
void AddFiles(const std::string& folder, const std::string& mask, TStringList& files) {
  for (const TSearchRec& e : FindEntries(folder, mask))
    if ((e.Attr & faDirectory) == 0) files.Add(folder + e.Name);
}

}  // namespace

void ReadRegisteredProjects(TIniFile32& ini, TStringList& names) {
  names.Clear();
  const int count = ini.ReadInteger(kProjects, kCount, 0);
  for (int i = 0; i < count; ++i) {
    // Blank keys are skipped: "P0", an empty "P1" and "P2" give two names, which a later rewrite
    // numbers P0 and P1.
    const std::string name = Trim(ini.ReadString(kProjects, "P" + std::to_string(i), ""));
    if (!name.empty()) names.Add(name);
  }
}

void WriteRegisteredProjects(TIniFile32& ini, const TStringList& names) {
  TBatch batch(ini);
  ini.EraseSection(kProjects);
  ini.WriteInteger(kProjects, kCount, names.Count());
  for (int i = 0; i < names.Count(); ++i) ini.WriteString(kProjects, "P" + std::to_string(i), names[i]);
  batch.Write();
}

bool RegisterProjectEntry(TIniFile32& ini, const std::string& folder, const std::string& name) {
  // An existing "Date de creation" marks the name as already registered. It is checked before the
  // batch starts, so a refusal writes nothing.
  if (name.empty() || !ini.ReadString(name, "Date de creation", "").empty()) return false;
  TBatch batch(ini);
  const int count = ini.ReadInteger(kProjects, kCount, 0);
  // The old count is the new key's index: with 3 projects, "P3" is written and the count becomes
  // 4.
  ini.WriteInteger(kProjects, kCount, count + 1);
  ini.WriteString(name, "Date de creation", DateToStr(Date()) + " " + FormatDateTime("hh:nn", Now()));
  ini.WriteString(name, "Répertoire du projet"_a, IncludeTrailingPathDelimiter(folder));
  ini.WriteString(kProjects, "P" + std::to_string(count), name);
  batch.Write();
  return true;
}

void UnregisterProject(TIniFile32& ini, const std::string& name) {
  TStringList names;
  ReadRegisteredProjects(ini, names);
  TStringList kept;
  // SameText ignores letter case, so every entry matching the name in any case is dropped.
  for (int i = 0; i < names.Count(); ++i)
    if (!SameText(names[i], name)) kept.Add(names[i]);
  TBatch batch(ini);
  ini.EraseSection(name);
  WriteRegisteredProjects(ini, kept);
  batch.Write();
}

int CompactProjectRegister(TIniFile32& ini, const TStringList& names, bool (*exists)(const std::string& name)) {
  TStringList kept;
  TBatch batch(ini);
  for (int i = 0; i < names.Count(); ++i) {
    if (exists(names[i]))
      kept.Add(names[i]);
    else
      ini.EraseSection(names[i]);
  }
  WriteRegisteredProjects(ini, kept);
  batch.Write();
  return kept.Count();
}

std::string RegisteredProjectFolder(TIniFile32& ini, const std::string& name, const std::string& workFolder) {
  return IncludeTrailingPathDelimiter(
      NormalizeSeparators(ini.ReadString(name, "Répertoire du projet"_a, workFolder + name)));
}

bool FolderHoldsProject(const std::string& folder, const std::string& name) {
  return !name.empty() && FileExists(IncludeTrailingPathDelimiter(folder) + name + ".tbx");
}

int DeleteProjectFiles(const std::string& folder, const std::string& name) {
  const std::string root = IncludeTrailingPathDelimiter(folder);
  // A drive or the file system's root is never emptied, nor a folder that is
  // not this project's: the register may name any folder.
  if (ExcludeTrailingPathDelimiter(root).size() <= 3 || !FolderHoldsProject(root, name)) return -1;
  int count = 0;
  for (const char* sub : kProjectSubFolders) {
    const std::string path = root + sub + "/";
    if (!DirectoryExists(path)) continue;
    TStringList files;
    ListAllFiles(path, files);
    count += TrashFiles(files);
  }
  TStringList files;
  for (const char* mask : kFolderMasks) AddFiles(root, mask, files);
  AddFiles(root, name + ".*", files);
  // The project file goes last: while it stays, the folder is still known as the project's.
  const std::string projectFile = AnsiLowerCase(root + name + ".tbx");
  // The project file is found by a case-blind search from the end and moved to the end of the
  // list, so TrashFiles reaches it after every other root file.
  for (int i = files.Count() - 1; i >= 0; --i) {
    if (AnsiLowerCase(files[i]) == projectFile) {
      const std::string last = files[i];
      files.Delete(i);
      files.Add(last);
      break;
    }
  }
  count += TrashFiles(files);
  // Sub-folders are pruned only after their files are gone. RemoveDir on the root then succeeds
  // only when nothing is left, kept zoom pictures included.
  for (const char* sub : kProjectSubFolders) {
    if (DirectoryExists(root + sub)) RemoveEmptyTree(root + sub + "/");
  }
  RemoveDir(ExcludeTrailingPathDelimiter(root));
  return count;
}
