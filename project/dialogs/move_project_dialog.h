#pragma once
// The dialog that asks which project to move and where.
//
// Declared here with the least its caller needs: the dialog does not exist
// yet, so it answers as when the user cancelled. It will list the registered
// projects (the open one preselected), ask for the target folder and answer
// true with both when confirmed.
#include <string>

bool ChooseMoveProject(std::string& projectName, std::string& targetFolder);
