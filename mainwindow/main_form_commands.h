#pragma once
// The main window's answers to code outside it: each request goes to the
// panel or command of the window that handles it.
#include "services/windows/main_window_commands.h"

class TMainForm;

class TMainFormCommands : public TMainWindowCommands {
 public:
  explicit TMainFormCommands(TMainForm& form) : form_(form) {}

  QWidget* DialogParent() override;
  void SetStatusText(const std::string& text) override;
  bool IsProjectOpen() override;
  bool OpenProject(const std::string& file) override;
  void CloseProject() override;
  TIniFile32* CompileIni() override;
  void SelectTopic(int outlineLine) override;
  void RefreshTree() override;
  int TopicView() override;
  void ShowTopicView(int index) override;
  QsciScintilla* SourceEditor() override;
  QsciScintilla* MarkupEditor() override;
  void ShowProjectOptions(int page) override;

 private:
  TMainForm& form_;
};
