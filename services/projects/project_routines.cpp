#include "services/projects/project_routines.h"

#include "project/object/vr_project.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

std::string GetModelFilePath(const std::string& reference) {
  const std::size_t at = reference.find('@');
  const std::string name = Trim(at == std::string::npos ? reference : reference.substr(at + 1));
  if (name.empty()) return {};
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return {};
  for (const std::string& folder : {project->ProjectFolder, project->WorkFolder()}) {
    if (folder.empty()) continue;
    const std::string file = folder + "MODELES.VRN/" + name + ".MOJ";
    if (FileExists(file)) return file;
  }
  return {};
}

std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title) { return {}; }

std::string GetProjectFilePath(const std::string& name) {
  TkaskVrProject* project = VrProject();
  if (name.empty() || project == nullptr) return {};
  if (project->PathCache) {
    const std::string cached = project->PathCache->GetValue(name);
    if (!cached.empty()) return cached;
  }
  auto fileIn = [&name](const std::string& folder) {
    return AnsiLowerCase(IncludeTrailingPathDelimiter(ExpandFileName(folder)) + name + ".tbx");
  };
  std::string folder = project->WorkFolder() + name;
  if (TIniFile32* ini = GetAppIni()) folder = ini->ReadString(name, "Répertoire du projet"_a, folder);
  std::string path = fileIn(folder);
  if (!FileExists(path)) path = fileIn(project->WorkFolder() + name);
  if (!FileExists(path)) return {};
  if (project->PathCache) project->PathCache->SetValue(name, path);
  return path;
}

std::string MainCaption() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return "VARNEL";
  const std::string name = project->GetProjectName();
  std::string caption = name.empty() ? std::string("VARNEL") : name + " version " + project->GetProjectVersion();
  if (!project->CurrentTopic.empty()) {
    caption += " - " + project->CurrentTopic;
    if (project->DebugMode) caption += " - " + IntToStr(GetCurrentTopicIndex());
  }
  return caption;
}

void LoadMapIdCounter() {}
