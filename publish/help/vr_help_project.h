/*
 * Declares the live THelpProject. It overrides every virtual answer of the interface, though its
 * screen size still falls back to the base class's values when no screen exists.
 */
#pragma once
// The open project as the help-compiler step reads it.
#include "publish/help/help_project.h"

// Has no data members: each answer is looked up on the current project when asked, so one instance
// can stay installed across project changes. SetHelpProject does not own it.
class TVrHelpProject : public THelpProject {
 public:
  bool IsOpen() override;
  std::string ProjectName() override;
  std::string ProjectFolder() override;
  std::string PublicationName() override;
  std::string LanguageCode() override;
  std::string ProfileName() override;
  std::string OutputRoot() override;
  std::string WorkFolder() override;
  std::string LanguageOutputPrefix() override;
  int OutlineCount() override;
  std::string OutlineTitle(int index) override;
  int OutlineLevel(int index) override;
  bool OutlineHasChildren(int index) override;
  int OutlineIndexOf(const std::string& title) override;
  int CurrentOutlineIndex() override;
  std::string TopicName(const std::string& title) override;
  std::string DisplayTitle(const std::string& title) override;
  int ContextNumber(const std::string& title) override;
  THelpTopicInfo TopicInfo(const std::string& title) override;
  const TProjectData& HelpSettings() override;
  bool VistaCompatible() override;
  std::string SubstituteFields(const std::string& text) override;
  std::string TranslateText(const std::string& text) override;
  std::string ContentsTitle() override;
  bool HasTopicProperties() override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  std::string ReadConfig(const std::string& key, const std::string& fallback) override;
  bool ReadConfigBool(const std::string& key, bool fallback) override;
  std::string ReadWebOption(const std::string& key, const std::string& fallback) override;
  std::string ReadProjectKey(const std::string& key, const std::string& fallback) override;
  std::string LinkedProjectInfo(const std::string& project) override;
  std::vector<std::string> StyleSheets() override;
  std::string ResolveImagePath(const std::string& name) override;
  void RefreshKeywords() override;
  void SetPreviewProcess(std::int64_t pid) override;
  void GotoFirstError() override;
};
