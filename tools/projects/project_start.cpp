#include "tools/projects/project_start.h"

int ChooseProjectStart(std::string& path) {
  path.clear();
  return 0;
}

bool NewProjectWizard() { return false; }

void ImportWinHelpProject() {}

bool ExtractModelArchive(const std::string&) { return false; }

void RegisterProject(const std::string&, const std::string&) {}
