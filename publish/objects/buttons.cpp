// Push buttons: a caption and the WinHelp macro the button runs.
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/links/link_targets.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "topic/display/object_params.h"

namespace {

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

}  // namespace

std::string RenderButton(TCompileState& state, const std::string& arguments) {
  state.PendingText.clear();
  const TPublishState& s = PublishState();
  std::string caption, action;
  SplitCaptionAndAction(arguments, caption, action);
  if (s.OutputRtf && s.UseExtensionDll && !s.OutputWord) {
    // The DLL reads "caption|action" with commas as "*" and bars as ";".
    if (Trim(arguments).empty()) caption = " ";
    NormalizeWinHelpMacro(action);
    std::string text = EncodeWinHelpName(caption) + "|" + ReplaceChar(action, ' ', '@');
    text = ReplaceChar(ReplaceChar(text, ',', '*'), '|', ';');
    return DllWindow(TDllWindowSide::Centre, "BTHLP", text);
  }
  if (s.OutputRtf) {
    // The drawn button of Word RTF, the 16-bit compiler and popups is not
    // made yet: nothing rather than a button that does not work.
    if (s.OutputWord || !s.Use32BitCompiler || LinkProject().TopicStyle(state.Topic.Title) == 2) return {};
    return "\\{button " + EscapeRtfText(caption) + "," + action + "\\}";
  }
  if (!s.OutputHtml) return {};
  // The button leads where its macro does; a topic is named by the page-name
  // rule of every other link.
  TLinkProject& project = LinkProject();
  const std::string full = project.ConvertMacroToLink(action, state.Topic.Title);
  const std::string converted = full.substr(0, full.find('>'));
  std::string href;
  if (!converted.empty() && project.TopicExists(converted)) {
    if (!project.IsPublished(converted)) return {};
    LinkState().TargetTopic = converted;
    href = GetTopicHref(converted);
  } else {
    href = GetHtmlLinkTarget(action);
  }
  if (href.empty() || href == "#") return {};
  state.Fragments.clear();
  if (s.OutputHtmlHelp) {
    // The HTML Help viewer's related-topics control, as wide as its caption.
    const std::string shown = EscapeHtmlAttribute(caption);
    const std::string width = std::to_string(6 * caption.size() + 8);
    state.Fragments = {
        "<object id=\"hhctrl\" type=\"application/x-oleobject\" classid=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\""
        " codebase=\"hhctrl.ocx#Version=4,72,7323,0\" width=\"" + width + "\" height=\"26\">",
        "<param name=\"Command\" value=\"Related Topics\" />",
        "<param name=\"Button\" value=\"Text:" + shown + "\" />",
        "<param name=\"Item1\" value=\"" + EscapeHtmlAttribute((converted.empty() ? caption : converted) + ";" + href) +
            "\" />",
        "</object>"};
    return "#";
  }
  AddTextLinkPieces(state, true, caption, href, "|");
  return "#";
}
