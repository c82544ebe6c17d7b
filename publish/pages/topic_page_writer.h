#pragma once
// The topic page writers: what each topic of a run becomes on disk. A web or
// HTML Help topic gets a page of its own (or a part of the single page) in
// the page frame; a WinHelp or Word RTF topic its footnotes, index entries
// and page break in the run's RTF; a text topic its text.
#include <string>
#include <vector>

#include "publish/engine/publish_driver.h"

// The contents and index files are those of the plain writer.
class TPageTopicWriter : public TTitleTopicWriter {
 public:
  void BeginRun(TPublishRun& run) override;
  bool CompileTopicPage(TPublishRun& run, int position) override;
  void CompileGeneratedTopics(TPublishRun& run) override;

  std::string PageOpening(TPublishRun& run) override;
  std::string PageHeadLinks(TPublishRun& run) override;
  void SelectPageLanguage(TPublishRun& run, const std::string& topicName) override;
  std::string FinishPage(TPublishRun& run, const std::string& path, std::string text) override;

  // The page language of the page being written (two letters).
  const std::string& PageLanguage() const { return language_; }
  // The keyword lines of the run: "keyword:name", and keywords carrying ">".
  const std::vector<std::string>& AnchoredKeywords() const { return anchored_; }

 private:
  // What comes before the topic's text; false when the topic is not published.
  bool WriteTopicHead(TPublishRun& run, int position, const std::string& title, std::string& out);
  // The head of a generated topic: no keywords, no footnotes but "#" and "$".
  void WriteGeneratedTopicHead(TPublishRun& run, const std::string& name, std::string& out);
  // What every head writer clears before a page: collectors, scripts, the page sheet.
  void ClearPageState(TPublishRun& run);
  std::string TitleAndCharset(const TPublishRun& run, const std::string& shown) const;
  // The separator and the anchor of a topic in the single page.
  std::string SinglePageAnchor(const TPublishRun& run, const std::string& name) const;
  void EndTopicRtf(TPublishRun& run, int style);
  std::string BodyTag(TPublishRun& run) const;
  std::string Closing(TPublishRun& run) const;
  // Writes a finished page in its encoding; false when Tidy found blocking errors.
  void WritePage(TPublishRun& run, const std::string& path, const std::string& title, std::string text);
  void SaveProjectScript(TPublishRun& run);
  // A popup topic written as a script: one statement giving its HTML.
  void WritePopupScript(TPublishRun& run, const std::string& title, const std::string& source);
  // Closes the page of `title`, finishes it and writes it.
  void CloseAndWritePage(TPublishRun& run, const std::string& path, const std::string& title, std::string page);
  // The link lines of the project's sheets that hold for this output and
  // that `headText` does not hold yet.
  std::string StyleSheetLinks(const TPublishRun& run, const std::string& headText) const;
  // The link lines of the topic's own sheets, one per medium, each file
  // written beside the pages (unless the topic shares another topic's).
  std::string TopicSheetLinks(TPublishRun& run, const std::string& title);

  std::string language_ = "fr";
  std::string docType_;
  std::string projectScript_;  // "<project>.js" of the run
  std::string pageScripts_;    // script elements of the page's head
  std::vector<std::string> anchored_;
  std::string pageTitle_;      // the topic whose page is being finished
  std::vector<TProjectStyleSheet> projectSheets_;  // the project's sheets, read once per run
  TTopicPageFeatures features_;  // what the topic being written asks of its page
  bool pageRollovers_ = false;   // the page swaps pictures
  bool mainBody_ = false;        // the page has a fixed zone and a scrolling main body
  bool popupDivisions_ = false;  // the page shows popup topics
  bool singlePageOpen_ = false;  // a topic of the single page was started
};
