/*
 * Turns picture names into file paths and keeps the store's picture list. ResolveImagePath first
 * asks the store host's cache, then tries folders in order and caches the first file that exists.
 * FindImageIndex and GetImagePath look only in the project's and the work folder's "IMAGES.VRN".
 * WritePictureList gets each entry's path from GetImagePath, so an entry found in neither folder
 * is written as the fallback path.
 */
#include "project/store/picture_list.h"

#include "objects/tab_sets/image_file_index.h"
#include "project/store/store_host.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

namespace {

const std::string kPictureFolder = "IMAGES.VRN/";

// The open project's folder with its final '/', empty without a project.
std::string ProjectFolder() {
  // With no project open, callers get an empty folder, and ExistsIn then rejects it instead of
  // testing a relative path.
  if (!IsProjectOpen()) return {};
  return ExtractFilePath(ProjectBase());
}

// A name that already says where the file is.
bool HoldsFolder(const std::string& name) { return name.find('/') != std::string::npos || name.find('\\') != std::string::npos; }

bool ExistsIn(const std::string& folder, const std::string& name) {
  return !folder.empty() && FileExists(folder + name);
}

}  // namespace

std::string ResolveImagePath(const std::string& name) {
  if (name.empty()) return {};
  TTopicStoreHost& host = TopicStoreHost();
  const std::string cached = host.CachedPath(name);
  if (!cached.empty()) return cached;
  if (HoldsFolder(name)) return name;
  const std::string project = ProjectFolder();
  std::vector<std::string> candidates;
  if (!project.empty()) {
    candidates.push_back(project + kPictureFolder + name);
    candidates.push_back(project + name);
  }
  if (!WorkFolder().empty()) candidates.push_back(WorkFolder() + kPictureFolder + name);
  for (const std::string& folder : host.LinkedProjectFolders()) candidates.push_back(folder + kPictureFolder + name);
  for (const std::string& path : candidates) {
    if (FileExists(path)) {
      host.CachePath(name, path);
      return path;
    }
  }
  // When no candidate exists, nothing is cached. For example, "logo.png" becomes the project
  // folder plus "IMAGES.VRN/logo.bmp", or just "IMAGES.VRN/logo.bmp" with no project open.
  return project + kPictureFolder + ChangeFileExt(name, ".bmp");
}

std::string ExtractImageName(const std::string& reference) {
  std::string text = reference;
  // Each pair of backslashes becomes one, and the search resumes past the kept one, so "a\\\\b"
  // gives "a\\b" before the file name is taken.
  for (std::size_t at = text.find("\\\\"); at != std::string::npos; at = text.find("\\\\", at + 1))
    text.erase(at, 1);
  return ExtractFileName(text);
}

void AddImageName(const std::string& reference) {
  const std::string name = ExtractImageName(reference);
  if (name.empty()) return;
  TStringList& list = StoreLists().PictureList;
  if (list.IndexOf(name) < 0) list.Add(name);
}

int FindImageIndex(const std::string& name) {
  if (name.empty()) return -1;
  TStringList& list = StoreLists().PictureList;
  int index = IndexOfImageFile(list, name);
  // This also matches an entry stored with a leading backslash.
  if (index < 0) index = IndexOfImageFile(list, "\\" + name);
  // A name holding a folder is never added to the list.
  if (index >= 0 || HoldsFolder(name)) return index;
  const std::string project = ProjectFolder();
  const bool found = FileExists(name) || ExistsIn(project.empty() ? project : project + kPictureFolder, name) ||
                     ExistsIn(WorkFolder().empty() ? std::string() : WorkFolder() + kPictureFolder, name);
  if (!found) return -1;
  list.Add(name);
  // The index is looked up again rather than assumed to be last, since Add may place the name
  // elsewhere in a sorted list.
  return list.IndexOf(name);
}

std::string GetImagePath(int n) {
  const std::string fallback = WorkFolder() + "BMP/NOBITMAP.BMP";
  const TStringList& list = StoreLists().PictureList;
  if (n < 0 || n >= list.Count()) return {};
  const std::string& entry = list[n];
  // An absolute entry ("C:..." as stored on Windows, or "/...") names its file.
  if (entry.size() < 2 || entry[1] == ':' || entry[0] == '/') return entry;
  const std::string project = ProjectFolder();
  if (ExistsIn(project.empty() ? project : project + kPictureFolder, entry)) return project + kPictureFolder + entry;
  if (ExistsIn(WorkFolder().empty() ? std::string() : WorkFolder() + kPictureFolder, entry))
    return WorkFolder() + kPictureFolder + entry;
  return fallback;
}

void WritePictureList(TStringList& lines, const TStringList* usedPictures) {
  const TStringList& list = StoreLists().PictureList;
  for (int i = 0; i < list.Count(); ++i) {
    const std::string path = AnsiUpperCase(GetImagePath(i));
    // The test runs on the upper-cased path, so it drops ".jpg" and ".jpeg" in any case, and any
    // path holding ".JP" anywhere.
    if (path.find(".JP") != std::string::npos) continue;
    // usedPictures holds file names, so only the file-name part of the path is compared.
    if (usedPictures != nullptr && IndexOfImageFile(*usedPictures, ExtractFileName(path)) < 0) continue;
    lines.Add(path);
  }
}
