#include "publish/engine/published_pictures.h"

#include "project/object/vr_project.h"
#include "project/store/picture_list.h"
#include "publish/renderers/image_export.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"

TStringList& ForcedPictureTypes() { return ImageExtensionCache(); }

TStringList& HtmlHelpProjectFiles() {
  static TStringList list;
  return list;
}

void RegisterPublishedPicture(const std::string& path) {
  ForcedPictureTypes().SetValues(AnsiLowerCase(ExtractFileName(path)), ".png");
  TkaskVrProject* project = VrProject();
  if (project != nullptr && project->HandledPictures) {
    TStringList& published = *project->HandledPictures;
    if (published.IndexOf(path) >= 0) return;
    published.Add(path);
  }
  AddImageName(path);
  const std::string resolved = FindImageFile(path);
  if (PublishState().OutputHtml) {
    int width = 0, height = 0;
    PublishImage(resolved, width, height);
  }
  if (PublishState().OutputHtmlHelp) {
    const std::string name = GetOutputImageName(resolved);
    if (HtmlHelpProjectFiles().IndexOf(name) < 0) HtmlHelpProjectFiles().Add(name);
  }
}
