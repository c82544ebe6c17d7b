// Push buttons: a caption and the WinHelp macro the button runs.
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/links/link_targets.h"
#include "publish/objects/applet_class.h"
#include "publish/objects/drawn_pictures.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "topic/display/object_images.h"
#include "topic/display/object_params.h"

namespace {

std::string ReplaceChar(std::string text, char from, char to) {
  for (char& c : text)
    if (c == from) c = to;
  return text;
}

std::string WithoutQuotes(std::string text) {
  std::erase(text, '"');
  return text;
}

}  // namespace

std::string RenderButton(TCompileState& state, const std::string& arguments) {
  state.PendingText.clear();
  const TPublishState& s = PublishState();
  std::string caption, action;
  SplitCaptionAndAction(arguments, caption, action);
  const std::string key = "BTN(" + arguments + ")";
  const TObjectPainter paint = [&](const std::string& file) {
    int width = 0, height = 0;
    return RenderButtonImage(file, arguments, width, height);
  };
  if (s.OutputRtf) {
    // A popup topic shows no extension-DLL window.
    const bool popup = LinkProject().TopicStyle(state.Topic.Title) == 2;
    if (s.OutputWord || !s.UseExtensionDll || popup) {
      // Word and the 16-bit compiler have no button of their own: a drawn one.
      if (s.OutputWord || !s.Use32BitCompiler) return RtfObjectPicture(state, key, paint, action);
      return "\\{button " + EscapeRtfText(caption) + "," + action + "\\}";
    }
    // The DLL reads "caption|action" with commas as "*" and bars as ";".
    if (Trim(arguments).empty()) caption = " ";
    NormalizeWinHelpMacro(action);
    std::string text = EncodeWinHelpName(caption) + "|" + ReplaceChar(action, ' ', '@');
    text = ReplaceChar(ReplaceChar(text, ',', '*'), '|', ';');
    return DllWindow(TDllWindowSide::Centre, "BTHLP", text);
  }
  if (!s.OutputHtml) return {};
  // The button leads where its macro does; a topic is named by the page-name
  // rule of every other link.
  TLinkProject& project = LinkProject();
  const std::string full = project.ConvertMacroToLink(action, state.Topic.Title);
  const std::string converted = full.substr(0, full.find('>'));
  std::string href, target;
  if (!converted.empty() && project.TopicExists(converted)) {
    if (!project.IsPublished(converted)) return {};
    LinkState().TargetTopic = converted;
    href = GetTopicHref(converted);
    target = converted;
  } else {
    href = GetHtmlLinkTarget(action);
    target = href;
  }
  const bool hasTarget = !href.empty() && href != "#";
  if (!hasTarget) target.clear();
  state.Fragments.clear();
  const std::string shown = EscapeHtmlAttribute(caption);
  const std::string controlWidth = std::to_string(6 * caption.size() + 8);
  if (s.OutputHtmlHelp && hasTarget) {
    // The HTML Help viewer's related-topics control, as wide as its caption.
    state.Fragments = {
        "<object id=\"hhctrl\" type=\"application/x-oleobject\" classid=\"clsid:adb880a6-d8ff-11cf-9377-00aa003b7a11\""
        " codebase=\"hhctrl.ocx#Version=4,72,7323,0\" width=\"" + controlWidth + "\" height=\"26\">",
        "<param name=\"Command\" value=\"Related Topics\" />",
        "<param name=\"Button\" value=\"Text:" + shown + "\" />",
        "<param name=\"Item1\" value=\"" + EscapeHtmlAttribute((converted.empty() ? caption : converted) + ";" + href) +
            "\" />",
        "</object>"};
    return "#";
  }
  // The applet only where its class is installed to go with the page; no
  // page shows an empty applet box.
  if (!s.OutputHtmlHelp && !EngineLists().NoApplet && AppletClassInstalled("bouton") &&
      PublishAppletClass("bouton")) {
    state.Fragments = {"\r\n<object code=\"bouton.class\" id=\"bouton\" width=\"" + controlWidth + "\" height=\"26\">",
                       "<param name=\"label\" value=\"" + shown + "\" />\r\n",
                       "<param name=\"url\" value=\"" + EscapeHtmlAttribute(hasTarget ? href : std::string()) +
                           "\" />\r\n",
                       "</object>\r\n"};
    return "#";
  }
  if (s.MaxRendering) {
    // The size of the picture as the painter draws it, whether it draws it
    // now or drew it earlier in the run.
    int width = 0, height = 0;
    RenderButtonImage({}, arguments, width, height);
    const std::string text = EscapeHtmlAttribute(WithoutQuotes(caption));
    return WebObjectPicture(state, key, paint, target,
                            "width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" alt=\"" +
                                text + "\" title=\"" + text + "\"");
  }
  if (!hasTarget) return {};
  AddTextLinkPieces(state, true, caption, href, "|");
  return "#";
}
