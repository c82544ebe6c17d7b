#pragma once
// What the image button, animation, division and banner forms share: their
// help page while shown, the project's bitmaps for their lists, and a picture
// chosen outside the project taken into it.
#include <string>
#include <vector>

// Pushes a help page for its lifetime.
class THelpPageScope {
 public:
  explicit THelpPageScope(const char* page);
  ~THelpPageScope();
  THelpPageScope(const THelpPageScope&) = delete;
  THelpPageScope& operator=(const THelpPageScope&) = delete;

 private:
  bool pushed_ = false;
};

// The entries of the project's picture list (or, with `extraFiles`, of its
// extra files) whose upper-case name holds ".BMP".
std::vector<std::string> ProjectBitmaps(bool extraFiles = false);
// Adds a picture's file name, in lower case, to the picture list (or the
// extra files) when absent; nothing while a library object is edited.
void AddProjectPicture(const std::string& reference, bool extraFiles = false);
// A picture the code will name by its file name alone must be found again:
// one chosen outside the picture folders is copied into the project's
// "IMAGES.VRN/", a file of that name there replaced only when the author
// says so. `chosen` becomes the path the picture is found at; false when
// refused or not copied.
bool TakePictureIntoProject(std::string& chosen);
// The same with the picture folder given (ending with '/'); '' keeps the
// picture where it is.
bool TakePictureIntoFolder(std::string& chosen, const std::string& pictures);
