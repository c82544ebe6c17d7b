/*
 * Finds project files and reads topic text from other projects' stores, builds the main caption
 * and topic display titles, and looks up lines of the topic outline. Most routines start from
 * VrProject() and give an empty or zero answer when it is null. ReadProjectTopicTextByName turns a
 * title into a position in the topic list and passes it to ReadProjectTopicText. That routine
 * turns the position into a record number through the record-number list and reads that record's
 * chain from the ".hdt" store. GetProjectFilePath, which ProjectFileOf uses for names, fills the
 * project's path cache, so later lookups skip the INI read and the file checks.
 */
#include "services/projects/project_routines.h"

#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/project_file.h"
#include "project/store/topic_chain.h"
#include "project/store/topic_record.h"
#include "project/store/topic_store.h"
#include "services/projects/topic_inclusion.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/editor_commands.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/text_cache.h"
#include "topic/markup/image_topic.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

// Only the text after the first "@" is the name, so " x@ Logo " gives "Logo". The project folder
// is tried before the work folder, and both are used as they stand, with no separator added before
// "MODELES.VRN/".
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

namespace {

// The project file of a name or of a path (a path holds a folder separator).
std::string ProjectFileOf(const std::string& project) {
  // A text holding '/' is taken as a path and only checked for existence; any other text is
  // resolved as a registered name.
  if (project.find('/') != std::string::npos) return FileExists(project) ? project : std::string();
  return GetProjectFilePath(project);
}

// The store beside a project file, found whatever the letter case of its extension.
std::string StoreFileOf(const std::string& projectFile) {
  // The lower-case extension is tried first, so on a case-sensitive file system either spelling is
  // found.
  for (const char* ext : {".hdt", ".HDT"}) {
    const std::string path = ChangeFileExt(projectFile, ext);
    if (FileExists(path)) return path;
  }
  return {};
}

}  // namespace

std::string ReadProjectTopicText(const std::string& project, int position) {
  const std::string file = ProjectFileOf(project);
  if (file.empty() || position < 0) return {};
  TStringList records;
  if (!ReadProjectRecordList(records, file)) return {};
  TkaskVrProject* open = VrProject();
  // A position past the list can be a topic added to the open project but not yet written. Saving
  // and clearing the text cache lets the second read see it. This is done only when the file is
  // the open project's own.
  if (position >= records.Count() && open != nullptr && !open->ProjectFile.empty() &&
      SameFile(open->ProjectFile, file)) {
    SaveProject();
    ClearTextCache();
    ReadProjectRecordList(records, file);
  }
  if (position >= records.Count()) return {};
  // A line that is not a number gives -1, which returns empty at the next check.
  const int record = StrToIntDef(Trim(records[position]), -1);
  const std::string storePath = StoreFileOf(file);
  if (record < 0 || storePath.empty()) return {};
  // Any std::exception raised while opening or reading the store gives empty text instead of
  // propagating.
  try {
    TTopicFile store;
    store.Open(storePath, true);
    // A record number at or past the store's count returns empty rather than reading past the end.
    if (record >= store.Count()) return {};
    TTopicRecord head;
    return ReadRecordChain(store, head, record);
  } catch (const std::exception&) {
    return {};
  }
}

std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title) {
  const std::string file = ProjectFileOf(project);
  if (file.empty()) return {};
  TStringList lines;
  if (!ReadProjectTopicList(lines, file)) return {};
  const std::string wanted = AnsiLowerCase(Trim(title));
  for (int i = 1; i < lines.Count(); ++i) {
    std::string line = lines[i];
    std::erase(line, '\t');
    // The resolved path holds a folder separator, so ReadProjectTopicText takes it as a path and
    // does not look the name up again.
    if (AnsiLowerCase(Trim(line)) == wanted) return ReadProjectTopicText(file, i);
  }
  return {};
}

std::string GetProjectFilePath(const std::string& name) {
  TkaskVrProject* project = VrProject();
  if (name.empty() || project == nullptr) return {};
  if (project->PathCache) {
    const std::string cached = project->PathCache->GetValue(name);
    // A cache hit is returned without checking that the file still exists.
    if (!cached.empty()) return cached;
  }
  auto fileIn = [&name](const std::string& folder) {
    // ExpandFileName makes the folder absolute and a separator is ensured. For example, folder
    // "/Work/Demo" and name "Demo" give "/work/demo/demo.tbx".
    return AnsiLowerCase(IncludeTrailingPathDelimiter(ExpandFileName(folder)) + name + ".tbx");
  };
  std::string folder = project->WorkFolder() + name;
  // An INI entry replaces the default folder. If that folder lacks the file, the next line falls
  // back to the work folder.
  if (TIniFile32* ini = GetAppIni()) folder = ini->ReadString(name, "Répertoire du projet"_a, folder);
  std::string path = fileIn(folder);
  if (!FileExists(path)) path = fileIn(project->WorkFolder() + name);
  if (!FileExists(path)) return {};
  // Only existing paths are cached, so a miss is looked up again on every call.
  if (project->PathCache) project->PathCache->SetValue(name, path);
  return path;
}

std::string MainCaption() {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return "VARNEL";
  const std::string name = project->GetProjectName();
  // An empty project name falls back to "VARNEL" without a version, but the topic part below is
  // still appended.
  std::string caption = name.empty() ? std::string("VARNEL") : name + " version " + project->GetProjectVersion();
  if (!project->CurrentTopic.empty()) {
    caption += " - " + project->CurrentTopic;
    if (project->DebugMode) caption += " - " + IntToStr(GetCurrentTopicIndex());
  }
  return caption;
}

std::string GetTopicDisplayTitle(const std::string& titleOrFile) {
  // The alternate title takes precedence even when the text names an existing file.
  std::string shown = ReadObjectProperty(titleOrFile, "_AlternateTitle_");
  if (!shown.empty()) return shown;
  if (FileExists(titleOrFile)) return ExtractFileName(titleOrFile);
  return GetTopicTitle(titleOrFile);
}

int GetTopicBookmarks(const std::string& title, TStringList& list) {
  TkaskVrProject* project = VrProject();
  // The list is cleared first, so an early return leaves it empty.
  list.Clear();
  if (project == nullptr || !project->EditTopic) return 0;
  {
    // The bookmarks of every branch of the topic, as outside a run.
    TPublicationScope outsideARun(PublishState(), false);
    project->EditTopic->CollectBookmarks(title);
  }
  list.Assign(project->EditTopic->Bookmarks);
  return list.Count();
}

int FindOutlineItem(const TOutline& outline, const std::string& name, const std::string& prefix) {
  const std::string plain = AnsiLowerCase(name), prefixed = AnsiLowerCase(prefix + name);
  // Items are numbered from 1 up to ItemCount inclusive; item 1 is never compared.
  for (int i = 2; i <= outline.ItemCount(); ++i) {
    const std::string text = AnsiLowerCase(outline.Items(i)->Text());
    if (text == plain || text == prefixed) return i;
  }
  return 0;
}

void GoToLinkTarget(const std::string& element) {
  TkaskVrProject* project = VrProject();
  if (project == nullptr) return;
  const int line = project->Tree().GetTextItem(SplitLinkMarkup(element).Target);
  // Only a positive line is selected; a target absent from the tree leaves the selection as it
  // was.
  if (line > 0) project->Tree().SetSelectedItem(line);
}
