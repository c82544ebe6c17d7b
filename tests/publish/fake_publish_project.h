/*
 * Keeps a publish project in memory for the publish driver's tests. Titles, language, image
 * folder, help windows, settings streams and the other projects are public fields that a test sets
 * before a run, and each override reads them back. The outline puts the project itself at index 1
 * and the titles from index 2 on. EndPublication, ClearGeneratedTopics and AddImageName only count
 * their calls or record their argument, so a test can check what the driver asked for. Log entries
 * go to an in-memory TLog, which LogHas searches.
 */
#pragma once
// A project in memory for the publish driver's tests: three topics (one with
// accents), a folder on disk for the outputs, a compile log kept in memory.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "project/object/compile_log.h"
#include "publish/engine/publish_run.h"

class FakePublishProject : public TPublishProject {
 public:
  explicit FakePublishProject(std::string folder) : folder_(std::move(folder)) {}
  std::string ProjectFile() const override { return folder_ + "Demo.vrp"; }
  std::string ProjectName() const override { return "Demo"; }
  std::string PublicationName() const override { return "Demo"; }
  std::string CurrentLanguage() const override { return language; }
  std::string OutputRoot() const override { return folder_; }
  std::string ImageFolder() const override { return imageFolder; }
  // The extra entry is the project at index 1, so the three default titles give a count of 4.
  int OutlineCount() const override { return static_cast<int>(titles.size()) + 1; }
  // Index 2 maps to titles[0]. at() throws std::out_of_range for an index past the titles, for
  // example 5 with three titles.
  std::string OutlineTitle(int index) const override { return index == 1 ? "Demo" : titles.at(index - 2); }
  std::string TopicPage(int index) const override { return "page" + std::to_string(index) + ".htm"; }
  // Left at 0, unpublished matches no outline index, since the outline starts at 1, so every topic
  // counts as published.
  bool IsPublished(int index) const override { return index != unpublished; }
  int ContextNumber(const std::string& title) override {
    // Numbers follow the title order from 10: the first title gives 10 and the third gives 12. A
    // title not in the list makes find return end, which gives 10 plus the title count, 13.
    return 10 + static_cast<int>(std::find(titles.begin(), titles.end(), title) - titles.begin());
  }
  std::vector<THelpWindow> HelpWindows() const override { return windows; }
  // headingAt works the same way as unpublished: at 0 no topic is a heading, and a test sets it to
  // give one index style 3.
  int TopicStyle(int index) const override { return index == headingAt ? 3 : 0; }
  std::string SettingsStreamText(const std::string& stream) const override {
    auto it = streams.find(stream);
    return it == streams.end() ? std::string() : it->second;
  }
  std::string ProjectFileOf(const std::string& name) const override {
    auto it = projects.find(name);
    return it == projects.end() ? std::string() : it->second;
  }
  std::string StartPageOf(const std::string& name) const override {
    auto it = startPages.find(name);
    // An unknown project name falls back to "index" rather than to an empty string.
    return it == startPages.end() ? std::string("index") : it->second;
  }
  TLog* Log() override { return &log; }
  int EditorTopicIndex() const override { return editorRecord; }
  std::string EditorTopicTitle() const override { return "Caf\xE9 cr\xE8me"; }
  void ClearGeneratedTopics() override { ++generatedCleared; }
  void AddImageName(const std::string& name) override { images.push_back(name); }
  void EndPublication(int editorTopicIndex) override {
    ++ended;
    endedWith = editorTopicIndex;
  }

  // Needs the whole entry text to match, where LogContains in the build tests accepts a substring.
  bool LogHas(const std::string& text) const {
    for (const auto& s : log.Sections)
      for (const auto& e : s.Entries)
        if (e.Text == text) return true;
    return false;
  }

  std::vector<std::string> titles = {"Accueil", "Caf\xE9 cr\xE8me", "Fin"};
  std::string language = "Fran\xE7" "ais";
  std::string imageFolder = "images";
  int unpublished = 0;
  int headingAt = 0;
  std::vector<THelpWindow> windows;
  std::map<std::string, std::string> streams, projects, startPages;
  std::vector<std::string> images;
  TLog log;
  // endedWith starts at -2, so a test can tell that EndPublication never ran even without checking
  // ended.
  int editorRecord = 7, endedWith = -2;
  int ended = 0, generatedCleared = 0;

 private:
  std::string folder_;
};
