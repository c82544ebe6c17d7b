/*
 * Decides lexically whether a target path written below a folder stays inside it, then checks on
 * disk that each part walked from the folder down to the target is not a symbolic link. The target
 * equal to the folder is refused.
 */
#include "services/files/path_safety.h"

#include <filesystem>

#include "services/files/paths.h"

namespace fs = std::filesystem;

bool PathStaysInside(std::string_view folder, std::string_view target) {
  if (folder.empty() || target.empty()) return false;
  std::error_code ec;
  const fs::path base = fs::absolute(FsPath(ExcludeTrailingPathDelimiter(folder)), ec).lexically_normal();
  const fs::path written = fs::absolute(FsPath(target), ec).lexically_normal();
  if (ec) return false;
  // Example: folder "out/" and target "out/a/../b" both normalise, and rest is "b"; a target
  // written outside the folder gives a rest that starts with "..".
  const fs::path rest = written.lexically_relative(base);
  if (rest.empty() || rest == ".") return false;
  fs::path walk = base;
  for (const auto& part : rest) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return false;
    walk /= part;
    if (fs::is_symlink(fs::symlink_status(walk, ec))) return false;
  }
  return true;
}
