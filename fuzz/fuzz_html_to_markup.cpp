// Any bytes as the visual editor's HTML read back as markup: the walk never
// crashes, hangs or reads out of bounds, whatever markers, skips and saved
// blocks the bytes hold. The markup it gives is shown in the editor again
// and read back once more without harm.
#include <cstddef>
#include <cstdint>
#include <string>

#include "editor/html/html_to_markup.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {
// No project: pictures and components are not found, errors stay quiet.
class TQuietContext : public TTopicContext {
 public:
  void ShowError(const std::string&) override {}
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TQuietContext context;
  const std::string html(reinterpret_cast<const char*>(data), size);
  const auto isTitle = [](const std::string& title) { return title == "Accueil"; };
  const std::string markup = HtmlToMarkup(html, isTitle);
  if (markup.size() > 64 * 1024) return 0;
  TImageTopic topic(&context);
  (void)HtmlToMarkup(topic.ToEditorHtml(markup), isTitle);
  return 0;
}
