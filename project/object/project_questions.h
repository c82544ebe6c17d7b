#pragma once
// The questions the project object asks the author. The user interface
// answers them with its dialogs; until one is installed (SetProjectQuestions)
// each answers as when the author cancelled, so that the project object runs
// and is tested without widgets.
#include <string>

#include "platform/vcl/classes.h"

class TProjectQuestions {
 public:
  virtual ~TProjectQuestions() = default;
  // The four status colours of the project: on confirmation (true) the list
  // holds the chosen colours (decimal text, and each line's object).
  virtual bool ChooseStatusColors(TStringList& colours) { return false; }
  // The assistant that translates the titles of the table of contents.
  virtual void ShowTocTranslation() {}
  // Which registered project to move and where; true when confirmed.
  virtual bool ChooseMoveProject(std::string& projectName, std::string& targetFolder) { return false; }
};

// The installed questions, else the ones that answer "cancelled".
TProjectQuestions& ProjectQuestions();
// Installs the questions (nullptr puts the default back); not owned.
void SetProjectQuestions(TProjectQuestions* questions);
