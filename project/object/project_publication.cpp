/*
 * Holds the installed publication in a function-local static pointer. ProjectPublication returns
 * it or, while none is installed, a static default whose setters do nothing.
 */
#include "project/object/project_publication.h"

#include "project/object/vr_project.h"

namespace {
TProjectPublication*& Installed() {
  static TProjectPublication* publication = nullptr;
  return publication;
}
}  // namespace

TProjectPublication& ProjectPublication() {
  static TProjectPublication fallback;
  TProjectPublication* publication = Installed();
  return publication != nullptr ? *publication : fallback;
}

void SetProjectPublication(TProjectPublication* publication) { Installed() = publication; }

bool TProjectPublication::IsPublishedTopic(const std::string& title) {
  TkaskVrProject* project = VrProject();
  // Without a project object, any title counts as published.
  return project == nullptr || project->IsTopicPublished(title);
}
