#pragma once
// The work folder: the per-user data folder that holds "SYSTEM.VRN",
// "IMAGES.VRN" and "MODELES.VRN", with a final "/". The program entry chooses
// it at start-up (the data folder of the user, or the program's folder in
// portable mode) and sets it here; until then it is ''.
#include <string>

const std::string& WorkFolder();
void SetWorkFolder(const std::string& folder);
