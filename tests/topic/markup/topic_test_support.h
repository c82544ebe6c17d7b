#pragma once
// A topic context for tests: a project made of a few maps that each test
// fills, error messages collected instead of shown, and helpers to look at
// the items of a parsed topic.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

class TTestContext : public TTopicContext {
 public:
  std::map<std::string, std::string> Aliases;      // name -> markup
  std::map<std::string, std::string> Topics;       // title -> text
  std::map<std::string, std::string> GlobalPages;  // name -> text
  std::map<std::string, std::string> ModelFiles;   // name -> path
  std::set<std::string> TrueConditions;            // conditions that hold
  std::map<std::string, std::map<std::string, std::string>> Css;  // class -> property -> value
  std::map<std::string, std::pair<int, int>> Pictures;            // path -> size
  std::map<std::string, TTabSet> TabSets;
  std::vector<std::string> Notes;
  std::string DefaultFont;
  std::vector<std::string> Errors;
  bool PlainText = false;

  std::string ClassesToFontParams(std::string_view classes) override;
  std::string GetPropertyValue(std::string_view cls, std::string_view property) override;
  bool HasRule(std::string_view selector) override { return Css.count(std::string(selector)) > 0; }
  std::string GetListStyleType(std::string_view selector) override { return GetPropertyValue(selector, "list-style-type"); }
  std::string DefaultFontSpec() override { return DefaultFont; }
  bool ReadTopicWithProperties(const std::string& title, TLoadedTopic& topic) override;
  bool ReadTopicText(const std::string& title, std::string& text) override;
  std::string GetGlobalPageText(const std::string& page) override;
  std::string GetModelFilePath(const std::string& name) override;
  bool TopicExists(const std::string& name) override { return Topics.count(name) > 0; }
  bool GetPictureSize(const std::string& path, int& width, int& height) override;
  bool FileExists(const std::string& path) override { return Pictures.count(path) > 0 || TTopicContext::FileExists(path); }
  int NoteNumber(const std::string& name) override;
  bool FindTabSet(const std::string& name, TTabSet& set) override;
  bool EvalCondition(const std::string& condition) override { return TrueConditions.count(condition) > 0; }
  void ResetCompileState() override {}
  bool PlainTextMode() override { return PlainText; }
  void SetFixedZoneFlag(bool) override {}
  void SetGlobalBlockFlag(bool) override {}
  std::string GetAliasMarkup(std::string_view name) override;
  TColor PaletteIndexToColor(int index) override { return 0x010101 * index; }
  void ShowError(const std::string& message) override { Errors.push_back(message); }
};

// "kind:content" of every item, joined by " | ", generated items marked "+".
std::string DumpItems(const TImageTopic& topic);
// The kinds of the items in order.
std::vector<int> Kinds(const TImageTopic& topic);
// Parse, write, parse the result, write again: the second writing must equal
// the first. Returns the first writing.
std::string NormalForm(TTestContext& context, const std::string& text, std::string* second = nullptr);
