// Bookmarks: a named place inside a topic that jumps and keywords can lead to.
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "topic/markup/topic_context.h"

std::string RenderBookmark(TCompileState& state, const std::string& arguments) {
  const std::string written = Trim(arguments);
  if (written.empty()) return {};
  const std::string name = MakeContextId(DefaultTopicContext().SubstituteFields(written));
  if (name.empty()) return {};
  const TPublishState& s = PublishState();
  if (s.OutputHtml) {
    state.PendingText.clear();
    // An id alone: the pages' doctype has no anchor names, and every browser
    // follows "#NAME" to an id.
    state.Fragments.assign(1, "<a id=\"" + EscapeHtmlAttribute(name) + "\"></a>");
    return "#";
  }
  if (!s.OutputRtf || s.OutputWord) return {};
  state.PendingText.clear();
  state.Fragments.assign(1, "{#{\\footnote # " + UpperCase(MakeAnchorName(written)) + "}}");
  // The topic's keywords "keyword>bookmark" that name this bookmark.
  const std::string mark = ">" + UpperCase(written);
  std::string keywords;
  for (const std::string& entry : EngineLists().BookmarkKeywords) {
    const std::string upper = UpperCase(entry);
    const std::size_t at = upper.find(mark);
    if (at == std::string::npos || at + mark.size() != upper.size()) continue;
    keywords += ";" + EscapeRtfText(entry.substr(0, entry.find('>')));
  }
  if (!keywords.empty()) state.Fragments.push_back("K{\\footnote K " + keywords + " }");
  return "#";
}
