/*
 * Checks for an applet class file in the work folder's SYSTEM.VRN folder and copies it into the
 * current output's page folder, which is HTML/ or HTMLHELP/html/. AppletClassInstalled is the
 * presence test that PublishAppletClass runs first. A missing class adds a topic error and returns
 * false. A present one is copied only when needed, recorded as written and, for HTML Help, listed
 * once among the project's files.
 */
#include "publish/objects/applet_class.h"

#include "publish/engine/published_pictures.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/messages/message_table.h"
#include "services/publication_state/publish_state.h"
#include "topic/markup/topic_context.h"

// An empty name is false without a disk lookup.
bool AppletClassInstalled(const std::string& className) {
  return !className.empty() && FileExists(WorkFolder() + "SYSTEM.VRN/" + className + ".class");
}

bool PublishAppletClass(const std::string& className) {
  const std::string file = className + ".class";
  const std::string source = WorkFolder() + "SYSTEM.VRN/" + file;
  if (!AppletClassInstalled(className)) {
    DefaultTopicContext().AddTopicError("SYSTEM.VRN/" + file + " " + MsgNotFound());
    return false;
  }
  const std::string root = RunOutputRoot();
  if (root.empty()) return true;  // no project open: nothing to write into
  const bool htmlHelp = PublishState().OutputHtmlHelp;
  const std::string folder = root + (htmlHelp ? "HTMLHELP/html/" : "HTML/");
  const std::string target = folder + file;
  // Copy only when the target is missing or the two dates differ; matching the dates afterwards
  // lets a later run skip an unchanged class.
  if (!FileExists(target) || FileDatesDiffer(source, target)) {
    ForceFolder(folder);
    if (!CopyFileForced(source, target)) return false;
    CopyFileDate(target, source);
  }
  // Recorded even when no copy was needed, so each run lists the file.
  RecordWrittenFile(target);
  // The IndexOf check keeps a single project entry across repeated calls.
  if (htmlHelp && HtmlHelpProjectFiles().IndexOf("html/" + file) < 0) HtmlHelpProjectFiles().Add("html/" + file);
  return true;
}
