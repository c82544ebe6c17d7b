#pragma once
// The topic model's context as the program installs it: the project's
// answers (TProjectTopicContext) and the publication's parse-steering state:
// conditions, the compile-state reset, the plain-text output, the fixed-zone,
// global-block and topic-kind values the topic parser sets, the PDF font
// names and what component files contribute to a topic.
#include "project/object/project_topic_context.h"

class TPublishTopicContext : public TProjectTopicContext {
 public:
  bool EvalCondition(const std::string& condition) override;
  void ResetCompileState() override;
  bool PlainTextMode() override;
  void SetFixedZoneFlag(bool on) override;
  void SetGlobalBlockFlag(bool on) override;
  void SetShownTopicKind(int kind) override;
  std::string MapPdfFontName(const std::string& family) override;

  std::string IncludeScriptOrSource(const std::string& path, const std::string& parameters) override;

  // ---- editor HTML
  void BeginPreview() override;
  void EndPreview() override;
  std::string TopicTextToPreviewHtml(const std::string& markup) override;
  std::string GetWebImagePath(const std::string& path, int& width, int& height) override;
};
