// Any bytes as a topic's text, published in the output the first byte
// chooses (web, HTML Help, WinHelp or Word RTF, text, the editor's preview,
// a popup written as a script string, Tidy's entity marker): the scan never
// crashes, hangs or reads out of bounds, and what the author did not write as
// HTML never becomes a script element in a page, nor a brace in RTF.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/topic_scanner.h"
#include "services/publication_state/publish_state.h"
#include "topic/markup/topic_context.h"

namespace {

// A project with aliases (one naming itself, one including a topic), topics
// that include themselves and each other, a global page, fields and notes.
class TFuzzContext : public TTopicContext {
 public:
  std::string GetAliasMarkup(std::string_view name) override {
    if (name == "logo") return "<<&169>>";
    if (name == "boucle") return "<<boucle>>";
    if (name == "inclus") return "<<ROJ(:Intro)>>";
    return {};
  }
  bool ReadTopicText(const std::string& title, std::string& text) override {
    if (title == "Intro") text = "Inclus <<ROJ(:Intro)>><<TABLE:10!>><<#IF(X)>>";
    else if (title == "Autre") text = "<<ROJ(:Intro)>>a<!--";
    else return false;
    return true;
  }
  std::string GetGlobalPageText(const std::string& page) override { return page == "pied" ? "<<TD:1,1>>pied" : ""; }
  std::string SubstituteFields(std::string_view text) override {
    return text == "[#$x]" ? "<script>x</script>{\\}" : std::string(text.substr(0, 8));
  }
  int NoteNumber(const std::string& name) override { return name == "n1" ? 1 : 0; }
  void AddTopicError(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

bool HoldsScript(const std::string& html) {
  for (std::size_t i = 0; i + 7 <= html.size(); ++i) {
    if (html[i] != '<') continue;
    std::string tag;
    for (std::size_t k = i + 1; k < i + 7; ++k) tag += static_cast<char>(std::tolower(static_cast<unsigned char>(html[k])));
    if (tag == "script") return true;
  }
  return false;
}

// A brace that no backslash escapes.
bool HoldsRawBrace(const std::string& rtf) {
  for (std::size_t i = 0; i < rtf.size(); ++i)
    if ((rtf[i] == '{' || rtf[i] == '}') && (i == 0 || rtf[i - 1] != '\\')) return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzContext context;
  SetDefaultTopicContext(&context);
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  PublishState() = TPublishState{};
  PublishState().HtmlLevel = (mode >> 4) & 3;
  switch (mode & 7) {
    case 0: case 5: case 6: case 7: PublishState().OutputHtml = true; break;
    case 1: PublishState().OutputHtml = PublishState().OutputHtmlHelp = true; break;
    case 2: PublishState().OutputRtf = true; break;
    case 3: PublishState().OutputRtf = PublishState().OutputWord = true; break;
    case 4: PublishState().OutputText = true; break;
  }
  TPublicationScope runScope(PublishState(), (mode & 7) == 7);
  PublishState().TidyCheck = (mode & 7) == 7;
  PublishState().UseExtensionDll = mode & 8;

  std::string html, rtf, plain;
  {
    TCompileState state;
    state.Html = &html;
    state.Rtf = &rtf;
    state.Text = &plain;
    state.JsString = (mode & 7) == 6;
    state.Source = text;
    state.Topic.Background = 1;
    if ((mode & 7) == 5) BeginPreview();
    CompileTopicText(state);
    // A second topic on the same state: nothing carries over that breaks it.
    state.Source = text.substr(0, text.size() / 2);
    CompileTopicText(state);
    TActiveCompileState active(state);
    ConvertMarkupText(text.substr(0, 256));
    const std::string converted = MarkupToHtml(text.substr(0, 256));
    MarkupToPlainText(text.substr(0, 256));
    if ((mode & 7) == 5) EndPreview();
    if (PublishState().OutputHtml && HoldsScript(converted)) std::abort();
  }
  if (PublishState().OutputHtml && HoldsScript(html)) std::abort();
  if (PublishState().OutputRtf && HoldsRawBrace(rtf)) std::abort();
  return 0;
}
