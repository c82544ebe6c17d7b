#pragma once
// The field codes' view of the open project, the outline and the run.
#include "services/toolbox/field_codes.h"

// The outline position of the topic being published or shown; 0 or less:
// the topic on show in the main window.
extern int CurrentTopicPosition;

class TProjectFieldContext : public TFieldContext {
 public:
  std::string Variable(const std::string& key) override;
  std::string TopicName(const std::string& title) override;
  int CurrentPosition() override;
  void SetCurrentPosition(int position) override;
  int ItemCount() override;
  std::string ItemText(int position) override;
  int ItemLevel(int position) override;
  int ItemParent(int position) override;
  // Stand-in: 1, the usual numbering offset; the project file will keep its own.
  int NumberingOffset() override { return 1; }
  std::string TopicTitle(const std::string& itemText) override;
  std::string ProjectSetting(const std::string& key, const std::string& def) override;
  std::string ProjectText(int code) override;
  long long WorkingTimeMs() override;
  std::string AlternateTitle(const std::string& title) override;
  std::string TopicDate(const std::string& title, bool created) override;
  std::string RunFilterName() override;
  std::string ActiveProfile() override;
  std::string ActiveTheme() override;
  int ChapterNumber(const std::string& title) override;
  std::string CompileVariable(const std::string& name) override;
  bool OutputIsHtml() override;
  std::string ProjectFolder() override;
  std::string WorkFolder() override;
};
