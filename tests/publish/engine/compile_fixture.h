#pragma once
// What the scanner and interpreter tests share: a small project given by a
// topic context (aliases, topics, global pages, another project, fields,
// notes, backgrounds; errors collected), renderers installed for a test only,
// and a compile state with its three channels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/checkers.h"
#include "common/test_support.h"
#include "platform/external_check.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/topic_scanner.h"
#include "services/files/file_routines.h"
#include "services/publication_state/publish_state.h"
#include "topic/markup/topic_context.h"

class TScanContext : public TTopicContext {
 public:
  std::map<std::string, std::string> Aliases, Topics, GlobalPages, OtherProject, ModelFiles, Fields;
  std::map<std::string, int> Notes;
  bool Roman = false;
  std::map<int, std::vector<std::string>> Backgrounds;
  std::vector<std::string> Errors;

  std::string GetAliasMarkup(std::string_view name) override {
    const auto it = Aliases.find(std::string(name));
    return it == Aliases.end() ? std::string() : it->second;
  }
  bool ReadTopicText(const std::string& title, std::string& text) override {
    const auto it = Topics.find(title);
    text = it == Topics.end() ? std::string() : it->second;
    return !text.empty();
  }
  std::string GetGlobalPageText(const std::string& page) override {
    const auto it = GlobalPages.find(page);
    return it == GlobalPages.end() ? std::string() : it->second;
  }
  std::string ReadProjectTopicTextByName(const std::string& project, const std::string& title) override {
    const auto it = OtherProject.find(project + "|" + title);
    return it == OtherProject.end() ? std::string() : it->second;
  }
  std::string GetModelFilePath(const std::string& name) override {
    const auto it = ModelFiles.find(name);
    return it == ModelFiles.end() ? std::string() : it->second;
  }
  int NoteNumber(const std::string& name) override {
    const auto it = Notes.find(name);
    return it == Notes.end() ? 0 : it->second;
  }
  bool RomanNoteNumbers() override { return Roman; }
  std::string NotePrefix() override { return "["; }
  std::string NoteSuffix() override { return "]"; }
  void AddTopicError(const std::string& text) override { Errors.push_back(text); }
  // "[#name]" gives Fields[name]; other fields nothing.
  std::string SubstituteFields(std::string_view text) override {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
      const std::size_t open = text.find("[#", pos);
      const std::size_t close = open == std::string_view::npos ? open : text.find(']', open);
      if (close == std::string_view::npos) break;
      out.append(text.substr(pos, open - pos));
      out += Fields[std::string(text.substr(open + 2, close - open - 2))];
      pos = close + 1;
    }
    out.append(text.substr(pos));
    return out;
  }
  bool GetBackgroundDefinition(int number, std::vector<std::string>& lines) override {
    const auto it = Backgrounds.find(number);
    if (it == Backgrounds.end()) return false;
    lines = it->second;
    return true;
  }
  std::string ClassesToFontParams(std::string_view classes) override {
    return classes.empty() ? "-,-,-,-" : "Verdana,10,-,G";
  }
};

// A renderer for the length of a test; the one registered before comes back.
class TTestRenderer {
 public:
  TTestRenderer(int kind, TCodeRenderer renderer) : kind_(kind), previous_(RegisterCodeRenderer(kind, renderer)) {}
  ~TTestRenderer() { RegisterCodeRenderer(kind_, previous_); }
  TTestRenderer(const TTestRenderer&) = delete;
  TTestRenderer& operator=(const TTestRenderer&) = delete;

 private:
  int kind_;
  TCodeRenderer previous_;
};

enum class TOut { Web, HtmlHelp, WinHelp, Word, Text };

struct CompileFixture : ::testing::Test {
  TScanContext context;
  TInstalled<TTopicContext> installed{DefaultTopicContext, SetDefaultTopicContext, &context};
  TPublishState saved = PublishState();
  // Set while a test plays a publication run; ends before the state is put back.
  std::optional<TPublicationScope> running;
  TCompileState state;
  std::string html, rtf, text;

  CompileFixture() {
    state.Html = &html;
    state.Rtf = &rtf;
    state.Text = &text;
  }
  ~CompileFixture() override {
    running.reset();
    PublishState() = saved;
  }
  static void Use(TOut out) {
    PublishState() = TPublishState{};
    PublishState().HtmlLevel = 3;
    switch (out) {
      case TOut::Web: PublishState().OutputHtml = true; break;
      case TOut::HtmlHelp: PublishState().OutputHtml = PublishState().OutputHtmlHelp = true; break;
      case TOut::WinHelp: PublishState().OutputRtf = true; break;
      case TOut::Word: PublishState().OutputRtf = PublishState().OutputWord = true; break;
      case TOut::Text: PublishState().OutputText = true; break;
    }
  }
  // The topic text compiled into the output's channel, which is returned.
  std::string Compile(TOut out, const std::string& markup) {
    Use(out);
    html.clear();
    rtf.clear();
    text.clear();
    state.Source = markup;
    CompileTopicText(state);
    return out == TOut::Web || out == TOut::HtmlHelp ? html : out == TOut::Text ? text : rtf;
  }
};

// The page checked by tidy and, when its jar is installed (VARNEL_VNU_JAR),
// the vnu validator; `shown` goes with each failure. False when neither
// checker is there.
inline bool CheckPageWithValidators(const std::string& page, const std::string& shown) {
  bool checked = false;
  if (RunCapture("command -v tidy").exitCode == 0) {
    checked = true;
    const TCommandResult r = RunCapture("tidy -e -q " + ShellQuote(page));
    EXPECT_LE(r.exitCode, 1) << shown << "\n" << r.output;
  }
  const char* jar = std::getenv("VARNEL_VNU_JAR");
  if (jar != nullptr && *jar != '\0' && FileExists(jar) && RunCapture("command -v java").exitCode == 0) {
    checked = true;
    const TCommandResult r = RunCapture("java -jar " + ShellQuote(jar) + " --errors-only " + ShellQuote(page));
    EXPECT_EQ(r.exitCode, 0) << shown << "\n" << r.output;
  } else {
    NoteCheckerMissing("the vnu validator is not installed: the page is checked by tidy only");
  }
  return checked;
}
