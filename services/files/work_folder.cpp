/*
 * Keeps the work folder in a function-local static string, written by SetWorkFolder and read by
 * WorkFolder.
 */
#include "services/files/work_folder.h"

namespace {
std::string& Folder() {
  static std::string folder;
  return folder;
}
}  // namespace

const std::string& WorkFolder() { return Folder(); }

void SetWorkFolder(const std::string& folder) { Folder() = folder; }
