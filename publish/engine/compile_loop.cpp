#include "publish/engine/compile_loop.h"

#include <QEventLoop>
#include <cstring>
#include <QTimer>
#include <functional>
#include <exception>

#include "project/object/compile_log.h"
#include "project/object/project_window.h"
#include "publish/engine/script_pool.h"

namespace {
TCompileView defaultView;
TCompileView* installedView = &defaultView;
}  // namespace

TCompileView& CompileView() { return *installedView; }
void SetCompileView(TCompileView* view) { installedView = view ? view : &defaultView; }

bool TCompileLoop::HasContentsPass() const {
  const TPublishState& s = run_.State;
  return !(s.OutputHtmlHelp || s.NoContentsPage || (s.OutputRtf && s.OutputWord) || s.OutputText);
}

void TCompileLoop::Prepare(int position) {
  run_.Keywords.clear();
  run_.RunCompleted = 0;
  run_.BrowseCounter = 0;
  run_.CancelPressed = false;
  result_ = mrNone;
  position_ = position;
  count_ = run_.Project.OutlineCount();
  if (HasContentsPass()) {
    state_ = 0;
    writer_.WriteContentsPage(run_);
  } else {
    state_ = 1;
  }
}

void TCompileLoop::StartTopics() {
  position_ = 2;
  state_ = 1;
  if (count_ < 2) {  // the outline holds no topic
    state_ = 2;
    result_ = mrOk;
    return;
  }
  CompileView().ResetProgress();
  CompileView().ShowTopic(run_.Project.OutlineTitle(2));
}

void TCompileLoop::TimerCompileTimer() {
  TCompileView& view = CompileView();
  switch (state_) {
    case 0:
      if (run_.State.OutputHtml) {
        writer_.WriteContentsList(run_);
        StartTopics();
      } else if (!writer_.WriteContentsEntry(run_, position_)) {
        run_.ErrorText = "Rubrique Inconnue";
        result_ = mrCancel;
        state_ = 3;
      } else if (position_ < count_) {
        ++position_;
        view.StepProgress();
      } else {
        writer_.EndContents(run_);
        StartTopics();
      }
      break;
    case 1: {
      run_.TopicInWork = run_.Project.OutlineTitle(position_);
      bool go = false;
      try {
        go = writer_.CompileTopicPage(run_, position_) && !run_.RunAborted;
      } catch (const std::exception& e) {
        run_.ErrorText = e.what();
      }
      if (!go) {
        result_ = mrCancel;
        state_ = 3;
        break;
      }
      if (!run_.SingleTopic) count_ = run_.Project.OutlineCount();
      if (position_ < count_) {
        ++position_;
        view.ShowTopic(run_.Project.OutlineTitle(position_));
        view.StepProgress();
      } else {
        state_ = 2;
        result_ = mrOk;
      }
      break;
    }
    case 2: result_ = mrOk; break;
    default: result_ = mrCancel; break;
  }
}

void TCompileLoop::Cancel() {
  run_.ErrorText.clear();
  run_.CancelPressed = true;
  // A component script that lets events through (and so the "Annuler" click)
  // ends at its next poll instead of running on to its end.
  CancelScriptRuns();
  if (result_ == mrNone) result_ = mrCancel;
}

void TCompileLoop::RunEndOfRunWriters() { writer_.WriteEndOfRun(run_); }

void TCompileLoop::CompileAllTopics() {
  run_.SingleTopic = false;
  const TPublishState& s = run_.State;
  run_.TopicInWork = !s.NoContentsPage && s.UseExtensionDll ? "Table des Matieres" : run_.Project.OutlineTitle(2);
  writer_.SelectPageLanguage(run_, run_.Project.TopicName(run_.TopicInWork));
  Prepare(2);
  TCompileView& view = CompileView();
  const char* kind = !s.OutputHtml ? "Publication RTF" : s.OutputHtmlHelp ? "Publication HTMLHELP" : "Publication HTML";
  // The main window's idle work stays off while the window is up: it would
  // run between two topics.
  TProjectWindow& window = ProjectWindow();
  const bool idle = window.IdleAttached;
  if (idle) window.SetIdleWork(false);
  view.Open(*this, kind, run_.Project.CurrentLanguage() + " ", run_.Root + run_.Project.ProjectName());
  view.SetMaximum(count_ - 2);
  view.ShowTopic(state_ == 0 ? "Table des Mati\xE8res" : run_.Project.OutlineTitle(2));
  if (count_ < 2 && state_ == 1) {
    result_ = mrOk;  // no topic at all
  } else {
    // One step per turn of the event loop: a 0 ms single-shot timer queued
    // after whatever events the step let in, so "Annuler" acts between steps.
    QEventLoop events;
    std::function<void()> tick = [&] {
      if (result_ == mrNone) TimerCompileTimer();
      if (result_ != mrNone) events.quit();
      else QTimer::singleShot(0, &events, tick);
    };
    QTimer::singleShot(0, &events, tick);
    events.exec();
  }
  view.Close();
  if (idle) window.SetIdleWork(true);
  if (result_ == mrOk) {
    RunEndOfRunWriters();
    run_.RunCompleted = 1;
  } else {
    LogStop();
  }
}

void TCompileLoop::LogStop() {
  TLog* log = run_.Project.Log();
  if (!log) return;
  // A stop by the author is not an error of the topic; an error stop says why.
  const std::string text = run_.CancelPressed ? std::string("Interruption volontaire") : run_.ErrorText;
  if (text.empty()) return;
  log->BeginTopic(run_.TopicInWork);
  log->AddTopicError(text);
  log->EndTopic();
}

void TCompileLoop::CompileSingleTopic(int position) {
  run_.SingleTopic = true;
  run_.TopicInWork = run_.Project.OutlineTitle(position);
  writer_.SelectPageLanguage(run_, run_.Project.TopicName(run_.TopicInWork));
  Prepare(position);
  // A single-topic run of an output with a contents pass writes that step and
  // then the topic itself: the author asked for the topic.
  if (state_ == 0) {
    TimerCompileTimer();
    position_ = position;
    state_ = 1;
    result_ = mrNone;
  }
  count_ = position;  // this entry only
  TimerCompileTimer();
  if (result_ != mrOk) {
    LogStop();
    return;
  }
  RunEndOfRunWriters();
  run_.RunCompleted = 1;
}

std::string TTopicWriter::FinishPage(TPublishRun& run, const std::string& path, std::string text) {
  (void)run, (void)path;
  for (const char* mark : {"$OKDBT$"})
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) text.erase(at, std::strlen(mark));
  return text;
}
