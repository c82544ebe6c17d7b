/*
 * Walks a folder tree for ".bmp" and ".wmf" files and loads each as a picture. Each is encoded
 * with the JPEG parameter set picked by its file size and written atomically as a ".jpg" beside
 * its source, with the source's date.
 */
#include "publish/engine/jpeg_conversion.h"

#include "publish/renderers/jpeg_coder.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/string_routines.h"
#include "topic/pictures/picture_loader.h"

#include <vector>

bool ConvertImagesToJpeg(const std::string& folder) {
  const TJpegSettings settings = ReadJpegSettings();
  TStringList files;
  const std::string root = IncludeTrailingPathDelimiter(folder);
  // The tree search matches a part of the name: the extension is checked here.
  std::vector<std::string> sources;
  for (const char* ext : {".bmp", ".wmf"}) {
    TStringList found;
    SearchFilesInTree(root, ext, found);
    // The search can also return names that merely contain the pattern, so only names whose
    // lower-cased extension equals it are kept; for example "PIC.BMP" stays and "x.bmp.old" is
    // dropped.
    for (int i = 0; i < found.Count(); ++i)
      if (LowerCase(ExtractFileExt(found[i])) == ext) sources.push_back(found[i]);
  }
  for (const std::string& source : sources) {
    const std::int64_t bytes = FileSizeOf(source);
    if (bytes < 0) continue;  // gone since the listing
    const TOPicture picture(source);
    if (!picture.Loaded()) continue;
    const std::string jpeg = EncodeJpegPicture(picture.Picture(), settings.For(bytes));
    if (jpeg.empty()) continue;
    const std::string target = ChangeFileExt(source, ".jpg");
    WriteFileAtomic(target, jpeg);
    // The date is copied after the write, so the new JPEG carries its source's time rather than
    // the time of conversion.
    CopyFileDate(target, source);
  }
  return true;
}
