/*
 * Answers the publication engine's project questions from a folder and a topic count alone: every
 * name is a constant, page and title follow the line index, and any name gets context number 1.
 * The folder must end with a separator, since ProjectFile appends the file name directly.
 */
#pragma once
// The project of the publication benchmarks: `topics` small topics under a
// folder, pages named "p<n>.htm".
#include <string>

#include "publish/engine/publish_run.h"

class TBenchPublishProject : public TPublishProject {
 public:
  TBenchPublishProject(std::string folder, int topics) : folder_(std::move(folder)), topics_(topics) {}
  std::string ProjectFile() const override { return folder_ + "bench.vrp"; }
  std::string ProjectName() const override { return "bench"; }
  std::string PublicationName() const override { return "bench"; }
  std::string CurrentLanguage() const override { return "Francais"; }
  std::string OutputRoot() const override { return folder_; }
  // One line more than the topics, so 10 topics give 11 outline lines.
  int OutlineCount() const override { return topics_ + 1; }
  std::string OutlineTitle(int index) const override { return "Rubrique num\xE9ro " + std::to_string(index); }
  std::string TopicPage(int index) const override { return "p" + std::to_string(index) + ".htm"; }
  int ContextNumber(const std::string&) override { return 1; }

 private:
  std::string folder_;
  int topics_;
};
