// Any bytes as a topic's markup: parsing never crashes, hangs or reads out of
// bounds, and the written form is stable: writing the parse of the written
// text gives that text again, byte for byte. The visual editor's HTML of the
// same bytes is made too; nothing after a NUL reaches it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {

// A project with one alias (that names itself too), one topic that includes
// itself, conditions that hold for one symbol, and errors kept quiet.
class TFuzzContext : public TTopicContext {
 public:
  std::string GetAliasMarkup(std::string_view name) override {
    if (name == "logo") return "<<BMP(C,logo.gif)>>";
    if (name == "boucle") return "<<boucle>>";
    if (name == "deux") return "<<FNT(Arial,-,-,G:a\r\nb)>>";
    return {};
  }
  bool ReadTopicText(const std::string& title, std::string& text) override {
    if (title != "Intro") return false;
    text = "Inclus <<ROJ(:Intro)>><<FNT(-,14,-,-)>>";
    return true;
  }
  bool EvalCondition(const std::string& condition) override { return condition == "HTML"; }
  bool TopicExists(const std::string& name) override { return name == "Intro"; }
  int NoteNumber(const std::string& name) override { return name == "n1" ? 1 : 0; }
  void ShowError(const std::string&) override {}
  bool HasRule(std::string_view selector) override { return selector == "td"; }
  std::string ClassesToFontParams(std::string_view classes) override {
    return classes == "titre" ? "Verdana,14,$FF0000,G" : "-,-,-,-";
  }
};

std::string WriteAll(TImageTopic& topic) { return topic.GetMarkup(0, topic.GetItemCount() - 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzContext context;
  const std::string text(reinterpret_cast<const char*>(data), size);

  TImageTopic topic(&context);
  topic.SetText(text);
  const std::string normal = WriteAll(topic);

  TImageTopic again(&context);
  again.SetText(normal);
  if (WriteAll(again) != normal) std::abort();

  TImageTopic editor(&context);
  const std::string html = editor.ToEditorHtml(text);
  if (html.find('\0') != std::string::npos) std::abort();

  // Queries and edits on the parsed model.
  for (int t = 0; t < topic.GetTableCount() && t < 4; ++t) {
    int rows = 0, columns = 0;
    topic.GetTableSize(t, rows, columns);
    topic.GetTable(t)->WriteSpec();
    topic.GetCellMarkup(t, 0, 0);
    topic.GetRowClass(t, 0);
  }
  topic.GetMarkupWithoutNotes();

  // Layout at a page width, at none, and painting of the first screen and all.
  static int argc = 1;
  static char name[] = "fuzz_markup";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
  }
  {
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter canvas(&image);
    topic.Layout(0, 320);
    topic.Paint(canvas, 0, 240, 0, 0);
    topic.PaintRange(canvas, 0, true, 240, 0, -40, 0, topic.GetItemCount() - 1);
    topic.Layout(0, 0);
    topic.Paint(canvas, 0, -1, 0, 0);
  }
  topic.InsertMarkupAt(topic.GetItemCount() / 2, text.substr(0, 64));
  WriteAll(topic);
  return 0;
}
