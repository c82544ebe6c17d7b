/*
 * Keeps the installed project pointer and hands out it or a static default instance.
 */
#include "services/toolbox/toolbox_project.h"

namespace {
TToolboxProject* installed = nullptr;
}

TToolboxProject& ToolboxProject() {
  static TToolboxProject none;
  return installed != nullptr ? *installed : none;
}

void SetToolboxProject(TToolboxProject* project) { installed = project; }
