#pragma once
// The project object's questions to the author, answered by the dialogs of
// this folder. The composition root installs one for the whole run.
#include "project/object/project_questions.h"

class TProjectDialogs : public TProjectQuestions {
 public:
  bool ChooseStatusColors(TStringList& colours) override;
  void ShowTocTranslation() override;
  bool ChooseMoveProject(std::string& projectName, std::string& targetFolder) override;
};
