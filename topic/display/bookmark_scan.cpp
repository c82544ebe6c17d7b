// The light scan of a topic's text for the bookmarks it defines, made without
// building items, for the link dialogs, the anchor boxes and the publishers.
#include <string>

#include "services/text/string_routines.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/markup_grammar.h"
#include "topic/markup/topic_context.h"

namespace {
constexpr std::size_t kLongestCode = 256;

// The values of the comma-separated pairs named `name` (without regard to case).
void AddPairValues(const std::string& parameters, const char* name, bool skipFalse, TTopicContext& context,
                   TStringList& list) {
  for (const std::string& value : NamedPairValues(parameters, name)) {
    if (skipFalse && SameText(Trim(value), "false")) continue;
    const std::string bookmark = TrimRight(context.SubstituteFields(value));
    if (!bookmark.empty()) list.Add(bookmark);
  }
}
}  // namespace

void TImageTopic::CollectBookmarks(const std::string& name) {
  if (name.empty() || name == TopicName) return;
  Reset();
  std::string text;
  context_->ReadTopicText(name, text);
  TopicName = name;
  if (text.empty()) return;
  Bookmarks.Clear();
  const std::size_t length = MarkupLength(text);
  std::size_t at = 0;
  while ((at = text.find("<<", at)) != std::string::npos && at < length) {
    std::size_t end = ReadCodeEnd(std::string_view(text).substr(0, length), at);
    if (end - at > kLongestCode) end = at + kLongestCode;
    const std::string code = text.substr(at, end - at);
    at = end > at ? end : at + 2;
    if (code.size() < 4) continue;
    const std::string content = code.substr(2, code.size() >= 4 && code.compare(code.size() - 2, 2, ">>") == 0
                                                   ? code.size() - 4
                                                   : code.size() - 2);
    const std::size_t open = content.find('(');
    const std::size_t close = content.rfind(')');
    if (open == std::string::npos) continue;
    const std::string arguments =
        content.substr(open + 1, close != std::string::npos && close > open ? close - open - 1 : std::string::npos);
    if (code.find("<<ICB(") != std::string::npos) {
      const std::string bookmark = TrimRight(context_->SubstituteFields(arguments));
      if (!bookmark.empty()) Bookmarks.Add(bookmark);
    } else if (code.find("<<REF(") != std::string::npos) {
      const std::size_t colon = arguments.find(':');
      const std::string parameters = colon == std::string::npos ? std::string() : arguments.substr(colon + 1);
      const std::string lower = LowerCase(parameters);
      if (lower.find("signet=true") != std::string::npos) {
        AddPairValues(parameters, "titre", false, *context_, Bookmarks);
      } else if (lower.find("signet=") != std::string::npos) {
        AddPairValues(parameters, "signet", true, *context_, Bookmarks);
      }
    }
  }
}
