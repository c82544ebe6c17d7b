/*
 * Builds the paths of a publication's outputs from the installed THelpProject and opens them for
 * the author. Each path is the output root with a trailing delimiter, then the language and
 * profile sub-folders, then a fixed output folder and the publication name. A document goes either
 * to a configured program started detached or to OpenWithDesktop. Failures are reported through
 * the HelpBuildView message box; none is returned to the caller.
 */
#include "publish/help/output_opening.h"

#include "platform/process/program_launch.h"
#include "platform/vcl/sysutils.h"
#include "publish/help/help_build_view.h"
#include "publish/help/help_compilers.h"
#include "publish/help/help_project.h"
#include "services/files/paths.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "services/text/qtext.h"
#include "services/text/text_conversions.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The language's and the profile's sub-folders, each left out when the root
// already holds it (the publish command puts them there during a run).
std::string OutputPrefix(THelpProject& p, const std::string& root, bool dropLanguageInRoot) {
  std::string prefix;
  const std::string language = p.LanguageCode();
  // With root "/pub/fr/", language "fr" and dropLanguageInRoot, no "fr/" is added. The profile
  // test searches the root plus the prefix built so far, so a profile folder already present in
  // either is not added again.
  if (!language.empty() && !(dropLanguageInRoot && Contains(root, "/" + language + "/"))) prefix += language + "/";
  const std::string profile = p.ProfileName();
  if (!profile.empty() && !Contains(root + prefix, "/" + profile + "/")) prefix += profile + "/";
  return prefix;
}

// A trailing delimiter is forced so that the concatenations below never join two folder names.
std::string Root(THelpProject& p) { return IncludeTrailingPathDelimiter(p.OutputRoot()); }

// The path as it is on disk: the outputs' folder names differ in case
// between the writers ("RTF") and the routines that look for them ("rtf").
QString OnDisk(const std::string& path) { return QString::fromStdString(FsPath(path).string()); }

// The author is told when nothing could show the file: the desktop's opener
// found no program for it, or a configured program did not start.
void ReportNotOpened(const QString& path, const QString& detail) {
  // detail comes from the desktop opener and is placed after a blank line when there is one.
  std::string text = MsgDocumentNotOpened() + QStringToAnsi(path);
  if (!detail.isEmpty()) text += "\r\n\r\n" + QStringToAnsi(detail);
  HelpBuildView().ShowMessage(text);
}

// Failures reach the author through the callback; the callers in this file ignore the returned
// flag.
bool OpenForAuthor(const QString& path) {
  return OpenWithDesktop(path, [path](const QString& detail) { ReportNotOpened(path, detail); });
}

void ReportProgramNotStarted(const std::string& program, const QString& path) {
  HelpBuildView().ShowMessage(MsgProgramNotStarted() + " " + program + "\r\n" + QStringToAnsi(path));
}

// The search resumes after the inserted text, so a replacement that contains the searched text
// cannot loop. "a.htm.htm.htm" with ".htm.htm" to ".htm" gives "a.htm.htm" in one pass.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string PdfOutputPath() {
  THelpProject& p = HelpProject();
  const std::string root = Root(p);
  return root + OutputPrefix(p, root, false) + "PDF/" + p.PublicationName() + ".pdf";
}

std::string HtmlHelpOutputPath() {
  THelpProject& p = HelpProject();
  const std::string root = Root(p);
  // Only the HTML Help path passes dropLanguageInRoot, so the PDF and RTF paths keep a language
  // folder even when the root already holds it.
  return root + OutputPrefix(p, root, true) + "HTMLHELP/" + p.PublicationName() + ".chm";
}

std::string RtfOutputPath() {
  THelpProject& p = HelpProject();
  const std::string root = Root(p);
  return root + OutputPrefix(p, root, false) + "rtf/" + p.PublicationName() + ".rtf";
}

void OpenPdfOutput() { OpenPdfFile(PdfOutputPath()); }

void OpenPdfFile(const std::string& pdf) {
  THelpProject& p = HelpProject();
  const std::string viewer = p.ReadConfig("ACROBAT", "acrord32.exe");
  // Only a viewer file that exists is started; the Windows default names none here.
  if (!viewer.empty() && FileExists(viewer)) {
    // StartDetachedProgram signals failure with a negative result; the viewer is then reported and
    // the desktop opener is not tried.
    if (StartDetachedProgram(OnDisk(viewer), {OnDisk(pdf)}) < 0) ReportProgramNotStarted(viewer, OnDisk(pdf));
    return;
  }
  OpenForAuthor(OnDisk(pdf));
}

void OpenHtmlHelpOutput() { OpenForAuthor(OnDisk(HtmlHelpOutputPath())); }

void OpenRtfOutput() { OpenForAuthor(OnDisk(RtfOutputPath())); }

void OpenDocumentForAuthor(const std::string& file) { OpenForAuthor(OnDisk(file)); }

void WebOutputCommand(std::string& program, std::string& page) {
  THelpProject& p = HelpProject();
  THelpBuildView& view = HelpBuildView();
  const TPublishState& s = PublishState();
  // The start page comes from the address shown in the HTML view when one is shown, else the run's
  // start page, then the project key (default "index"), then the project name.
  std::string name = view.HtmlPageShown() ? view.AddressText() : s.StartPage;
  if (name.empty()) name = p.ReadProjectKey("Page acceuil", "index");
  if (name.empty()) name = p.ProjectName();
  std::string pageRoot = p.ReadProjectKey("HTML racines", "");
  // Only the first four characters of "HTML racines" are kept. Any non-empty value selects
  // "index.htm", or the lower-cased page name when there is no contents page.
  pageRoot = pageRoot.substr(0, std::min<std::size_t>(4, pageRoot.size()));
  std::string file;
  if (pageRoot.empty()) file = name + ".htm";
  else if (s.NoContentsPage) file = AnsiLowerCase(name + ".htm");
  else file = "index.htm";
  // Unlike the other outputs, the web path uses the project's LanguageOutputPrefix, with no check
  // against the root.
  page = Root(p) + p.LanguageOutputPrefix() + "HTML/" + file;
  // Names that already carried an extension are repaired: "home" + ".htm" stays "home.htm" instead
  // of "home.htm.htm", and "list.php" becomes "list.php" again.
  page = Replaced(Replaced(page, ".htm.htm", ".htm"), ".php.htm", ".php");
  program = Trim(p.ReadWebOption("Web Browser", ""));
}

// A configured browser that cannot be found or started falls through to ShowBrowserMissing without
// trying the desktop opener. With no browser set, the page itself must exist. A pid above 0 goes
// to the project, which ends the previous preview.
void OpenWebOutput() {
  THelpProject& p = HelpProject();
  std::string browser, page;
  WebOutputCommand(browser, page);
  if (!browser.empty()) {
    const std::string program = FindConfiguredProgram(browser);
    if (!program.empty()) {
      const std::int64_t pid = StartDetachedProgram(AnsiToQString(program), {OnDisk(page)});
      if (pid > 0) {
        p.SetPreviewProcess(pid);
        return;
      }
    }
  } else if (FileExists(page)) {
    OpenForAuthor(OnDisk(page));
    return;
  }
  HelpBuildView().ShowBrowserMissing();
}
