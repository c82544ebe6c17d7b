/*
 * Implements THelpProject entirely from public fields that each test sets directly. Outline index
 * 1 is always the project itself (its name, level 1), and entries[i] sits at outline index i + 2.
 * Lookups by title take the first entry with that title, and unknown titles get neutral answers:
 * the title itself, number 0 or default properties. Calls that the code under test makes into the
 * project are recorded in translated, previews, keywordRefreshes and firstErrorShown, so tests can
 * check them afterwards.
 */
#pragma once
// A project in memory for the help-compiler tests: an outline of entries
// (title, level, properties), names and context numbers, the WinHelp
// settings, a few INI values, and what the step asked of it.
#include <map>
#include <string>
#include <vector>

#include "publish/help/help_project.h"

struct FakeEntry {
  std::string Title;
  // Level 2 is the first level below the project's own row.
  int Level = 2;
  THelpTopicInfo Info;
  std::string Name;  // empty: the title
  int Number = 0;
};

class FakeHelpProject : public THelpProject {
 public:
  bool IsOpen() override { return true; }
  std::string ProjectName() override { return name; }
  std::string ProjectFolder() override { return folder; }
  std::string PublicationName() override { return publication.empty() ? name : publication; }
  std::string LanguageCode() override { return language; }
  std::string ProfileName() override { return profile; }
  std::string OutputRoot() override { return root.empty() ? folder : root; }
  std::string WorkFolder() override { return work; }
  // The +1 counts the project row at index 1.
  int OutlineCount() override { return static_cast<int>(entries.size()) + 1; }
  std::string OutlineTitle(int index) override { return index == 1 ? name : Entry(index).Title; }
  int OutlineLevel(int index) override { return index == 1 ? 1 : Entry(index).Level; }
  // A topic has children when the next entry is deeper. The upper bound stops the last index from
  // reading one past the end; for example, with three entries the count is 4 and index 4 answers
  // false. Index 1 also answers false.
  bool OutlineHasChildren(int index) override {
    return index >= 2 && index < OutlineCount() && Entry(index + 1).Level > Entry(index).Level;
  }
  // Outline index of the first entry with this title, or 0 when there is none.
  int OutlineIndexOf(const std::string& title) override {
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].Title == title) return static_cast<int>(i) + 2;
    return 0;
  }
  int CurrentOutlineIndex() override { return current; }
  std::string TopicName(const std::string& title) override {
    const FakeEntry* e = Find(title);
    return e && !e->Name.empty() ? e->Name : title;
  }
  // With no '$', find gives npos and the whole title is kept.
  std::string DisplayTitle(const std::string& title) override { return title.substr(0, title.find('$')); }
  int ContextNumber(const std::string& title) override {
    const FakeEntry* e = Find(title);
    return e ? e->Number : 0;
  }
  THelpTopicInfo TopicInfo(const std::string& title) override {
    const FakeEntry* e = Find(title);
    return e ? e->Info : THelpTopicInfo{};
  }
  const TProjectData& HelpSettings() override { return settings; }
  bool VistaCompatible() override { return vista; }
  // Only these three exact placeholders are replaced. Any other text, including text that contains
  // them, comes back unchanged.
  std::string SubstituteFields(const std::string& text) override {
    if (text == "[#7]") return settings.Title;
    if (text == "[#8]") return settings.Copyright;
    if (text == "[#9]") return settings.Citation;
    return text;
  }
  // Every text asked for is recorded, including texts with no translation, which come back as they
  // are.
  std::string TranslateText(const std::string& text) override {
    translated.push_back(text);
    return translations.count(text) ? translations[text] : text;
  }
  bool HasTopicProperties() override { return topicProperties; }
  int ScreenWidth() override { return 1280; }
  int ScreenHeight() override { return 1024; }
  std::string ReadConfig(const std::string& key, const std::string& fallback) override {
    return config.count(key) ? config[key] : fallback;
  }
  bool ReadConfigBool(const std::string& key, bool fallback) override {
    // A key that is present is true only when its value is exactly "1".
    return config.count(key) ? config[key] == "1" : fallback;
  }
  std::string ReadWebOption(const std::string& key, const std::string& fallback) override {
    return webOptions.count(key) ? webOptions[key] : fallback;
  }
  std::string ReadProjectKey(const std::string& key, const std::string& fallback) override {
    return projectKeys.count(key) ? projectKeys[key] : fallback;
  }
  std::string LinkedProjectInfo(const std::string& project) override {
    return linkedInfo.count(project) ? linkedInfo[project] : std::string();
  }
  std::vector<std::string> StyleSheets() override { return sheets; }
  // The folder and image name are joined as they are, with nothing added between them.
  std::string ResolveImagePath(const std::string& name) override { return folder + "IMAGES.VRN/" + name; }
  void RefreshKeywords() override { ++keywordRefreshes; }
  void SetPreviewProcess(std::int64_t pid) override { previews.push_back(pid); }
  void GotoFirstError() override { ++firstErrorShown; }

  std::string name = "Demo", publication, language, profile, folder, root, work;
  std::vector<FakeEntry> entries;
  TProjectData settings;
  bool vista = true;
  bool topicProperties = true;
  int current = 0;
  std::map<std::string, std::string> translations, config, webOptions, projectKeys, linkedInfo;
  std::vector<std::string> translated, sheets;
  std::vector<std::int64_t> previews;
  int keywordRefreshes = 0, firstErrorShown = 0;

 private:
  // Outline index to entry: index 1 or an index past the end makes at() throw std::out_of_range.
  FakeEntry& Entry(int index) { return entries.at(static_cast<std::size_t>(index - 2)); }
  const FakeEntry* Find(const std::string& title) const {
    for (const FakeEntry& e : entries)
      if (e.Title == title) return &e;
    return nullptr;
  }
};
