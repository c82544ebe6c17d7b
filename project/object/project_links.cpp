/*
 * Adapters that let the topic store, the restore points, the object properties, the CSS variables
 * and the script compiler's log reach the project object found by VrProject(), or free functions
 * of the project layer. The object is looked up again on every call. When there is none, most
 * queries fall back to the base class's default, while setters and actions do nothing. The
 * restore-point links touch the project's open data archive and configuration file only when these
 * refer to the same file as the one asked about; matching is by SameFile or by the expanded,
 * lower-cased path.
 */
#include "project/object/project_links.h"

#include "project/containers/restore_points.h"
#include "project/containers/kask_zip.h"
#include "project/object/vr_project.h"
#include "services/ini/ini_file.h"
#include "project/store/project_file.h"
#include "project/store/project_register.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/projects/topic_inclusion.h"
#include "services/toolbox/context_numbers.h"

namespace {

// Blank and whitespace-only lines are dropped, but the kept lines are not trimmed.
std::vector<std::string> Lines(const std::string& text) {
  TStringList list;
  list.SetText(text);
  std::vector<std::string> out;
  for (int i = 0; i < list.Count(); ++i)
    if (!Trim(list[i]).empty()) out.push_back(list[i]);
  return out;
}

}  // namespace

// ==================================================================== topic store

// Only the ids already cached: the store computes the others itself.
int TProjectStoreHost::LookupTopicId(const std::string& title) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr) return TTopicStoreHost::LookupTopicId(title);
  std::string id;
  // A title not in the cache, or a cached id that is not a number, gives -1.
  return p->CachedTopicId(title, id) ? StrToIntDef(id, -1) : -1;
}

bool TProjectStoreHost::HasProjectObject() { return VrProject() != nullptr; }

std::string TProjectStoreHost::GetProjectVariable(const std::string& name) {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetProjectVariable(name) : TTopicStoreHost::GetProjectVariable(name);
}

std::string TProjectStoreHost::GetProjectVersion() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetProjectVersion() : TTopicStoreHost::GetProjectVersion();
}

bool TProjectStoreHost::IsTopicDateReached(const std::string& title) {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->IsTopicDateReached(title) : TTopicStoreHost::IsTopicDateReached(title);
}

bool TProjectStoreHost::IsTopicVersionIncluded(const std::string& title) {
  return VrProject() != nullptr ? ::IsTopicVersionIncluded(title) : TTopicStoreHost::IsTopicVersionIncluded(title);
}

void TProjectStoreHost::SetModified() {
  if (TkaskVrProject* p = VrProject()) p->SetModified(true);
}

bool TProjectStoreHost::IsFirstLanguage() {
  TkaskVrProject* p = VrProject();
  // An empty language code means the first language is active.
  return p != nullptr ? p->GetLanguageCode().empty() : TTopicStoreHost::IsFirstLanguage();
}

std::string TProjectStoreHost::GetLanguageCode() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetLanguageCode() : TTopicStoreHost::GetLanguageCode();
}

std::vector<std::string> TProjectStoreHost::GetProjectLanguages() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? Lines(p->GetProjectLanguages()) : TTopicStoreHost::GetProjectLanguages();
}

bool TProjectStoreHost::GetAutoLang() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetAutoLang() : TTopicStoreHost::GetAutoLang();
}

std::string TProjectStoreHost::LoadTopicTranslation(const std::string& title, std::string& digest) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr) return TTopicStoreHost::LoadTopicTranslation(title, digest);
  // The digest comes from TranslationDigest, which LoadTopicTranslation sets, so it must be read
  // after that call.
  std::string text = p->LoadTopicTranslation(title, p->GetCurrentLanguage());
  digest = p->TranslationDigest;
  return text;
}

void TProjectStoreHost::SaveTopicTranslation(const std::string& title, const std::string& text,
                                             const std::string& digest) {
  // The project method takes the digest before the text, unlike this method.
  if (TkaskVrProject* p = VrProject()) p->SaveTopicTranslation(title, p->GetCurrentLanguage(), digest, text);
}

bool TProjectStoreHost::LoadTopicTranslationInfo(const std::string& title, std::string& created,
                                                 std::string& modified) {
  TkaskVrProject* p = VrProject();
  if (p == nullptr) return TTopicStoreHost::LoadTopicTranslationInfo(title, created, modified);
  TStringList info;
  info.SetText(p->LoadTopicTranslationInfo(title, p->GetCurrentLanguage()));
  created = info.Values("Create");
  modified = info.Values("Modif");
  // True when the info entry has at least one line, whether or not Create or Modif are present.
  return info.Count() > 0;
}

void TProjectStoreHost::SetTopicProperty(const std::string& title, const std::string& name, const std::string& value) {
  if (TkaskVrProject* p = VrProject()) p->SetTopicProperty(title, name, value);
}

bool TProjectStoreHost::VisualEditorActive() {
  TkaskVrProject* p = VrProject();
  // The visual editor counts only when it exists and its page is the active one.
  return p != nullptr && p->Editor != nullptr && p->IsEditorPageActive();
}

void TProjectStoreHost::PushSourceToEditor() {
  if (TkaskVrProject* p = VrProject()) p->PushSourceToEditor();
}

void TProjectStoreHost::PullEditorToSource() {
  if (TkaskVrProject* p = VrProject()) p->PullEditorToSource();
}

void TProjectStoreHost::SaveTopicHistory(const std::string& title, const std::string& previousText) {
  if (TkaskVrProject* p = VrProject()) p->SaveTopicHistory(title, previousText);
}

void TProjectStoreHost::MakeRestorePoint(const std::string& comment) {
  // The restore point is made for the project object's ProjectFile, not for a file passed in.
  if (TkaskVrProject* p = VrProject()) ::MakeRestorePoint(p->ProjectFile, comment);
}

void TProjectStoreHost::CreateRestorePoint(const std::string& comment, bool withData) {
  if (TkaskVrProject* p = VrProject()) ::CreateRestorePoint(p->ProjectFile, comment, withData);
}

namespace {
// The project object's data archive when it is open on that file.
TkaskZIP* ArchiveOn(const std::string& dataFile) {
  TkaskVrProject* p = VrProject();
  // Null when there is no open archive object, so callers skip the flush or release.
  if (p == nullptr || !p->DataArchive || !p->DataArchive->IsOpen() || p->DataArchive->Archive() == nullptr) return nullptr;
  const std::string open = p->DataArchive->Archive()->FileName();
  return SameFile(open, dataFile) || AnsiLowerCase(ExpandFileName(open)) == AnsiLowerCase(ExpandFileName(dataFile))
             ? p->DataArchive.get()
             : nullptr;
}
}  // namespace

TIniFile32* TProjectRestorePointLinks::ConfigIni(const std::string& projectFile) {
  TIniFile32* cfg = ProjectCfgIni();
  if (cfg == nullptr) return nullptr;
  // The configuration file shares the project file's name with a ".cfg" extension, so "a/Help.ext"
  // pairs with "a/Help.cfg". Any other open configuration gives nullptr.
  const std::string wanted = ChangeFileExt(projectFile, ".cfg");
  return SameFile(cfg->FileName, wanted) || AnsiLowerCase(ExpandFileName(cfg->FileName)) == AnsiLowerCase(ExpandFileName(wanted))
             ? cfg
             : nullptr;
}

void TProjectRestorePointLinks::FlushDataArchive(const std::string& dataFile) {
  // Saving writes pending changes so the file on disk is current. An archive open on another file
  // is left alone.
  if (TkaskZIP* archive = ArchiveOn(dataFile)) archive->Save();
}

bool TProjectRestorePointLinks::ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName) {
  return ::ProjectFilesSoundAt(storeName, projectName);
}

bool TProjectRestorePointLinks::ReadProjectTopicList(TStringList& list, const std::string& projectFile) {
  return static_cast<bool>(::ReadProjectTopicList(list, projectFile));
}

bool TProjectRestorePointLinks::RegisterArchivedProject(TIniFile32& ini, const std::string& folder,
                                                        const std::string& name, const std::string& archivedLines) {
  return ::RegisterArchivedProject(ini, folder, name, archivedLines);
}

// False tells the caller the project held no archive on this file, so nothing was released.
bool TProjectRestorePointLinks::ReleaseDataArchive(const std::string& dataFile) {
  TkaskZIP* archive = ArchiveOn(dataFile);
  if (archive == nullptr) return false;
  archive->Close();
  return true;
}

void TProjectRestorePointLinks::RetakeDataArchive(const std::string& dataFile) {
  TkaskVrProject* p = VrProject();
  // The given file is opened whenever the project has an archive object, whether or not
  // ReleaseDataArchive closed one.
  if (p != nullptr && p->DataArchive) p->DataArchive->Open(dataFile);
}

int TProjectStoreHost::GetTopicMapId(const std::string& title) {
  TkaskVrProject* p = VrProject();
  // The topic header shows the number the publication will use: a topic
  // without one gets it now.
  return p != nullptr ? ::GetTopicMapId(title) : TTopicStoreHost::GetTopicMapId(title);
}

std::vector<std::string> TProjectStoreHost::LinkedProjectFolders() {
  std::vector<std::string> folders;
  TkaskVrProject* p = VrProject();
  if (p == nullptr || !p->LinkedProjectFolders) return folders;
  const TFastStringList& linked = p->LinkedFolders();
  // Unlike the image links, each folder here gets a trailing path delimiter.
  for (int i = 0; i < linked.Count(); ++i) folders.push_back(IncludeTrailingPathDelimiter(linked[i]));
  return folders;
}

std::string TProjectStoreHost::CachedPath(const std::string& name) {
  TkaskVrProject* p = VrProject();
  // An empty string means no path is cached for the name, or there is no project or cache.
  return p != nullptr && p->PathCache ? p->PathCache->GetValue(name) : std::string();
}

void TProjectStoreHost::CachePath(const std::string& name, const std::string& path) {
  TkaskVrProject* p = VrProject();
  if (p != nullptr && p->PathCache) p->PathCache->SetValue(name, path);
}

// ==================================================================== object properties

TIniFile32* TProjectPropertyLinks::PropertiesFile() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetTopicPropertiesIni() : TObjectPropertyLinks::PropertiesFile();
}

int TProjectPropertyLinks::TopicRecord(const std::string& title) {
  // With a project object, the record comes from the free function GetTopicRecord.
  return VrProject() != nullptr ? GetTopicRecord(title) : TObjectPropertyLinks::TopicRecord(title);
}

TValueCache* TProjectPropertyLinks::Cache() {
  TkaskVrProject* p = VrProject();
  // The project's own cache is returned, and the caller does not own it.
  return p != nullptr ? p->PropertyCache.get() : TObjectPropertyLinks::Cache();
}

// ==================================================================== CSS variables

std::string TProjectCssLink::GetProjectVariable(const std::string& name) {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetProjectVariable(name) : TCssProjectLink::GetProjectVariable(name);
}

std::string TProjectCssLink::GetActiveTheme() {
  TkaskVrProject* p = VrProject();
  return p != nullptr ? p->GetActiveTheme() : TCssProjectLink::GetActiveTheme();
}

// ==================================================================== script compiler's log

bool TProjectCompileLog::LoggingEnabled() {
  TkaskVrProject* p = VrProject();
  // Logging follows the project's DebugMode flag.
  return p != nullptr ? p->DebugMode : TScriptCompileLog::LoggingEnabled();
}

void TProjectCompileLog::AddComponentEntry(const std::string& text, int milliseconds) {
  // Entries are dropped when there is no project or no log.
  if (TkaskVrProject* p = VrProject(); p != nullptr && p->Log) p->Log->AddComponentEntry(text, milliseconds);
}

void TProjectCompileLog::AddScriptError(const std::string& text, int line) {
  if (TkaskVrProject* p = VrProject(); p != nullptr && p->Log) p->Log->AddScriptError(text, line);
}
