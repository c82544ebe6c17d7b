#pragma once
// The open project as the publish driver reads it.
#include "publish/engine/publish_run.h"

class TVrPublishProject : public TPublishProject {
 public:
  bool IsOpen() const override;
  std::string ProjectFile() const override;
  std::string ProjectName() const override;
  std::string PublicationName() const override;
  std::string CurrentLanguage() const override;
  std::string ProfileName() const override;
  std::string OutputRoot() const override;
  int OutlineCount() const override;
  std::string OutlineTitle(int index) const override;
  int TopicStyle(int index) const override;
  std::string TopicPage(int index) const override;
  bool IsPublished(int index) const override;
  int ContextNumber(const std::string& title) override;
  std::string SettingsStreamText(const std::string& stream) const override;
  std::string ProjectFileOf(const std::string& name) const override;
  std::string StartPageOf(const std::string& name) const override;
  TLog* Log() override;
  int EditorTopicIndex() const override;
  std::string EditorTopicTitle() const override;
  void ClearGeneratedTopics() override;
  void AddImageName(const std::string& name) override;
  void BeginPublication() override;
  void EndPublication(int editorTopicIndex) override;
  std::string TopicText(int index) override;
  std::string TopicProperty(const std::string& title, const std::string& key) const override;
  std::vector<std::string> TopicKeywords(const std::string& title) const override;
  int PageDocType() const override;
  // The entry macros of the topic last read by TopicText.
  std::string TopicMacros(const std::string& title) const override;
  std::vector<TProjectStyleSheet> StyleSheets() const override;
  std::string PicturePath(const std::string& name) const override;
  std::string TopicStyleText(const std::string& title, const std::string& medium) const override;
  int OutlineLevel(int index) const override;
  std::vector<std::string> GeneratedTopics() const override;
  TTopicPageFeatures TopicPageFeatures(const std::string& title) override;
  std::string GeneratedTopicText(const std::string& name) override;
  bool InContents(int index) const override;
  std::string DisplayTitle(const std::string& title) const override;
  std::string TranslateText(const std::string& text) const override;
  std::string ProjectKey(const std::string& key, const std::string& fallback) const override;
  std::string Copyright() const override;
  std::string LinkedProjectKey(const std::string& project, const std::string& key) const override;
  std::string ChmContentsFontName() const override;
  std::string ChmContentsFontSize() const override;
  int ChmImageNumber(const std::string& title) const override;
  std::string WebHelpStyles() const override;
  // The glossary of the working language, from the properties file.
  std::vector<std::pair<std::string, std::string>> GlossaryTerms() const override;
  std::string ProjectStyleName(int index) const override;

 private:
  // The topic in work becomes the project's current topic, so that what a
  // page asks of "its" topic (scripts, field codes) answers for that page,
  // not for the topic the author left open in the editor.
  void MakeCurrent(const std::string& title);

  std::string macros_;
  std::string editorTopic_;
  int editorIndex_ = -1;
  bool editorSaved_ = false;
};
