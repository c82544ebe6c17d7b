#pragma once
// What the help-compiler step and its writers (the WinHelp project and
// contents files, the context-number files, the opening of results) read of
// the open project. The live implementation (TVrHelpProject) forwards to the
// project object, its store and the application INI; tests install their own.
// The default answers as when no project is open.
//
// Outline indexes count from 1: entry 1 is the project itself (level 1),
// topics are entries 2 to OutlineCount(), top topics at level 2.
#include <cstdint>
#include <string>
#include <vector>

#include "project/store/project_file.h"

// A topic's publishing properties.
struct THelpTopicInfo {
  int Style = 0;            // 0 or 1 ordinary, 2 popup, 3 heading
  bool Compiled = true;     // the topic is compiled
  bool InContents = true;   // in the contents, and published by the run's filters
  int Window = 0;           // window slot (0: the default window)
};

class THelpProject {
 public:
  virtual ~THelpProject() = default;
  virtual bool IsOpen() { return false; }

  // ---- names and folders
  // The project's name (its file name without extension).
  virtual std::string ProjectName() { return {}; }
  virtual std::string ProjectFolder() { return {}; }
  virtual std::string PublicationName() { return ProjectName(); }
  // The current language's code, empty for the project's first language.
  virtual std::string LanguageCode() { return {}; }
  // The active publishing profile, empty when none.
  virtual std::string ProfileName() { return {}; }
  // The root of the outputs (ending with '/'): the publication root of the
  // run, else the project's folder.
  virtual std::string OutputRoot() { return ProjectFolder(); }
  virtual std::string WorkFolder() { return {}; }
  // The output sub-folders of the current language and profile ("en/Profil/").
  virtual std::string LanguageOutputPrefix() {
    std::string prefix;
    if (const std::string code = LanguageCode(); !code.empty()) prefix += code.substr(0, 2) + "/";
    if (const std::string profile = ProfileName(); !profile.empty()) prefix += profile + "/";
    return prefix;
  }

  // ---- outline
  virtual int OutlineCount() { return 0; }
  virtual std::string OutlineTitle(int index) { (void)index; return {}; }
  virtual int OutlineLevel(int index) { (void)index; return 1; }
  virtual bool OutlineHasChildren(int index) { (void)index; return false; }
  // The entry of that title, 0 when none.
  virtual int OutlineIndexOf(const std::string& title) { (void)title; return 0; }
  // The entry the main window shows, 0 when none.
  virtual int CurrentOutlineIndex() { return 0; }

  // ---- topics
  // The topic's name from the title-to-name map; the title when it has none.
  virtual std::string TopicName(const std::string& title) { return title; }
  // The title as the contents show it (cut at the title separator, translated).
  virtual std::string DisplayTitle(const std::string& title) { return title; }
  // The topic's context number; a topic without one is given the next free one.
  virtual int ContextNumber(const std::string& title) { (void)title; return 0; }
  virtual THelpTopicInfo TopicInfo(const std::string& title) { (void)title; return {}; }

  // ---- settings of the WinHelp output
  virtual const TProjectData& HelpSettings() {
    static const TProjectData none;
    return none;
  }
  // The WinHelp project written for recent Windows: no DLL, no macro.
  virtual bool VistaCompatible() { return true; }
  // The text with its field codes ("[#7]" the title, "[#8]" the rights line,
  // "[#9]" the citation) replaced.
  virtual std::string SubstituteFields(const std::string& text) { return text; }
  // The project's translation of a text of the current language.
  virtual std::string TranslateText(const std::string& text) { return text; }
  // The translated title of the contents topic (project key "Table des Matières").
  virtual std::string ContentsTitle() { return "Table des Mati\xE8res"; }
  // The per-topic properties INI is open (the WinHelp project then gets its map).
  virtual bool HasTopicProperties() { return false; }
  // The screen's size in pixels at publishing time.
  virtual int ScreenWidth() { return 1024; }
  virtual int ScreenHeight() { return 768; }

  // ---- application INI
  virtual std::string ReadConfig(const std::string& key, const std::string& fallback) {
    (void)key;
    return fallback;
  }
  virtual bool ReadConfigBool(const std::string& key, bool fallback) { (void)key; return fallback; }
  virtual std::string ReadWebOption(const std::string& key, const std::string& fallback) {
    (void)key;
    return fallback;
  }
  // A key of the project's own section.
  virtual std::string ReadProjectKey(const std::string& key, const std::string& fallback) {
    (void)key;
    return fallback;
  }
  // Key "Infos Projet" of the section named after another project.
  virtual std::string LinkedProjectInfo(const std::string& project) { (void)project; return {}; }

  // ---- the run around the compilers
  // The project's style sheets as listed in its settings (section "CSS").
  virtual std::vector<std::string> StyleSheets() { return {}; }
  // A picture's file: the project's picture folders, then the work folder's.
  virtual std::string ResolveImagePath(const std::string& name) { return name; }
  // The keyword store loaded and saved again.
  virtual void RefreshKeywords() {}
  // The process that shows a result; the previous one is ended.
  virtual void SetPreviewProcess(std::int64_t pid) { (void)pid; }
  virtual void GotoFirstError() {}
};

THelpProject& HelpProject();
// Installs the project's answers (not owned); nullptr puts the default back.
void SetHelpProject(THelpProject* project);
