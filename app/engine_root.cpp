// The engine's part of the composition root.
#include "app/composition_root.h"

#include "project/object/project_image_links.h"
#include "project/object/project_links.h"
#include "project/object/project_publication.h"
#include "project/object/project_window.h"
#include "publish/engine/field_context.h"
#include "publish/engine/project_publication_link.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/publish_topic_context.h"
#include "publish/engine/vr_publish_project.h"
#include "publish/pages/topic_page_writer.h"
#include "publish/help/vr_help_project.h"
#include "services/projects/macro_links.h"
#include "services/projects/toolbox_project_link.h"
#include "services/toolbox/script_paths.h"
#include "publish/engine/toolbox_css_links.h"
#include "topic/markup/topic_context.h"

namespace {
// The topic tree's root picture follows the project's protection flag.
class TWindowRootIcon final : public TProjectRootIconHandler {
 public:
  void ShowRootIcon(bool locked) override { ProjectWindow().SetRootPicture(locked); }
};
}  // namespace

// Each implementation is made once, on first wiring, and lives to the end of
// the process; each forwards to the live object (the project object, the
// publication state), so one serves every project the run opens.
void WireEngine() {
  // The project object's answers to the store, the object properties, the CSS
  // variables and the script compiler.
  static TProjectStoreHost storeHost;
  static TProjectPropertyLinks propertyLinks;
  static TProjectCssLink cssLink;
  static TProjectCompileLog compileLog;
  SetTopicStoreHost(&storeHost);
  SetObjectPropertyLinks(&propertyLinks);
  SetCssProjectLink(&cssLink);
  SetScriptCompileLog(&compileLog);
  // The open project's configuration and data archive for restore points.
  static TProjectRestorePointLinks restorePointLinks;
  SetRestorePointLinks(&restorePointLinks);
  // The publication engine's answers to the project object, and the topic
  // model's context: the project's answers with the publication's state, so
  // that topics made before or after a project keep a valid context.
  static TVrPublishProject publishProject;
  SetPublishProject(&publishProject);
  // The page writers of every output.
  static TPageTopicWriter pageWriter;
  SetTopicWriter(&pageWriter);
  // What the help compilers and the opening of results read of the project.
  static TVrHelpProject helpProject;
  SetHelpProject(&helpProject);
  static TPublicationLink publication;
  static TPublishTopicContext topicContext;
  SetProjectPublication(&publication);
  SetDefaultTopicContext(&topicContext);
  // What field codes read of the project, the outline and the run.
  static TProjectFieldContext fieldContext;
  SetFieldContext(&fieldContext);
  // The project's folders, path cache and picture keywords for the image routines.
  static TProjectImageLinks imageLinks;
  SetImageRoutinesLinks(&imageLinks);
  // What WinHelp macros read of the project's outline and names.
  static TProjectMacroLinks macroLinks;
  SetMacroLinks(&macroLinks);
  // What the toolbox's naming routines read of the open project.
  static TProjectToolboxLink toolboxProject;
  SetToolboxProject(&toolboxProject);
  // The topic tree's root picture follows the project's protection flag.
  static TWindowRootIcon rootIcon;
  SetProjectRootIconHandler(&rootIcon);
  // What the toolbox's CSS routines ask of the project and the output sheets.
  static TPublishCssToolboxLinks cssToolboxLinks;
  SetCssToolboxLinks(&cssToolboxLinks);
}

void UnwireEngine() {
  SetTopicStoreHost(nullptr);
  SetObjectPropertyLinks(nullptr);
  SetCssProjectLink(nullptr);
  SetScriptCompileLog(nullptr);
  SetRestorePointLinks(nullptr);
  SetDefaultTopicContext(nullptr);
  SetProjectPublication(nullptr);
  SetFieldContext(nullptr);
  SetImageRoutinesLinks(nullptr);
  SetMacroLinks(nullptr);
  SetToolboxProject(nullptr);
  SetProjectRootIconHandler(nullptr);
  SetCssToolboxLinks(nullptr);
  SetPublishProject(nullptr);
  SetTopicWriter(nullptr);
  SetHelpProject(nullptr);
}
