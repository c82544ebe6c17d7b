/*
 * Builds the paths where picture objects put their output, and writes the pictures there.
 * ObjectOutputFolder derives its folder from the run's output root and the HTML Help flag;
 * PagesFolder and both writers build on it. RecordObjectFile logs each written file, either in the
 * HTML Help project's file list or in the run's written-file record. Both writers skip work when
 * an existing target has the source's date, and they copy that date onto what they write so the
 * next run can skip it.
 */
#include "publish/objects/object_files.h"

#include <algorithm>

#include "platform/vcl/sysutils.h"
#include "publish/engine/published_pictures.h"
#include "publish/renderers/engine_lists.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "topic/pictures/picture_loader.h"

std::string ObjectOutputFolder() {
  const std::string root = RunOutputRoot();
  // Without a root every folder helper returns empty, and the writers treat that as nothing to
  // write.
  if (root.empty()) return {};
  return root + (PublishState().OutputHtmlHelp ? "HTMLHELP/" : "HTML/");
}

std::string PagesFolder() {
  const std::string folder = ObjectOutputFolder();
  if (folder.empty()) return {};
  return folder + (PublishState().OutputHtmlHelp ? "html/" : "");
}

std::string PageSrc(const std::string& outputRelative) {
  std::string name = outputRelative;
  std::replace(name.begin(), name.end(), '\\', '/');
  // Pages sit in "html/", so a file under it is referenced without that prefix: "html\pics\a.gif"
  // becomes "pics/a.gif". Other paths keep their full output-relative form.
  if (PublishState().OutputHtmlHelp && name.rfind("html/", 0) == 0) name.erase(0, 5);
  return name;
}

void RecordObjectFile(const std::string& outputRelative) {
  std::string name = outputRelative;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (PublishState().OutputHtmlHelp) {
    // HTML Help lists a name only once, however many times it is recorded, and returns before the
    // written-file record is touched.
    if (HtmlHelpProjectFiles().IndexOf(name) < 0) HtmlHelpProjectFiles().Add(name);
    return;
  }
  const std::string folder = ObjectOutputFolder();
  if (!folder.empty()) RecordWrittenFile(folder + name);
}

bool WriteObjectPicture(const QImage& picture, const std::string& outputRelative, const std::string& source) {
  const std::string folder = ObjectOutputFolder();
  if (folder.empty() || picture.isNull()) return false;
  const std::string target = folder + outputRelative;
  // An existing target counts as current when no source is given or when its date matches the
  // source's date; this path still reports success.
  if (FileExists(target) && (source.empty() || !FileDatesDiffer(source, target))) return true;
  try {
    ForceFolder(ExtractFilePath(target));
    if (AnsiLowerCase(ExtractFileExt(target)) == ".jpg") {
      // Pages name these files ".jpg": they hold a JPEG, not a bitmap.
      const std::string bytes = EncodeJpeg(picture.convertToFormat(QImage::Format_RGB32), 90, false);
      if (bytes.empty()) return false;
      WriteFileAtomic(target, bytes);
    } else {
      SaveBitmapAsImage(picture, target, clNone);
    }
  } catch (const std::exception&) {
    return false;
  }
  // Stamping the source's date onto the target lets the check above skip this file on the next
  // run.
  if (!source.empty() && FileExists(source)) CopyFileDate(target, source);
  RecordObjectFile(outputRelative);
  return true;
}

// The picture as a bitmap for WinHelp, converted into the run's WinHelp
// folder when it is not one; its path, or the picture when it cannot be.
std::string WinHelpBitmapOf(const std::string& picture) {
  if (AnsiLowerCase(ExtractFileExt(picture)) == ".bmp") return picture;
  const std::string root = RunOutputRoot();
  if (root.empty()) return picture;
  const std::string target =
      root + (PublishState().Use32BitCompiler ? "hlp32/" : "hlp16/") + ChangeFileExt(ExtractFileName(NormalizeSeparators(picture)), ".bmp");
  if (FileExists(target) && !FileDatesDiffer(picture, target)) return target;
  const TOPicture loaded(picture);
  if (!loaded.Loaded()) return picture;
  try {
    ForceFolder(ExtractFilePath(target));
    SaveBitmapAsImage(loaded.Picture(), target, clNone);
    CopyFileDate(target, picture);
  } catch (const std::exception&) {
    return picture;
  }
  return target;
}
