#pragma once
// The context the editor-HTML tests run in, and the reader of the table of
// (markup, exact HTML) cases kept in tests/data/topic/editor_html_cases.txt.
#include <map>
#include <string>
#include <vector>

#include "../markup/topic_test_support.h"

// The fixture the case table is written against (its header describes it).
class TEditorHtmlContext : public TTestContext {
 public:
  TEditorHtmlContext();
  std::map<std::string, std::string> Fields;   // field text -> value
  std::map<std::string, std::string> Scripts;  // lower-case file name -> path
  std::vector<std::string> LoggedErrors;
  int PreviewDepth = 0;
  int PreviewCalls = 0;

  std::string SubstituteFields(std::string_view text) override;
  std::string TopicTextToPreviewHtml(const std::string& markup) override;
  std::string GetWebImagePath(const std::string& path, int& width, int& height) override;
  std::string ResolvePicture(const std::string& name) override;
  void FindScriptFile(const std::string& argument, std::string& path, std::string& parameters) override;
  bool FileExists(const std::string& path) override;
  void AddTopicError(const std::string& text) override { LoggedErrors.push_back(text); }
  void BeginPreview() override {
    ++PreviewDepth;
    ++PreviewCalls;
  }
  void EndPreview() override { --PreviewDepth; }
};

struct TEditorHtmlCase {
  int Line = 0;
  std::string Name, Markup, Html;
};

// "\r", "\n", "\\" and "\xNN" decoded.
std::string UnescapeCaseText(const std::string& text);
// The cases of a table file; a malformed file fails the calling test.
std::vector<TEditorHtmlCase> ReadEditorHtmlCases(const std::string& path);

// Empty when `read` holds `word` and differs from `written` within one line
// of `written` only (the paragraph where the word was typed); otherwise what
// differs beyond it.
std::string ChangeBeyondOneLine(const std::string& written, const std::string& read, const std::string& word);
