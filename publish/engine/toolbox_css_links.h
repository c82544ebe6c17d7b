#pragma once
// The CSS routines of the toolbox served by the open project, the style-sheet
// model and the publication's output sheets. The user interface derives from
// it to give the rule editor and the quick font dialog.
#include "services/toolbox/css_routines.h"

class TPublishCssToolboxLinks : public TCssToolboxLinks {
 public:
  TColor ReadHashColor(const std::string& text) override;
  void ReportColorError(const std::string& text) override;
  std::string ProjectFolder() override;
  void ProjectSheetPaths(TStringList& paths) override;
  std::string CurrentTopic() override;
  std::string TopicScreenCss(const std::string& title) override;
  std::string ResolveImagePath(const std::string& name) override;
  void PictureSize(const std::string& path, int& width, int& height) override;
  std::string SheetRuleDeclarations(const std::string& path, const std::string& selector) override;
  void SaveHistoryVersion(const std::string& prefix, const std::string& name, const std::string& text) override;
  void ReplaceSheetRule(const std::string& path, const std::string& selector, const std::string& declarations) override;
  void MergeThemeCss(const std::string& sheet, const std::string& css) override;
  void InstallThemePicture(const std::string& path) override;
  void MergeThemeVariables(const std::string& lines) override;
  std::string ClassesToFontParams(const std::string& classes) override;
  void SetOutputCssValue(const std::string& sheet, const std::string& selector, const std::string& property,
                         const std::string& value) override;
  void NoteUsedColor(const std::string& decimal) override;
  std::string AddCssClass(const TStringList& declarations) override;
};
