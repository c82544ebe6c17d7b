/*
 * Finds script and data files for the project, keeps script folders and per-project flags in the
 * application's ini file, and splits long object texts into parts stored as ".MOJ" files. File
 * lookups go through the project's path cache, then a fixed order of folders that starts with the
 * base project folder. That folder is the first non-empty one noted, until it is reset. The
 * root-icon handler and the media dialog are installed from outside; when none is installed, a
 * default object of each type is used.
 */
#include "services/toolbox/script_paths.h"

#include <vector>

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/toolbox_project.h"

namespace {

// A function-local static, so the folder exists before its first use; once set it ends with a path
// delimiter.
std::string& BaseFolder() {
  static std::string folder;
  return folder;
}

// Installed objects are not owned here; null selects the defaults in the accessors below.
TProjectRootIconHandler* installedRootIconHandler = nullptr;
TMediaFileDialog* installedMediaDialog = nullptr;

// Empty files count as absent, so an empty file in an earlier folder does not hide a real one
// later.
bool IsNonEmptyFile(const std::string& path) { return FileExists(path) && FileSizeOf(path) > 0; }

// Scripts, menus, templates and lists are looked for in the script folders.
bool IsScriptLikeName(const std::string& name) {
  const std::string lower = AnsiLowerCase(name);
  // The extension may appear anywhere in the name: "a.spr.bak" counts too.
  for (const char* ext : {".spr", ".mnu", ".tvr", ".lst"})
    if (lower.find(ext) != std::string::npos) return true;
  return false;
}

std::string SearchScriptFolders(const std::string& file) {
  TToolboxProject& project = ToolboxProject();
  const std::string& base = BaseFolder();
  // The order is the base folder's SCRIPT, the work folder's SYSTEM.VRN/SCRIPT, the base folder
  // itself, the project's SCRIPT, then each linked folder and its SCRIPT. Unknown folders are left
  // out, and the first non-empty file wins.
  std::vector<std::string> candidates;
  if (!base.empty()) candidates.push_back(base + "SCRIPT/" + file);
  if (!project.WorkFolder().empty()) candidates.push_back(project.WorkFolder() + "SYSTEM.VRN/SCRIPT/" + file);
  if (!base.empty()) candidates.push_back(base + file);
  if (!project.ProjectFolder().empty()) candidates.push_back(project.ProjectFolder() + "SCRIPT/" + file);
  for (const std::string& folder : project.LinkedProjectFolders()) {
    candidates.push_back(folder + file);
    candidates.push_back(folder + "SCRIPT/" + file);
  }
  for (const std::string& candidate : candidates)
    if (IsNonEmptyFile(candidate)) return candidate;
  return {};
}

}  // namespace

const std::string& BaseProjectFolder() { return BaseFolder(); }

void NoteBaseProjectFolder(const std::string& folder) {
  // The first non-empty folder is kept; later calls change nothing until ResetBaseProjectFolder.
  if (BaseFolder().empty() && !folder.empty()) BaseFolder() = IncludeTrailingPathDelimiter(folder);
}

void ResetBaseProjectFolder() { BaseFolder().clear(); }

void FindScriptFile(const std::string& name, std::string& path, std::string& parameters) {
  path = name;
  parameters.clear();
  // A name that exists as given is returned whole, colon and all, with no parameters.
  if (FileExists(name)) return;
  const std::size_t colon = name.find(':');
  const std::string file = name.substr(0, colon);
  // Parameters follow the first colon: "menu.mnu:3" gives the file "menu.mnu" and the parameters
  // "3".
  if (colon != std::string::npos) parameters = name.substr(colon + 1);
  // A file named with its folder that exists is that file, parameters or not.
  if (file != name && FileExists(file)) {
    path = file;
    return;
  }
  TFastStringList* cache = ToolboxProject().PathCache();
  if (cache != nullptr) {
    const std::string cached = cache->GetValue(file);
    if (!cached.empty()) {
      path = cached;
      return;
    }
  }
  const std::string folder = ExtractFilePath(NormalizeSeparators(file));
  // A name whose folder does not exist finds nothing.
  if (!folder.empty() && !DirectoryExists(folder)) {
    path.clear();
    return;
  }
  // Other files are placed in the base folder without checking that they exist.
  if (IsScriptLikeName(file))
    path = SearchScriptFolders(file);
  else
    path = BaseFolder() + ExtractFileName(NormalizeSeparators(file));
  // A hit is cached under the name without parameters, and only when it is non-empty and a base
  // folder is known.
  if (cache != nullptr && !BaseFolder().empty() && !path.empty() && IsNonEmptyFile(path)) cache->SetValue(file, path);
}

std::string GetScriptDisplayName(const std::string& path) {
  const std::string folder = ToolboxProject().ProjectFolder();
  if (folder.empty()) return path;
  const std::string own = AnsiLowerCase(ExtractFilePath(NormalizeSeparators(path)));
  // Scripts in the project folder or its SCRIPT folder are shown by file name alone; the
  // comparison ignores case.
  if (own == AnsiLowerCase(folder) || own == AnsiLowerCase(folder + "SCRIPT/")) return ExtractFileName(path);
  return path;
}

void AddScriptFolder(const std::string& scriptPath) {
  TIniFile32* ini = GetAppIni();
  if (ini == nullptr) return;
  const std::string folder = AnsiLowerCase(ExtractFilePath(NormalizeSeparators(scriptPath)));
  // The last used folder is recorded even when it is already listed.
  ini->WriteString("CONFIG", "SCRIPT", folder);
  TStringList values;
  ini->ReadValues("SCRIPT.VRN.DIR", values);
  for (int i = 0; i < values.Count(); ++i)
    if (AnsiLowerCase(values[i]) == folder) return;
  values.Add(folder);
  // The section is rewritten as D0, D1, ... with the new folder last, each entry keeping only the
  // text after its first "="; saving is held off so that the file is written once.
  ini->EraseSection("SCRIPT.VRN.DIR");
  const bool autoSave = ini->AutoSave;
  ini->AutoSave = false;
  for (int i = 0; i < values.Count(); ++i) {
    std::string value = values[i];
    if (const std::size_t eq = value.find('='); eq != std::string::npos) value = value.substr(eq + 1);
    ini->WriteString("SCRIPT.VRN.DIR", "D" + IntToStr(i), value);
  }
  ini->AutoSave = autoSave;
  if (autoSave) ini->UpdateFile();
}

std::string ReadSystemPath(const std::string& key) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr ? ini->ReadString("system path", key, "") : std::string();
}

void WriteSystemPath(const std::string& key, const std::string& value) {
  if (TIniFile32* ini = GetAppIni()) ini->WriteString("system path", key, value);
}

bool ReadProtectionFlag(const std::string& projectName) {
  TIniFile32* ini = GetAppIni();
  return ini != nullptr && ini->ReadBool(projectName, "Protection", false);
}

void WriteProtectionFlag(const std::string& projectName, bool value) {
  if (TIniFile32* ini = GetAppIni()) ini->WriteBool(projectName, "Protection", value);
  // The icon is refreshed even without an ini file, and then shows the flag as false.
  RefreshProjectRootIcon();
}

void RefreshProjectRootIcon() {
  ProjectRootIconHandler().ShowRootIcon(ReadProtectionFlag(ToolboxProject().ProjectName()));
}

TProjectRootIconHandler& ProjectRootIconHandler() {
  static TProjectRootIconHandler none;
  return installedRootIconHandler != nullptr ? *installedRootIconHandler : none;
}

void SetProjectRootIconHandler(TProjectRootIconHandler* handler) { installedRootIconHandler = handler; }

TMediaFileDialog& MediaFileDialog() {
  static TMediaFileDialog cancelled;
  return installedMediaDialog != nullptr ? *installedMediaDialog : cancelled;
}

void SetMediaFileDialog(TMediaFileDialog* dialog) { installedMediaDialog = dialog; }

std::string ChooseMediaFile(const std::string& startFolder, const std::string& currentName,
                            const std::string& proposedName) {
  const std::string chosen =
      MediaFileDialog().AskMediaFile(startFolder, proposedName.empty() ? currentName : proposedName);
  if (chosen.empty()) return {};
  TToolboxProject& project = ToolboxProject();
  const std::string code = project.SecondLanguageCode();
  // A second language gets its own subfolder of the project folder.
  const std::string root = project.ProjectFolder() + (code.empty() ? std::string() : code + "/");
  ForceFolder(root + "HTMLHELP/html/");
  ForceFolder(root + "html/");
  const std::string name = ExtractFileName(NormalizeSeparators(chosen));
  // The chosen file is copied into each output's page folder, and only its file name is returned.
  for (const char* folder : {"HTMLHELP/html/", "HTML/", "HLP16/", "HLP32/"}) {
    ForceFolder(root + folder);
    CopyFileKeepDate(chosen, root + folder + name);
  }
  return name;
}

// ---------------------------------------------------------------- object parts

namespace {

constexpr std::size_t kPartLength = 20480;

std::string PartTitle(int n, const std::string& id) { return "Partie " + IntToStr(n) + " de " + id; }

// True when part n of `partId` is free for the object `id`: nothing is
// registered under its key and no ".MOJ" file has that name, or what is
// there is this very object's (it is being written again).
bool PartIsOurs(TIniFile32& registry, const std::string& key, const std::string& file, int n, const std::string& id) {
  const std::string owner = registry.ReadString("Objet", key, "");
  // A registration alone decides; the file is checked only when no one has registered the key.
  if (!owner.empty()) return owner == PartTitle(n, id);
  return !FileExists(file);
}

}  // namespace

std::string SplitLongObjectText(const std::string& text, const std::string& givenId) {
  TToolboxProject& project = ToolboxProject();
  TIniFile32 registry(project.WorkFolder() + "MODELES.VRN/modeles.ini");
  const std::string projectName = project.ProjectName();
  const std::string modelFolder = project.ProjectFolder() + "MODELES.VRN/";
  std::string id = givenId;
  if (id.empty()) {
    // The first number whose object is not registered yet.
    TStringList owners;
    registry.ReadValues("Objet", owners);
    // Numbers are tried from 1 until neither the registry nor the model folder has part 1 of
    // "rojN".
    for (int k = 1;; ++k) {
      id = "roj" + IntToStr(k);
      if (owners.IndexOf(PartTitle(1, id)) < 0 && !FileExists(modelFolder + id.substr(0, 2) +
                                                              IntToHex(TextCrc16(id), 6) + "1.MOJ"))
        break;
    }
  }
  // The id is settled first, but a text that fits in one part comes back unchanged.
  if (text.size() <= kPartLength) return text;

  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t left = text.size() - start;
    if (left <= kPartLength + 1) {
      parts.push_back(text.substr(start));
      break;
    }
    std::size_t length = kPartLength;
    // Each part ends after the last line feed within the next kPartLength bytes, or is cut there
    // when there is none. A rest at most one byte over is kept whole. A 50000-byte text without
    // line feeds gives 20480, 20480 and 9040.
    const std::size_t lf = text.rfind('\n', start + kPartLength - 1);
    if (lf != std::string::npos && lf >= start) length = lf + 1 - start;
    parts.push_back(text.substr(start, length));
    start += length;
  }

  const std::string base = id.substr(0, 2) + IntToHex(TextCrc16(id), 6);
  std::string partId = base;
  // A part name is the id's first two characters and its TextCrc16 value in hex (six digits at
  // least), then the part number. While any part name belongs to another object, "_2_", "_3_" and
  // so on are tried.
  for (int suffix = 2;; ++suffix) {
    bool free = true;
    for (std::size_t n = 1; n <= parts.size() && free; ++n) {
      const std::string name = partId + IntToStr(static_cast<long long>(n));
      free = PartIsOurs(registry, projectName + "@" + name, modelFolder + name + ".MOJ", static_cast<int>(n), id);
    }
    if (free) break;
    partId = base + "_" + IntToStr(suffix) + "_";
  }

  ForceFolder(modelFolder);
  std::string result;
  registry.AutoSave = false;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int n = static_cast<int>(i + 1);
    const std::string name = partId + IntToStr(n);
    WriteFileAtomic(modelFolder + name + ".MOJ", parts[i]);
    registry.WriteString("Objet", projectName + "@" + name, PartTitle(n, id));
    result += "<<ROJ(" + name + ")>>\r\n";
  }
  // The registry file lives in the work folder's MODELES.VRN, so that folder is created before
  // saving.
  ForceFolder(project.WorkFolder() + "MODELES.VRN/");
  registry.UpdateFile();
  return result;
}
