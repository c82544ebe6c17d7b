#include "objects/dialogs/image_link.h"

#include "objects/dialogs/object_dialog_support.h"
#include "services/dialogs/picture_pickers.h"
#include "services/files/paths.h"

// Stand-in: the image manager's folder memory, kept for the session only.
std::string& LastImageFolder() {
  static std::string folder;
  return folder;
}

// Stand-in: the image manager's link dialog (with its choice of the work or
// the project folder and its preview) is not built; the picture is taken into
// the project's picture folder as the other picture fields do.
std::string LinkImageFile(QWidget* /*owner*/) {
  std::string chosen;
  if (!PickImageFile(LastImageFolder(), "*.bmp", chosen)) return {};
  LastImageFolder() = ExtractFilePath(chosen).substr(0, 128);
  if (!TakePictureIntoProject(chosen)) return {};
  return ExtractFileName(chosen);
}
