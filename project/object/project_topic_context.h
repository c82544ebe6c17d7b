#pragma once
// The topic model's context with the project's answers: topics, global pages,
// headers and footers, the style sheet, the aliases and tab sets come from the
// topic store and the project object of the moment (none while no project
// object exists); errors go to the store's view of the main window. What the
// project does not hold is answered as by TTopicContext.
#include "topic/markup/topic_context.h"

class TProjectTopicContext : public TTopicContext {
 public:
  bool ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) override;
  bool ReadTopicText(const std::string& title, std::string& text) override;
  std::string GetGlobalPageText(const std::string& page) override;
  std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title) override;
  std::string GetModelFilePath(const std::string& name) override;
  std::string GlobalHeader() override;
  std::string GlobalFooter() override;
  std::string ComponentPrefix(const std::string& title) override;
  bool TopicExists(const std::string& name) override;
  std::string ReadProjectIni(const std::string& section, const std::string& key) override;
  bool FindTabSet(const std::string& name, TTabSet& set) override;

  std::string GetAliasMarkup(std::string_view name) override;

  // ---- pictures, windows and notes of the project
  std::string ResolvePicture(const std::string& name) override;
  bool GetPictureSize(const std::string& path, int& width, int& height) override;
  void AddPictureToList(const std::string& name) override;
  TColor WindowColor(bool secondTable, const std::string& topicName) override;
  bool FootnotesOn() override;
  std::string NoteIdentifier() override;
  std::string NoteTitle() override;
  bool RomanNoteNumbers() override;
  std::string NotePrefix() override;
  std::string NoteSuffix() override;
  bool GetBackgroundDefinition(int number, std::vector<std::string>& lines) override;
  int FindPictureIndex(const std::string& name) override;
  std::string PictureListFile(int index) override;

  void ShowError(const std::string& message) override;

 protected:
  THtmlCss& StyleSheet() override;
};
