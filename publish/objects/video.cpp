// Videos: the file copied beside the pages or the WinHelp file, and the
// element or reference that plays it.
#include "platform/vcl/sysutils.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/editor_previews.h"
#include "publish/engine/published_pictures.h"
#include "publish/objects/object_renderers.h"
#include "publish/pages/page_frame.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/text_conversions.h"
#include "services/toolbox/toolbox_project.h"
#include "topic/display/object_params.h"
#include "topic/markup/topic_context.h"

namespace {

// The video as written (a full path), else in the project folder; empty
// when neither exists.
std::string FindVideo(const std::string& written) {
  const std::string file = NormalizeSeparators(Trim(written));
  if (file.empty()) return {};
  if (FileExists(file)) return ExpandFileName(file);
  const std::string folder = ToolboxProject().ProjectFolder();
  if (!folder.empty() && FileExists(IncludeTrailingPathDelimiter(folder) + file))
    return ExpandFileName(IncludeTrailingPathDelimiter(folder) + file);
  return {};
}

// The copy of the video in `folder` (made or refreshed); false when it could
// not be made.
bool CopyVideo(const std::string& source, const std::string& folder, const std::string& name) {
  const std::string target = folder + name;
  if (FileExists(target) && !FileDatesDiffer(source, target)) return true;
  ForceFolder(folder);
  if (!CopyFileForced(source, target)) return false;
  CopyFileDate(target, source);
  return true;
}

const char* TrueFalse(bool flag) { return flag ? "true" : "false"; }

}  // namespace

std::string RenderVideo(TCompileState& state, const std::string& arguments) {
  if (Trim(arguments).empty()) return {};
  const TAviParams p = DecodeAviParams(arguments);
  const TPublishState& s = PublishState();
  const bool winHelp32 = s.OutputRtf && !s.OutputWord && s.Use32BitCompiler;
  if (!s.OutputHtml && !winHelp32) return {};
  const std::string source = FindVideo(p.File);
  if (source.empty()) {
    // A page that names a video it does not carry shows a broken player.
    DefaultTopicContext().AddTopicError("AVI => " + p.File + " " + MsgNotFound());
    return {};
  }
  const std::string name = SafeFileNamePart(AnsiLowerCase(ExtractFileName(source)));
  const std::string root = RunOutputRoot();
  state.PendingText.clear();
  state.Fragments.clear();
  if (s.OutputHtml) {
    const std::string folder = root + (s.OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/");
    if (!root.empty()) {
      if (!CopyVideo(source, folder, name)) return {};
      RecordWrittenFile(folder + name);
      if (s.OutputHtmlHelp && HtmlHelpProjectFiles().IndexOf("html/" + name) < 0)
        HtmlHelpProjectFiles().Add("html/" + name);
    }
    const std::string src = PreviewActive() && !root.empty() ? folder + name : name;
    state.Fragments.push_back("<embed src=\"" + EscapeHtmlAttribute(src) + "\" width=\"" + IntToStr(p.Width) +
                              "\" height=\"" + IntToStr(p.Height) + "\" autoplay=\"" + TrueFalse(p.Flags[1]) +
                              "\" loop=\"" + TrueFalse(p.Flags[3]) + "\" controls=\"" + TrueFalse(p.Flags[2]) +
                              "\" />");
    return "#";
  }
  if (!root.empty() && !CopyVideo(source, root + "HLP32/", name)) return {};
  AddWinHelpBaggage(source);
  AddBaggageBitmapName(UpperCase(name));
  std::string options = p.Flags[0] ? "EXTERNAL" : "";
  if (p.Flags[1]) options += " PLAY";
  if (p.Flags[3]) options += " REPEAT";
  if (!p.Flags[2]) options += " NOPLAYBAR";
  state.Fragments.push_back("\\{mci " + options + ", " + name + "\\} ");
  return "#";
}
