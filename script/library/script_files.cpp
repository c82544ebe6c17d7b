/*
 * Turns a file name given to a script built-in into a path and decides whether the script may use
 * it. ScriptFilePath ends the script on refusal. ResolveScriptFileName refuses names holding "..",
 * names with a drive letter, and relative names while there is no publication root. It then asks
 * IsInsideScriptFolders, which resolves the target and each allowed folder with weakly_canonical
 * and compares them component by component.
 */
#include "script/library/script_files.h"

#include <algorithm>
#include <filesystem>
#include <vector>
#include <system_error>

#include "project/object/vr_project.h"
#include "publish/engine/publication_root.h"
#include "script/library/native_helpers.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"
#include "services/text/encoding.h"

namespace {

bool IsAbsoluteName(const std::string& name) { return !name.empty() && name[0] == '/'; }

std::filesystem::path Canonical(const std::string& path) {
  std::error_code error;
  // weakly_canonical resolves the part that exists, links included, and normalises the rest
  // lexically. Any error gives an empty path, which every caller here reads as a refusal.
  std::filesystem::path p = std::filesystem::weakly_canonical(FsPath(path), error);
  return error ? std::filesystem::path() : p;
}

// Iterating a path yields its root and each element. Empty elements, which a trailing separator
// produces, are dropped, so "/a/b/" and "/a/b" give the same parts.
std::vector<std::filesystem::path> Parts(const std::filesystem::path& path) {
  std::vector<std::filesystem::path> parts;
  for (const auto& part : path)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  if (folder.empty() || path.empty()) return false;
  const auto p = Parts(path), f = Parts(folder);
  // The comparison is by component, not by text prefix. "/proj2/x" gives "/", "proj2", "x", which
  // does not start with "/", "proj", so it is not within "/proj".
  return f.size() <= p.size() && std::equal(f.begin(), f.end(), p.begin());
}

}  // namespace

bool IsInsideScriptFolders(const std::string& path) {
  const std::filesystem::path target = Canonical(path);
  if (target.empty()) return false;
  std::string projectFolder;
  // The project folder counts only while the open project has a project file; otherwise it stays
  // empty and the loop skips it.
  if (const TkaskVrProject* project = VrProject(); project != nullptr && !project->ProjectFile.empty())
    projectFolder = project->ProjectFolder;
  for (const std::string& folder : {projectFolder, WorkFolder(), PublicationRoot()})
    if (!folder.empty() && Within(target, Canonical(IncludeTrailingPathDelimiter(folder)))) return true;
  return false;
}

bool ResolveScriptFileName(const std::string& name, std::string& path) {
  path.clear();
  // An empty name is allowed and means no file, so the result is true with an empty path.
  if (name.empty()) return true;
  // The test is on the raw text, so a name such as "a..b.txt" is refused as well.
  if (name.find("..") != std::string::npos) return false;
  const std::string normal = NormalizeSeparators(name);
  // A drive letter names nothing on this system.
  if (normal.size() >= 2 && normal[1] == ':') return false;
  if (IsAbsoluteName(normal)) {
    path = normal;
  } else {
    if (PublicationRoot().empty()) return false;
    // A relative name is joined under the publication root; this is why a missing root refuses it
    // above.
    path = IncludeTrailingPathDelimiter(PublicationRoot()) + normal;
  }
  if (!IsInsideScriptFolders(path)) {
    // The path is emptied so a caller that ignores the result never holds a refused path.
    path.clear();
    return false;
  }
  return true;
}

std::string ScriptFilePath(const TNativeCall& call, const std::string& name) {
  std::string path;
  // Fail throws, so the path is returned only when it was allowed.
  if (!ResolveScriptFileName(name, path)) scriptlib::Fail(call, "accès refusé hors du projet : "_a + name);
  return path;
}
