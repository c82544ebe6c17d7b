/*
 * Builds the WinHelp contents file's text from the project outline and writes it next to the RTF
 * file. WinHelpContentsText first writes the :base, :title and :index lines that name the .HLP
 * file. It then walks the outline entries from index 2 on and turns each compiled topic listed in
 * the contents into heading and page lines. Last come the index, include and link lines of the
 * linked projects. WriteContentsFile creates the folder and writes that text.
 */
#include "publish/help/contents_file.h"

#include "platform/vcl/sysutils.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/text_conversions.h"

namespace {

const char* const kCrLf = "\r\n";

std::string Line(int level, const std::string& title) { return std::to_string(level) + " " + title; }

}  // namespace

std::string WinHelpContentsText(THelpProject& project, const std::string& rtfPath, const std::string& linkedProjects,
                                const std::function<void()>& step) {
  const std::string helpFile = ChangeFileExt(ExtractFileName(rtfPath), ".HLP");
  const std::string title = project.SubstituteFields("[#7]");
  std::string t = ":base " + helpFile + kCrLf;
  t += ":title " + title + kCrLf;
  t += ":index " + title + "=" + helpFile + kCrLf;

  const TProjectData& settings = project.HelpSettings();
  bool previousHeading = false;
  const int count = project.OutlineCount();
  // Entries below level 2 are skipped before `step`, so `step` runs once for each entry of level 2
  // or more, including those left out of the contents.
  for (int i = 2; i <= count; ++i) {
    const int level = project.OutlineLevel(i);
    if (level < 2) continue;
    const std::string entry = project.OutlineTitle(i);
    const THelpTopicInfo info = project.TopicInfo(entry);
    if (info.Compiled && info.InContents && info.Style != 2) {
      // A page line sits one level below the heading that holds it: a top
      // topic's own page under its heading, a sub-topic's page beside the
      // pages of its siblings under the parent's heading.
      const int l = level - 1;
      std::string window;
      // Window 0 and any index at or past kWindowSlots add no window suffix.
      if (info.Window > 0 && info.Window < kWindowSlots)
        window = ">" + settings.Windows.Names[static_cast<std::size_t>(info.Window)];
      const std::string shown = project.DisplayTitle(entry);
      const std::string target = "=" + MakeAnchorName(project.TopicName(entry)) + window;
      const bool children = project.OutlineHasChildren(i);
      // Example: a level-3 entry with children, not style 3 and not after a style-3 entry, gives
      // "2 T" then "3 T=anchor". A style-3 entry with children gives only "2 T". Any other listed
      // entry gives the single line "2 T=anchor".
      if (info.Style != 3 && !previousHeading && children) {
        t += Line(l, shown) + kCrLf;
        t += Line(l + 1, shown) + target + kCrLf;
      } else if (info.Style == 3 && children) {
        t += Line(l, shown) + kCrLf;
      } else {
        t += Line(l, shown) + target + kCrLf;
      }
    }
    // Set for every visited entry, even one left out of the contents, so an excluded style-3 entry
    // still changes how the next entry is written.
    previousHeading = info.Style == 3;
    if (step) step();
  }

  // Linked projects: each one's contents is included after ours; only the
  // last title goes through the project's translation.
  std::vector<std::string> names;
  // Pieces are trimmed and empty ones dropped: " A; ;B " gives A and B.
  std::string rest = linkedProjects;
  while (!rest.empty()) {
    const std::size_t semi = rest.find(';');
    const std::string name = Trim(rest.substr(0, semi));
    if (!name.empty()) names.push_back(name);
    if (semi == std::string::npos) break;
    rest.erase(0, semi + 1);
  }
  for (std::size_t n = 0; n < names.size(); ++n) {
    const std::string& name = names[n];
    std::string info = project.LinkedProjectInfo(name);
    if (info.empty()) info = name;
    if (n + 1 == names.size()) info = project.TranslateText(info);
    // The linked files get lowercase ".hlp" and ".cnt", while our own help file gets ".HLP".
    t += ":index " + info + "=" + name + ".hlp" + kCrLf;
    t += ":include " + name + ".cnt" + kCrLf;
    t += ":link " + name + ".hlp" + kCrLf;
  }
  return t;
}

std::string WriteContentsFile(THelpProject& project, const std::string& rtfPath, const std::string& linkedProjects,
                              const std::function<void()>& step) {
  const std::string path = ChangeFileExt(rtfPath, ".CNT");
  // Written before the run that makes the WinHelp folder.
  ForceFolder(ExtractFilePath(path));
  WriteFileAtomic(path, WinHelpContentsText(project, rtfPath, linkedProjects, step));
  return path;
}
