// The light scan of a topic's text for the bookmarks it defines, made without
// building items, for the link dialogs, the anchor boxes and the publishers.
#include <string>
#include <vector>

#include "services/publication_state/publish_state.h"

#include "services/text/string_routines.h"
#include "services/text/text_conversions.h"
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
  // Conditional blocks are followed only while a publication runs; the
  // editor's dialogs list the bookmarks of every branch.
  std::vector<bool> stack;
  bool visible = true;
  // One include at a time: its text replaces the topic's until it ends.
  std::string included;
  bool inInclude = false;
  std::string_view scanned = std::string_view(text).substr(0, MarkupLength(text));
  std::size_t resume = 0;
  std::size_t at = 0;
  for (;;) {
    at = scanned.find("<<", at);
    if (at == std::string_view::npos) {
      if (!inInclude) break;
      inInclude = false;
      scanned = std::string_view(text).substr(0, MarkupLength(text));
      at = resume;
      continue;
    }
    std::size_t end = ReadCodeEnd(scanned, at);
    if (end - at > kLongestCode) end = at + kLongestCode;
    const std::string code(scanned.substr(at, end - at));
    at = end > at ? end : at + 2;
    const std::string content = GetMarkupContent(code);
    const int kind = GetMarkupCode(content, [](std::string_view) { return false; });
    const std::string arguments = GetParenContent(content);
    if (kind == mk::If || kind == mk::Else || kind == mk::EndIf) {
      if (!PublicationRunning()) continue;
      if (kind == mk::If) {
        stack.push_back(visible);
        if (visible) visible = context_->EvalCondition(arguments);
      } else if (kind == mk::Else) {
        if (!stack.empty() && stack.back()) visible = !visible;
      } else if (stack.empty()) {
        visible = true;
      } else {
        visible = stack.back();
        stack.pop_back();
      }
      continue;
    }
    if (!visible) continue;
    if (code.find("ROJ(") != std::string::npos) {
      if (inInclude) continue;
      std::string part;
      if (!HandleInclude(code, part)) continue;
      included = std::move(part);
      resume = at;
      inInclude = true;
      scanned = std::string_view(included).substr(0, MarkupLength(included));
      at = 0;
      continue;
    }
    if (code.find("<<ICB(") != std::string::npos) {
      const std::string bookmark = TrimRight(context_->SubstituteFields(arguments));
      if (!bookmark.empty()) Bookmarks.Add(bookmark);
    } else if (code.find("<<REF(") != std::string::npos) {
      std::string script, parameters;
      context_->FindScriptFile(arguments, script, parameters);
      const std::string lower = LowerCase(parameters);
      if (lower.find("signet=true") != std::string::npos) {
        AddPairValues(parameters, "titre", false, *context_, Bookmarks);
      } else if (lower.find("signet=") != std::string::npos) {
        AddPairValues(parameters, "signet", true, *context_, Bookmarks);
      }
    }
  }
}
