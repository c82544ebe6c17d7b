// Stand-in: replaced by the applet class copy of the push-button renderers.
#include "publish/objects/applet_class.h"

#include "publish/engine/published_pictures.h"
#include "publish/objects/object_files.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/work_folder.h"
#include "services/publication_state/publish_state.h"

bool PublishAppletClass(const std::string& className) {
  const std::string source = WorkFolder() + "SYSTEM.VRN/" + className + ".class";
  // A missing class returns false without adding a topic error.
  if (!FileExists(source)) return false;
  const std::string folder = PagesFolder();
  // No pages folder means there is no output to write into, which counts as success.
  if (folder.empty()) return true;
  const std::string target = folder + className + ".class";
  // An up-to-date target returns early, so only a fresh copy is recorded, with an "html/" prefix
  // for HTML Help.
  if (FileExists(target) && !FileDatesDiffer(source, target)) return true;
  ForceFolder(folder);
  if (!CopyFileForced(source, target)) return false;
  CopyFileDate(target, source);
  RecordObjectFile((PublishState().OutputHtmlHelp ? "html/" : "") + className + ".class");
  return true;
}
