#include "app/composition_root.h"

#include "project/dialogs/project_dialogs.h"
#include "project/object/project_questions.h"

void WireLayers() {
  WireEngine();
  // The dialogs that answer the project object's questions to the author.
  static TProjectDialogs projectDialogs;
  SetProjectQuestions(&projectDialogs);
}

void UnwireLayers() {
  SetProjectQuestions(nullptr);
  UnwireEngine();
}
