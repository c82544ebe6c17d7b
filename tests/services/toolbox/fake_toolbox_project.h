/*
 * Stands in for the open toolbox project and the application INI while a test runs. The
 * constructor saves whatever project and INI were installed, installs this object and its
 * in-memory INI, and makes the outline's first line the project itself at level 0. The destructor
 * puts the saved pair back. The public fields are knobs and logs for tests: they set the answers
 * beforehand and read the recorded calls afterwards. Outline lines count from 1. A stamp rises
 * with each change made through the methods, and OutlineLine rebuilds its title map whenever the
 * stamp or the line count moves.
 */
#pragma once
// A project for the toolbox's naming routines: an outline of (title, level)
// lines (line 1 the project), a per-topic properties file in memory, an
// application INI in memory, and the answers the routines ask for. Installed
// for the life of the object.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/ini/string_lists.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/output_styles.h"
#include "services/toolbox/page_names.h"
#include "services/toolbox/toolbox_project.h"

class TFakeToolboxProject : public TToolboxProject {
 public:
  // The previous project and INI are read before this object installs itself, so the destructor
  // can restore exactly what was there. Nested fakes therefore unwind correctly only when
  // destroyed in reverse order of construction.
  explicit TFakeToolboxProject(std::string folder = "/projets/guide/") : folder_(std::move(folder)) {
    previousProject_ = &ToolboxProject();
    previousIni_ = GetAppIni();
    SetToolboxProject(this);
    SetAppIni(&appIni);
    lines.emplace_back("Guide", 0);
    // Each test starts from a project that nobody has asked anything yet.
    ClearMapIdIndex();
    SetMapIdCounter(0);
    ClearTopicPageNames();
    ClearOutputImageNames();
  }
  // Restores the pair saved by the constructor, not a default, so the code outside the test sees
  // the same project it saw before.
  ~TFakeToolboxProject() override {
    SetToolboxProject(previousProject_);
    SetAppIni(previousIni_);
  }
  // Copying is deleted because each copy's destructor would restore the globals once more while
  // the original could still be installed.
  TFakeToolboxProject(const TFakeToolboxProject&) = delete;
  TFakeToolboxProject& operator=(const TFakeToolboxProject&) = delete;

  // Adds a topic line; the line number.
  int Add(const std::string& title, int level = 1) {
    lines.emplace_back(title, level);
    ++stamp_;
    return static_cast<int>(lines.size());
  }

  bool IsOpen() override { return true; }
  std::string ProjectName() override { return "Guide"; }
  // With projectFile left empty, the default folder gives "/projets/guide/guide.tbx".
  std::string ProjectFile() override { return projectFile.empty() ? folder_ + "guide.tbx" : projectFile; }
  std::string ProjectFolder() override { return folder_; }
  std::string WorkFolder() override { return workFolder; }
  std::string HomePageName() override { return home; }
  std::string UrlSeparator(const std::string&) override { return separator; }
  std::string SecondLanguageCode() override { return language; }
  std::string ActiveProfile() override { return profile; }
  std::vector<std::string> LinkedProjectFolders() override { return linked; }

  int OutlineCount() override { return static_cast<int>(lines.size()); }
  std::string OutlineTitle(int line) override {
    return line >= 1 && line <= OutlineCount() ? lines[static_cast<std::size_t>(line - 1)].first : std::string();
  }
  int OutlineLevel(int line) override {
    return line >= 1 && line <= OutlineCount() ? lines[static_cast<std::size_t>(line - 1)].second : 0;
  }
  // The first line of the title, from a map rebuilt when the outline changed
  // (as the outline itself answers: by a hash, not a scan).
  int OutlineLine(const std::string& title) override {
    // The size check covers tests that push into the public lines vector directly, which leaves
    // the stamp unchanged.
    if (lineStamp_ != stamp_ || lineCount_ != lines.size()) {
      lineOf_.clear();
      for (std::size_t i = lines.size(); i-- > 0;) lineOf_[lines[i].first] = static_cast<int>(i + 1);
      lineStamp_ = stamp_;
      lineCount_ = lines.size();
    }
    const auto it = lineOf_.find(title);
    // A title that is not in the outline gives 0, which callers such as TopicStyle read as absent.
    return it == lineOf_.end() ? 0 : it->second;
  }
  void SetOutlineTitle(int line, const std::string& title) override {
    if (line >= 1 && line <= OutlineCount()) lines[static_cast<std::size_t>(line - 1)].first = title;
    // The stamp rises even when the line is out of range and nothing changed, which costs only one
    // extra rebuild.
    ++stamp_;
  }
  std::uint64_t OutlineStamp() override { return stamp_; }
  std::string TopicName(const std::string& title) override { return titleMap.Values(title); }
  void MoveTopicName(const std::string& oldTitle, const std::string& newTitle) override {
    const int i = titleMap.IndexOfName(oldTitle);
    // The entry is rewritten in place as "newTitle=value", keeping its position and its value. An
    // old title that is not in the list leaves titleMap untouched.
    if (i >= 0) titleMap.Put(i, newTitle + "=" + titleMap.ValueFromIndex(i));
  }
  void RenameStoredTopic(const std::string& oldTitle, const std::string& newTitle, int line) override {
    // Records "old>new" for assertions. The line number is ignored.
    storeRenames.push_back(oldTitle + ">" + newTitle);
  }
  std::string TranslatedTitle(const std::string& title) override {
    const auto it = translations.find(title);
    return it == translations.end() ? title : it->second;
  }
  int TopicStyle(const std::string& title) override {
    const auto it = styles.find(title);
    // An explicit style wins. Otherwise a title found in the outline gets 0 and an unknown one
    // gets 255. This goes through OutlineLine, so it can trigger a rebuild.
    return it == styles.end() ? (OutlineLine(title) > 0 ? 0 : 255) : it->second;
  }
  int TopicRecord(const std::string& title) override {
    const auto it = records.find(title);
    // -1 marks a title with no stored record.
    return it == records.end() ? -1 : it->second;
  }
  bool IsDynamicTopic(const std::string& title) override { return dynamic.count(title) != 0; }
  std::string AlternateTitle(const std::string& title) override { return {}; }
  TIniFile32* TopicProperties() override { return &properties; }
  TFastStringList* HtmlPathCache() override { return &pathCache; }
  TFastStringList* PathCache() override { return &scriptCache; }
  std::vector<std::string> PictureNames() override { return pictures; }
  std::string PicturePathAt(int n) override {
    // Pictures count from 0, unlike outline lines.
    return n >= 0 && n < static_cast<int>(pictures.size()) ? pictures[static_cast<std::size_t>(n)] : std::string();
  }
  std::string ResolvePicture(const std::string& name) override { return name; }
  bool IsGlossaryTerm(const std::string& term) override { return terms.count(term) != 0; }
  void AddGlossaryTermPage(const std::string& term, const std::string& page) override {
    // The set keeps each page once per term, however often it is added.
    links[term].insert(page);
  }
  void LogNote(const std::string& text) override { notes.push_back(text); }

  // Each pair is (title, level), and element i is outline line i + 1.
  std::vector<std::pair<std::string, int>> lines;
  // Both INI objects are built with an empty file name and are used only in memory.
  TIniFile32 properties{""};
  TIniFile32 appIni{""};
  TFastStringList pathCache, scriptCache;
  TStringList titleMap;
  std::map<std::string, std::string> translations;
  std::map<std::string, int> styles, records;
  std::set<std::string> dynamic, terms;
  std::map<std::string, std::set<std::string>> links;
  std::vector<std::string> notes, storeRenames, pictures, linked;
  std::string home = "index", separator = "_", language, profile, workFolder, projectFile;

 private:
  std::string folder_;
  // stamp_ starts at 1 and lineStamp_ at 0, so the first OutlineLine call always builds the map.
  std::uint64_t stamp_ = 1;
  std::uint64_t lineStamp_ = 0;
  std::size_t lineCount_ = 0;
  std::unordered_map<std::string, int> lineOf_;
  TToolboxProject* previousProject_ = nullptr;
  TIniFile32* previousIni_ = nullptr;
};
