#pragma once
// The project object's questions to the author, answered by the dialogs of
// this folder. The composition root installs one for the whole run.
#include "project/object/project_questions.h"
#include "project/object/service_dialogs.h"

class TProjectDialogs : public TProjectQuestions {
 public:
  bool ChooseStatusColors(TStringList& colours) override;
  void ShowTocTranslation() override;
  bool ChooseMoveProject(std::string& projectName, std::string& targetFolder) override;
};

// The project object's service dialogs that this folder builds: the plain
// project chooser. The others answer as their defaults ("cancelled").
class TProjectServiceDialogs : public TServiceDialogs {
 public:
  bool ChooseProject(const TStringList& names, std::string& chosen) override;
  // The replacement list of the typing corrections.
  const TStringList* Abbreviations() override;
};
