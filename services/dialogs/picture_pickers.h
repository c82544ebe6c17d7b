#pragma once
// The two picture pickers that dialogs with a picture field share: the
// picture file dialog opened in the project's "IMAGES.VRN" folder, and the
// same followed by taking the picture into the project.
#include <string>

// The file dialog the pickers open; the default is the platform's.
class TPictureFileDialog {
 public:
  TPictureFileDialog() = default;
  virtual ~TPictureFileDialog() = default;
  TPictureFileDialog(const TPictureFileDialog&) = delete;
  TPictureFileDialog& operator=(const TPictureFileDialog&) = delete;
  // The chosen file's full path, '' when cancelled.
  virtual std::string ChoosePicture(const std::string& folder, const std::string& filter,
                                    const std::string& fileName);
};
// The installed dialog, else the default; nullptr puts the default back.
TPictureFileDialog& PictureFileDialog();
void SetPictureFileDialog(TPictureFileDialog* dialog);

// The project's picture folder ("IMAGES.VRN" in the project's folder), ending
// with '/'; '' without an open project.
std::string ProjectPictureFolder();

// The picture file dialog in `folder` (the project's picture folder when ''),
// with the caller's filter; `fileName` becomes the chosen full path, '' when
// cancelled. True when a file was chosen.
bool PickImageFile(const std::string& folder, const std::string& filter, std::string& fileName);

// As PickImageFile, then the picture is copied into the project's picture
// folder, published to the web and HTML Help outputs, and the keywords (when
// given) are added to the picture keywords under its name in capitals.
// A picture of the same name already in the folder is replaced only when the
// author says so. `name` becomes the file name without its folder; '' when
// cancelled, refused or not copied.
bool PickImageIntoProject(const std::string& folder, const std::string& filter, std::string& name,
                          const std::string& keywords);
