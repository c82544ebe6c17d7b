#pragma once
// The outline projects and the writer of the contents and index tests: levels,
// styles and topics out of the contents, project keys and texts; the writer
// puts the run's keywords in place while the topics are written, as the page
// writers do.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "publish/engine/publish_driver.h"
#include "tests/publish/fake_publish_project.h"

// An outline with levels, styles, topics out of the contents and pictures.
class OutlineProject : public FakePublishProject {
 public:
  using FakePublishProject::FakePublishProject;
  int OutlineLevel(int index) const override { return index <= 1 ? 1 : levels.at(index - 2); }
  int TopicStyle(int index) const override { return styles.count(index) ? styles.at(index) : 0; }
  bool InContents(int index) const override { return std::find(hidden.begin(), hidden.end(), index) == hidden.end(); }
  int ChmImageNumber(const std::string& title) const override {
    auto it = images.find(title);
    return it == images.end() ? -1 : it->second;
  }
  std::string ProjectKey(const std::string& key, const std::string& fallback) const override {
    auto it = keys.find(key);
    return it == keys.end() ? fallback : it->second;
  }
  std::string Copyright() const override { return copyright; }
  std::string WebHelpStyles() const override { return webHelpStyles; }
  std::vector<int> levels;
  std::map<int, int> styles;
  std::vector<int> hidden;
  std::map<std::string, int> images;
  std::map<std::string, std::string> keys;
  std::string copyright, webHelpStyles;
};

// Puts the run's keywords in place while the topics are written, as the page
// writers do.
class KeywordWriter : public TTitleTopicWriter {
 public:
  bool CompileTopicPage(TPublishRun& run, int position) override {
    if (position == 2)
      for (const std::string& k : keywords) run.Keywords.insert(k);
    return TTitleTopicWriter::CompileTopicPage(run, position);
  }
  std::vector<std::string> keywords;
};
