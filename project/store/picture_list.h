#pragma once
// The project's picture list (the store's sorted list of picture file names,
// saved with the project file) and the rules that turn a picture name into a
// file path.
//
// Folders: the project folder, the work folder, the "IMAGES.VRN/" folder
// under either, and the folders of the registered projects (the store host's
// LinkedProjectFolders). Resolved paths are kept in the project object's
// path cache, through the store host.
#include <string>

class TStringList;

// The full path of a picture name: a name holding a folder is returned as it
// is; otherwise the first existing file of the project's "IMAGES.VRN", the
// project folder, the work folder's "IMAGES.VRN" and each registered
// project's "IMAGES.VRN"; when none exists, the project's "IMAGES.VRN" and the
// name with the extension ".bmp". Existing results are cached.
std::string ResolveImagePath(const std::string& name);
// The index of a picture in the picture list, adding the name when its file
// is found (as given, or in the project's or the work folder's "IMAGES.VRN");
// -1 when it is neither listed nor found.
int FindImageIndex(const std::string& name);
// Adds the file-name part of a picture reference when the list lacks it.
void AddImageName(const std::string& reference);
// The file-name part of a picture reference, "\\" read as "\".
std::string ExtractImageName(const std::string& reference);
// The path of picture n of the list: an absolute entry as it is, else the
// entry in the project's, then the work folder's "IMAGES.VRN"; the work
// folder's "BMP/NOBITMAP.BMP" when found in neither (or n is out of range).
std::string GetImagePath(int n);
// The lines of the WinHelp project's picture section: each picture's path in
// upper case, JPEG pictures left out; with the 32-bit compiler configured
// only the pictures the publication used (`usedPictures`, file names).
void WritePictureList(TStringList& lines, const TStringList* usedPictures);
