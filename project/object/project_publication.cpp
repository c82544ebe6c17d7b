#include "project/object/project_publication.h"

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
