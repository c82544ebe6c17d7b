/*
 * Finds a name in a string list: by exact, case-insensitive file name when the name has a picture
 * extension, and by case-insensitive substring otherwise.
 */
#include "objects/tab_sets/image_file_index.h"

#include "platform/vcl/classes.h"
#include "services/files/paths.h"

namespace {

bool HasPictureExtension(const std::string& name) {
  const std::string ext = UpperCase(ExtractFileExt(name));
  for (const char* known : {".GIF", ".PNG", ".BMP", ".WMF", ".EMF", ".SHG", ".ICO", ".DIB", ".MRB"})
    if (ext == known) return true;
  // Any extension beginning with ".JP" counts, for example ".JPG" and ".JPEG", compared after
  // upper-casing.
  return ext.starts_with(".JP");
}

}  // namespace

int IndexOfImageFile(const TStringList& list, const std::string& name) {
  if (list.Count() == 0 || name.empty()) return -1;
  if (HasPictureExtension(name)) {
    // Only the file-name parts are compared, after separators are normalised on both sides, so
    // folders never affect the match.
    const std::string fileName = AnsiUpperCase(ExtractFileName(NormalizeSeparators(name)));
    for (int i = 0; i < list.Count(); ++i)
      if (AnsiUpperCase(ExtractFileName(NormalizeSeparators(list[i]))) == fileName) return i;
    return -1;
  }
  // A non-picture name matches any entry containing it, so "doc" finds the first entry holding
  // "DOC" anywhere.
  const std::string wanted = AnsiUpperCase(name);
  for (int i = 0; i < list.Count(); ++i)
    if (AnsiUpperCase(list[i]).find(wanted) != std::string::npos) return i;
  return -1;
}
