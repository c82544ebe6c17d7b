#pragma once
// The dialog that asks which project to move and where.
//
// Stand-in: nothing is shown; it answers false, as when the user cancelled.
#include <string>

bool ChooseMoveProject(std::string& projectName, std::string& targetFolder);
