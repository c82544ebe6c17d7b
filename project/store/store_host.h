#pragma once
// What the topic store asks of the project object: its index of titles, its
// variables, version and languages, the translations and properties it keeps
// per topic, the visual editor it owns, its restore points, the style-sheet
// conditions and the context numbers of topics. The project level implements
// it; until one is installed (SetTopicStoreHost) every member answers as when
// there is no project object. What the store asks of the main window is its
// view (store_view.h); the project file is the file of this folder
// (project_file.h).
#include <string>
#include <vector>

class TTopicStoreHost {
 public:
  virtual ~TTopicStoreHost() = default;

  // ---- project object
  // Title-to-record index of the project object: a record number, or -1.
  virtual int LookupTopicId(const std::string& title) { return -1; }
  virtual bool HasProjectObject() { return false; }
  virtual std::string GetProjectVariable(const std::string& name) { return std::string(); }
  virtual std::string GetProjectVersion() { return std::string(); }
  virtual void RefreshMergedStyles() {}
  virtual void SetModified() {}
  virtual void SetSelectedNodeIndex(int node) {}
  virtual bool IsTopicDateReached(const std::string& title) { return true; }
  // Languages: the first language is active unless a project says otherwise.
  virtual bool IsFirstLanguage() { return true; }
  virtual std::string GetLanguageCode() { return std::string(); }
  // The project's languages, each a code, a blank and the quoted name.
  virtual std::vector<std::string> GetProjectLanguages() { return std::vector<std::string>(); }
  virtual bool GetAutoLang() { return false; }
  // The translation of a topic in the active language; `digest` receives the
  // main-language digest stored with it.
  virtual std::string LoadTopicTranslation(const std::string& title, std::string& digest) {
    digest.clear();
    return std::string();
  }
  virtual void SaveTopicTranslation(const std::string& title, const std::string& text, const std::string& digest) {}
  // The translation's "Create" and "Modif" dates; false when it has none.
  virtual bool LoadTopicTranslationInfo(const std::string& title, std::string& created, std::string& modified) {
    return false;
  }
  virtual void MarkTopicForTranslation(const std::string& title) {}
  // Editor bridge: the visual editor is on show; copy between it and the source.
  virtual bool VisualEditorActive() { return false; }
  virtual void PushSourceToEditor() {}
  virtual void PullEditorToSource() {}
  virtual void SetTopicProperty(const std::string& title, const std::string& name, const std::string& value) {}
  virtual void SaveTopicHistory(const std::string& title, const std::string& previousText) {}

  // ---- restore points of the open project
  virtual void MakeRestorePoint(const std::string& comment) {}
  virtual void CreateRestorePoint(const std::string& comment, bool withData) {}

  // ---- WinHelp output
  // Whether the 32-bit WinHelp compiler is configured for the project.
  virtual bool SetWinHelpOutputPaths() { return false; }

  // ---- style sheets
  // The main window's style-sheet definitions take the project object's two lists.
  virtual void CopyStyleSheetLists() {}
  // A style-sheet file applies to the current output (no conditions, or all hold).
  virtual bool StyleSheetApplies(const std::string& file) { return true; }

  // ---- publication
  // Context numbers of topics.
  virtual int GetTopicMapId(const std::string& title) { return 0; }
  virtual void AssignNextMapId(const std::string& title) {}
  // The topic's version is not above the project's.
  virtual bool IsTopicVersionIncluded(const std::string& title) { return true; }

  // ---- pictures
  // The folders of the registered projects, each ending with '/', in the
  // order the project object lists them.
  virtual std::vector<std::string> LinkedProjectFolders() { return {}; }
  // The project object's cache from a name to its resolved path: the cached
  // path, empty when none; and keeping one.
  virtual std::string CachedPath(const std::string& name) { return std::string(); }
  virtual void CachePath(const std::string& name, const std::string& path) {}
};

// The host installed on the active store, else the one of no project object.
TTopicStoreHost& TopicStoreHost();
// Installs a host on the active store (nullptr puts the default back); not owned.
void SetTopicStoreHost(TTopicStoreHost* host);
