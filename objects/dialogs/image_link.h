#pragma once
// The linked-picture routines of the image manager that the object forms use.
#include <string>

class QWidget;

// The folder the picture open dialogs start in, the last one a picture was
// chosen from (at most 128 characters).
std::string& LastImageFolder();
// Picks a bitmap anywhere and copies it into the project's "IMAGES.VRN"
// folder; the copy's file name (without folder), empty when cancelled.
std::string LinkImageFile(QWidget* owner);
