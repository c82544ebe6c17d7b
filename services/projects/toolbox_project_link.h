#pragma once
// The open project's answers to the toolbox's naming routines (page names,
// context numbers, script paths, footnotes): each forwards to the project
// object of the moment and the topic store; with no project object the
// toolbox's defaults answer.
#include "services/toolbox/toolbox_project.h"

class TProjectToolboxLink : public TToolboxProject {
 public:
  bool IsOpen() override;
  std::string ProjectName() override;
  std::string ProjectFile() override;
  std::string ProjectFolder() override;
  std::string WorkFolder() override;
  std::string HomePageName() override;
  std::string UrlSeparator(const std::string& projectSection) override;
  std::string SecondLanguageCode() override;
  std::string ActiveProfile() override;
  std::vector<std::string> LinkedProjectFolders() override;

  int OutlineCount() override;
  std::string OutlineTitle(int line) override;
  int OutlineLevel(int line) override;
  int OutlineLine(const std::string& title) override;
  void SetOutlineTitle(int line, const std::string& title) override;
  char OutlineItemSeparator() override;
  std::uint64_t OutlineStamp() override;
  std::string TopicName(const std::string& title) override;
  void MoveTopicName(const std::string& oldTitle, const std::string& newTitle) override;
  void RenameStoredTopic(const std::string& oldTitle, const std::string& newTitle, int line) override;

  std::string TranslatedTitle(const std::string& title) override;
  int TopicStyle(const std::string& title) override;
  int TopicRecord(const std::string& title) override;
  std::string AlternateTitle(const std::string& title) override;

  TIniFile32* TopicProperties() override;
  TFastStringList* HtmlPathCache() override;
  TFastStringList* PathCache() override;
  bool OtherProjectTopicNames(const std::string& project, TStringList& lines) override;

  std::vector<std::string> PictureNames() override;
  std::string PicturePathAt(int n) override;
  std::string ResolvePicture(const std::string& name) override;

  std::string ProjectStyleName(int index) override;
  int WinHelpWindowCount() override;
  std::int32_t WinHelpMainBackground() override;

  void LogNote(const std::string& text) override;

  // A topic that scripts generated while the publication runs.
  bool IsDynamicTopic(const std::string& title) override;

  // Stand-in: the topic's page-file properties ("_FILEEXT_", header, footer)
  // are not applied to page paths (ApplyPageFileProperties keeps the path)
  // until the publication's page-file routine exists.
  // Stand-in: glossary terms are not answered (IsGlossaryTerm stays false and
  // AddGlossaryTermPage records nothing) until the main window's definitions
  // and the publication's glossary-link table exist.
};
