/*
 * Hands out the installed questions, or else a static default instance; installing nullptr
 * restores the default, and the pointer is not owned.
 */
#include "project/object/project_questions.h"

namespace {
TProjectQuestions*& Installed() {
  static TProjectQuestions* questions = nullptr;
  return questions;
}
}  // namespace

TProjectQuestions& ProjectQuestions() {
  static TProjectQuestions fallback;
  TProjectQuestions* questions = Installed();
  return questions != nullptr ? *questions : fallback;
}

void SetProjectQuestions(TProjectQuestions* questions) { Installed() = questions; }
