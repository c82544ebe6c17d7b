// Any bytes as a topic's source text: the bookmark scan (every branch, and
// the branches a publication follows) and the colouring of the source
// editor's markup lexer, over the whole text and again after an edit in its
// middle, never crash, hang or read out of bounds, and every character gets
// one of the lexer's styles.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "mainwindow/markup_lexer.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {
// The scanned topic "t" holds the input; it includes "inclus", which includes
// itself, and conditions hold for one symbol.
class TSourceContext : public TTopicContext {
 public:
  std::string text;
  bool ReadTopicText(const std::string& title, std::string& out) override {
    if (title == "t") out = text;
    else if (title == "inclus") out = "<<ICB(dedans)>><<ROJ(:inclus)>>";
    else return false;
    return true;
  }
  bool TopicExists(const std::string& name) override { return name == "t" || name == "inclus"; }
  bool EvalCondition(const std::string& condition) override { return condition == "HTML"; }
  void ShowError(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Never destroyed: the widgets' graphics state outlives the exit handlers.
  static QApplication* app = new QApplication(*argc, *argv);
  (void)app;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TSourceContext context;
  context.text.assign(reinterpret_cast<const char*>(data), size);
  for (const bool running : {false, true}) {
    TPublicationScope scope(PublishState(), running);
    TImageTopic topic(&context);
    topic.CollectBookmarks("t");
    topic.CollectBookmarks("inclus");
  }

  static QsciScintilla* editor = [] {
    auto* e = new QsciScintilla;
    e->setUtf8(true);
    e->setLexer(new TMarkupLexer(e));
    return e;
  }();
  editor->setText(AnsiToQString(context.text));
  editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  // An edit in the middle colours again from its line on.
  const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  editor->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, length / 2, "<<FNT(\r\n");
  editor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
  const long after = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  for (long i = 0; i < after; ++i)
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, i) > TMarkupLexer::ParagraphMark) std::abort();
  return 0;
}
