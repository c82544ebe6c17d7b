// The tab strip of a tab set: a row of up to eight tabs leading to the set's
// topics, the tab of the topic being written shown as the active one.
#include <vector>

#include "platform/vcl/sysutils.h"
#include "project/store/topic_store.h"
#include "objects/tab_sets/tab_set_lookup.h"
#include "publish/engine/compile_state.h"
#include "publish/links/link_targets.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/context_numbers.h"

namespace {

struct TTab {
  std::string Title, Topic;
};

constexpr std::size_t kMaxTitle = 40;

// The window name of the topic in WinHelp ("" for the main window).
std::string TopicWindowName(const std::string& topic) {
  TLinkProject& project = LinkProject();
  const int slot = project.TopicWindow(topic);
  return slot > 0 ? project.Window(slot).Name : std::string();
}

// The WinHelp macro that opens the tab's topic by its context number, in its
// own window.
std::string TabJumpMacro(const std::string& topic) {
  const std::string window = TopicWindowName(topic);
  const std::string where =
      window.empty() ? std::string("qchPath") : "`" + LinkProject().ProjectName() + ".HLP>" + window + "'";
  return "JC(" + where + "," + std::to_string(GetTopicMapId(topic)) + ");";
}

}  // namespace

std::string RenderTabSet(TCompileState& state, const std::string& setName) {
  int width = 0, colour = 0, first = 0;
  if (!FindTabSet(Trim(setName), width, colour, first)) return {};
  const TStringList& table = StoreLists().TabSets;
  std::vector<TTab> tabs;
  for (int i = first; i < first + 8 && i < table.Count(); ++i) {
    const std::string& line = table[i];
    const std::size_t bar = line.find('|');
    TTab tab{line.substr(0, bar), bar == std::string::npos ? std::string() : Trim(line.substr(bar + 1))};
    // The tabs in use come first; the first empty line ends them.
    if (Trim(tab.Title).empty() && tab.Topic.empty()) break;
    if (tab.Title.size() > kMaxTitle) tab.Title.resize(kMaxTitle);
    tabs.push_back(std::move(tab));
  }
  if (tabs.empty()) return {};
  std::size_t active = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (SameText(tabs[i].Topic, state.Topic.Title)) {
      active = i;
      break;
    }

  const TPublishState& s = PublishState();
  state.Fragments.clear();
  state.PendingText.clear();
  if (s.OutputRtf && s.UseExtensionDll && !s.OutputWord) {
    std::string parameters = std::to_string(width) + " " + std::to_string(active) + " " +
                             std::to_string(colour & 0xFF) + " " + std::to_string((colour >> 8) & 0xFF) + " " +
                             std::to_string((colour >> 16) & 0xFF);
    for (const TTab& tab : tabs)
      parameters += " " + EncodeWinHelpName(tab.Title) + " " + MakeKeywordToken(TabJumpMacro(tab.Topic));
    state.Fragments.push_back(DllWindow(TDllWindowSide::Centre, "ONHLP", parameters));
    return "#";
  }
  if (s.OutputRtf) {
    std::string line = "\\par {\\f" + std::to_string(RtfFontNumber("arial")) + "\\b\\fs22  [ ";
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (i > 0) line += " | ";
      const std::string title = EscapeRtfText(tabs[i].Title);
      if (i == active || s.OutputWord) {
        line += title;
        continue;
      }
      const std::string window = TopicWindowName(tabs[i].Topic);
      line += "{\\uldb " + title + "}{\\v " + MakeAnchorName(tabs[i].Topic) + (window.empty() ? "" : ">" + window) + "} ";
    }
    state.Fragments.push_back(line + " ]}\\par ");
    return "#";
  }
  if (s.OutputHtml) {
    std::string row = "<h3>" + EscapeHtmlText(tabs[active].Title) + "</h3><hr />[";
    for (std::size_t i = 0; i < tabs.size(); ++i) {
      if (i > 0) row += "|";
      row += "<a href=\"" + EscapeHtmlAttribute(GetTopicHref(tabs[i].Topic)) + "\">" + EscapeHtmlText(tabs[i].Title) + "</a>";
    }
    state.Fragments.push_back(row + "]<hr />");
    return "#";
  }
  return {};
}
