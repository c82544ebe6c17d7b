/*
 * Copies pictures into the HTML output folder and records the pictures a script registers, so that
 * each is handled once per publication. RegisterPublishedPicture forces the .png type and checks
 * and extends the project's published list. It then resolves the file, hands it to PublishImage
 * and, for HTML Help, adds its output name to the project's files. Both lists are function-local
 * statics that live for the whole program.
 */
#include "publish/engine/published_pictures.h"

#include "project/object/vr_project.h"
#include "project/store/picture_list.h"
#include "publish/engine/publication_root.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"

TStringList& ForcedPictureTypes() {
  static TStringList list;
  return list;
}

TStringList& HtmlHelpProjectFiles() {
  static TStringList list;
  return list;
}

void PublishImage(const std::string& path) {
  if (!PublishState().OutputHtml || PublicationRoot().empty() || !FileExists(path)) return;
  const std::string folder =
      IncludeTrailingPathDelimiter(PublicationRoot()) + (PublishState().OutputHtmlHelp ? "HTMLHELP/html/" : "HTML/");
  const std::string target = folder + GetOutputImageName(path);
  // A picture already at its output place is not copied onto itself.
  if (SameFile(path, target)) return;
  // The target's folder may not exist yet, so it is created before the copy.
  ForceFolder(ExtractFilePath(target));
  CopyFileForced(path, target);
}

void RegisterPublishedPicture(const std::string& path) {
  ForcedPictureTypes().SetValues(AnsiLowerCase(ExtractFileName(path)), ".png");
  TkaskVrProject* project = VrProject();
  // Without a project or its published list, the duplicate check is skipped and the picture is
  // processed on every call.
  if (project != nullptr && project->HandledPictures) {
    TStringList& published = *project->HandledPictures;
    // A picture seen before returns here, after its type has been forced.
    if (published.IndexOf(path) >= 0) return;
    published.Add(path);
  }
  AddImageName(path);
  const std::string resolved = FindImageFile(path);
  PublishImage(resolved);
  if (PublishState().OutputHtmlHelp) {
    const std::string name = GetOutputImageName(resolved);
    // Names are added once, so the [FILES] section lists each at most once.
    if (HtmlHelpProjectFiles().IndexOf(name) < 0) HtmlHelpProjectFiles().Add(name);
  }
}
