#pragma once
// Removing stale generated files from a publication's output folders.
//
// A publication deletes what it wrote on an earlier run before writing again.
// Those deletions are the one place where the program removes files it did
// not just create, so they are fenced: a folder is cleaned only when it lies
// strictly inside the project folder once every "..", "." and symbolic link is
// resolved, and no folder on the way from the project folder down to it is a
// link. A folder that resolves to the project folder itself, the work folder,
// the root, a home folder or anything above one of those is refused with a
// French message, before anything is deleted. Links met inside a cleaned tree
// are neither followed nor removed.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A refused cleaning; what() is the French message for the author.
class ERefusedFolder : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Empty when `folder` may be cleaned for the project in `projectFolder`, else
// the French reason. `workFolder` and `homeFolder` are the program's work
// folder and the user's home folder (empty: not checked).
std::string RefusedCleanFolder(std::string_view folder, std::string_view projectFolder,
                               std::string_view workFolder, std::string_view homeFolder);

// One cleaning: a folder, the name masks to delete there, and whether the
// sub-folders are cleaned too.
struct TCleanRequest {
  std::string Folder;
  std::vector<std::string> Masks;
  bool Recursive = false;
};

// Checks every request first and throws ERefusedFolder on the first refused
// one (nothing is deleted then); otherwise deletes, in each folder (and below
// it when recursive), the regular files whose names match one of the masks
// (without regard to case). Files whose names begin with "zoom" are kept
// unless the folder's path has a "pdf" component. A missing folder is
// skipped. Returns the number of files deleted.
int CleanOutputFolders(const std::vector<TCleanRequest>& requests, std::string_view projectFolder,
                       std::string_view workFolder, std::string_view homeFolder);

// The user's home folder ($HOME), with a final '/'; empty when unknown.
std::string HomeFolder();
