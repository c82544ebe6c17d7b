#pragma once
// The project object's answers to the interfaces that the folders below it
// declare: the topic store's host, the object-property store's links, the
// CSS variables' project link and the script compiler's log (the topic
// model's context is project_topic_context.h). Each forwards to the project object of the program
// (VrProject()) and, while there is none, answers as its interface's default,
// so that one instance of each serves the whole run; the composition root
// makes and installs them.
#include <string>
#include <vector>

#include "project/containers/restore_points.h"
#include "project/store/store_host.h"
#include "script/engine/compile_log.h"
#include "services/toolbox/object_properties.h"
#include "styles/model/css_variables.h"

class TProjectStoreHost : public TTopicStoreHost {
 public:
  int LookupTopicId(const std::string& title) override;
  bool HasProjectObject() override;
  std::string GetProjectVariable(const std::string& name) override;
  std::string GetProjectVersion() override;
  bool IsTopicDateReached(const std::string& title) override;
  bool IsTopicVersionIncluded(const std::string& title) override;
  void SetModified() override;
  bool IsFirstLanguage() override;
  std::string GetLanguageCode() override;
  std::vector<std::string> GetProjectLanguages() override;
  bool GetAutoLang() override;
  std::string LoadTopicTranslation(const std::string& title, std::string& digest) override;
  void SaveTopicTranslation(const std::string& title, const std::string& text, const std::string& digest) override;
  bool LoadTopicTranslationInfo(const std::string& title, std::string& created, std::string& modified) override;
  void SetTopicProperty(const std::string& title, const std::string& name, const std::string& value) override;
  // ---- editor bridge and history
  bool VisualEditorActive() override;
  void PushSourceToEditor() override;
  void PullEditorToSource() override;
  void SaveTopicHistory(const std::string& title, const std::string& previousText) override;
  void MakeRestorePoint(const std::string& comment) override;
  void CreateRestorePoint(const std::string& comment, bool withData) override;
  int GetTopicMapId(const std::string& title) override;
  std::vector<std::string> LinkedProjectFolders() override;
  std::string CachedPath(const std::string& name) override;
  void CachePath(const std::string& name, const std::string& path) override;
};

// The open project's configuration INI and data archive, and the store's
// checks and readers of project files, for restore points and archives.
class TProjectRestorePointLinks : public TRestorePointLinks {
 public:
  bool ProjectFilesSoundAt(const std::string& storeName, const std::string& projectName) override;
  bool ReadProjectTopicList(TStringList& list, const std::string& projectFile) override;
  bool RegisterArchivedProject(TIniFile32& ini, const std::string& folder, const std::string& name,
                               const std::string& archivedLines) override;
  TIniFile32* ConfigIni(const std::string& projectFile) override;
  void FlushDataArchive(const std::string& dataFile) override;
  bool ReleaseDataArchive(const std::string& dataFile) override;
  void RetakeDataArchive(const std::string& dataFile) override;
};

class TProjectPropertyLinks : public TObjectPropertyLinks {
 public:
  TIniFile32* PropertiesFile() override;
  int TopicRecord(const std::string& title) override;
  TValueCache* Cache() override;
};

class TProjectCssLink : public TCssProjectLink {
 public:
  std::string GetProjectVariable(const std::string& name) override;
  std::string GetActiveTheme() override;
};

class TProjectCompileLog : public TScriptCompileLog {
 public:
  bool LoggingEnabled() override;
  void AddComponentEntry(const std::string& text, int milliseconds) override;
  void AddScriptError(const std::string& text, int line) override;
};
