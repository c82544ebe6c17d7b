#pragma once
// The topic loop: one outline entry per turn of the event loop, so that the
// main thread keeps painting and the author can stop the run between two
// topics. The progress window is a view (the user interface implements it);
// the loop owns the state machine and the event loop it runs in.
#include <string>

#include "publish/engine/publish_run.h"

class TCompileLoop;

// The progress window of a run. The default shows nothing.
class TCompileView {
 public:
  virtual ~TCompileView() = default;
  // The window opens (modally) for `loop`; "Annuler" calls loop.Cancel().
  virtual void Open(TCompileLoop& loop, const std::string& caption, const std::string& language,
                    const std::string& project) { (void)loop, (void)caption, (void)language, (void)project; }
  virtual void SetMaximum(int maximum) { (void)maximum; }
  virtual void ShowTopic(const std::string& title) { (void)title; }
  virtual void StepProgress() {}
  virtual void ResetProgress() {}
  virtual void Close() {}
};
TCompileView& CompileView();
void SetCompileView(TCompileView* view);

// The background of the page being written: a picture already published
// into the output (as the page names it) and whether it stays fixed.
struct TPageBackground {
  std::string Image;
  bool Fixed = false;
};

// What a step writes: the contents pass, the topic pages and the writers run
// once the loop is over, with the page frame around them. A writer reports a
// stop by returning false or by throwing.
class TTopicWriter {
 public:
  virtual ~TTopicWriter() = default;
  // The run's definitions (glossary links, sheets' rules, interpreter
  // counters) set back before anything is written.
  virtual void BeginRun(TPublishRun& run) { (void)run; }
  // What a page carries over from the one before, dropped before the loop.
  virtual void ClearCarryOver(TPublishRun& run) { (void)run; }
  virtual void WriteContentsPage(TPublishRun& run) { (void)run; }
  // The contents pass of the web and HTML Help outputs, in one step.
  virtual void WriteContentsList(TPublishRun& run) { (void)run; }
  // One contents entry of the WinHelp output; false for an unknown entry.
  virtual bool WriteContentsEntry(TPublishRun& run, int position) { (void)run, (void)position; return true; }
  virtual void EndContents(TPublishRun& run) { (void)run; }
  virtual bool CompileTopicPage(TPublishRun& run, int position) = 0;
  virtual void CompileGeneratedTopics(TPublishRun& run) { (void)run; }
  // Glossary, index and search pages after the last topic.
  virtual void WriteEndOfRun(TPublishRun& run) { (void)run; }
  // The HTML Help contents file (".hhc"), written before the HTML Help project.
  virtual void WriteHtmlHelpContents(TPublishRun& run) { (void)run; }

  // The page frame, which the page writers make.
  // Stand-in: the start of a page up to "<head>" (prolog, doctype, html
  // element, the project's comments) is a bare HTML 5 doctype and html element.
  virtual std::string PageOpening(TPublishRun& run) { (void)run; return "<!DOCTYPE html>\r\n<html>\r\n"; }
  // Stand-in: the links of a page's head (style sheets, scripts): none.
  virtual std::string PageHeadLinks(TPublishRun& run) { (void)run; return {}; }
  // Stand-in: the page's language, taken from the topic of that name, is not kept.
  virtual void SelectPageLanguage(TPublishRun& run, const std::string& topicName) { (void)run, (void)topicName; }
  // Stand-in: the background of the topic on show (its picture published
  // into the output): none.
  virtual TPageBackground PageBackground(TPublishRun& run) { (void)run; return {}; }
  // A written page's text made final before it is saved.
  // Stand-in: the placeholders are removed, nothing is put in their place.
  virtual std::string FinishPage(TPublishRun& run, const std::string& path, std::string text);
};

class TCompileLoop {
 public:
  TCompileLoop(TPublishRun& run, TTopicWriter& writer) : run_(run), writer_(writer) {}
  // The whole outline, in the progress window; sets run.RunCompleted.
  void CompileAllTopics();
  // One step at `position` without the window, then the end-of-run writers.
  void CompileSingleTopic(int position);
  // One step of the state machine (0 contents, 1 topics, 2 finished, 3 stopped).
  void TimerCompileTimer();
  // "Annuler": the run stops before the next step.
  void Cancel();

  int State() const { return state_; }
  int Position() const { return position_; }
  TModalResult ModalResult() const { return result_; }

 private:
  void Prepare(int position);
  void StartTopics();
  void RunEndOfRunWriters();
  void LogStop();
  bool HasContentsPass() const;

  TPublishRun& run_;
  TTopicWriter& writer_;
  int state_ = 1, position_ = 2, count_ = 0;
  TModalResult result_ = mrNone;
};
