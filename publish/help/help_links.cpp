// The installed answers of the project and the user interface, with their
// headless defaults.
#include "publish/help/help_build_view.h"
#include "publish/help/help_project.h"

namespace {
THelpProject defaultProject;
THelpProject* installedProject = &defaultProject;
THelpBuildView defaultView;
THelpBuildView* installedView = &defaultView;
}  // namespace

THelpProject& HelpProject() { return *installedProject; }
void SetHelpProject(THelpProject* project) { installedProject = project ? project : &defaultProject; }
THelpBuildView& HelpBuildView() { return *installedView; }
void SetHelpBuildView(THelpBuildView* view) { installedView = view ? view : &defaultView; }
