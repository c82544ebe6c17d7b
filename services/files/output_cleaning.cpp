/*
 * Checks and then carries out the deletions that clean a publication's output folders.
 * RefusedCleanFolder resolves the target, project, work and home folders with Resolved, compares
 * them component by component with IsAtOrBelow, then walks the target as written from the project
 * folder to find any link on the way. CleanOutputFolders runs that check on every request before
 * deleting anything, so one refused request stops the whole batch. CleanOne then walks each
 * accepted folder, deleting matching regular files and descending into real sub-folders only when
 * the request is recursive.
 */
#include "services/files/output_cleaning.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {

// The folder with every link, "." and ".." resolved; the missing tail is
// resolved lexically. Empty on failure.
fs::path Resolved(std::string_view folder) {
  if (folder.empty()) return {};
  std::error_code ec;
  // absolute takes a relative folder from the current folder; weakly_canonical then resolves links
  // and "." or ".." in the part that exists.
  fs::path p = fs::weakly_canonical(fs::absolute(FsPath(folder), ec), ec);
  if (ec) return {};
  p = p.lexically_normal();
  // "a/b/" and "a/b" must compare equal.
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// True when `inner` is `outer` or lies below it.
bool IsAtOrBelow(const fs::path& inner, const fs::path& outer) {
  // Compares whole components, not text: "/p/out" is below "/p", but "/pro" is not below "/p". An
  // empty component of `outer`, left by a final separator, is skipped. When `inner` runs out
  // first, as with inner "/p" and outer "/p/out", the answer is false.
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

std::string Quoted(std::string_view folder) { return "\xAB " + std::string(folder) + " \xBB"; }

// Any component equal to "pdf" with ASCII letters folded counts, e.g. "out/PDF/a"; "pdfs" does
// not.
bool HasPdfComponent(const fs::path& folder) {
  for (const auto& part : folder) {
    std::string s = part.string();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "pdf") return true;
  }
  return false;
}

bool StartsWithZoom(const std::string& name) {
  if (name.size() < 4) return false;
  std::string head = name.substr(0, 4);
  std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
  return head == "zoom";
}

// keepZoom is worked out again for each folder it enters, so a "pdf" sub-folder lifts the "zoom"
// guard for its own subtree only. An error while listing ends that folder's loop with no report.
// Only files that were really removed are counted.
int CleanOne(const fs::path& folder, const TCleanRequest& request) {
  int deleted = 0;
  std::error_code ec;
  const bool keepZoom = !HasPdfComponent(folder);
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::directory_entry& entry = *it;
    std::error_code sec;
    const fs::file_status st = entry.symlink_status(sec);
    if (sec || fs::is_symlink(st)) continue;  // never through (nor of) a link
    const std::string name = AnsiPath(entry.path().filename());
    if (fs::is_directory(st)) {
      // The entry is a real folder here, because links were skipped above.
      if (request.Recursive) deleted += CleanOne(entry.path(), request);
      continue;
    }
    if (!fs::is_regular_file(st)) continue;
    if (keepZoom && StartsWithZoom(name)) continue;
    const bool matches = std::any_of(request.Masks.begin(), request.Masks.end(),
                                     [&](const std::string& mask) { return MatchesMask(name, mask); });
    if (matches && fs::remove(entry.path(), sec) && !sec) ++deleted;
  }
  return deleted;
}

}  // namespace

// An unset or empty HOME gives an empty string, which RefusedCleanFolder takes as "not checked".
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return IncludeTrailingPathDelimiter(AnsiPath(fs::path(home)));
}

// The checks run in a fixed order and the first one that fails gives the message. Every comparison
// up to the "outside the project" test uses resolved paths.
std::string RefusedCleanFolder(std::string_view folder, std::string_view projectFolder,
                               std::string_view workFolder, std::string_view homeFolder) {
  const std::string head = "Le dossier " + Quoted(folder) + " ne peut pas \xEAtre nettoy\xE9 : ";
  const fs::path target = Resolved(folder);
  const fs::path project = Resolved(projectFolder);
  if (target.empty() || project.empty()) return head + "son chemin est invalide.";
  if (target == target.root_path()) return head + "c'est la racine du syst\xE8me de fichiers.";
  if (target == project) return head + "c'est le dossier du projet.";
  // The project lies at or below the target, so cleaning the target would reach the project.
  if (IsAtOrBelow(project, target)) return head + "il contient le dossier du projet.";
  const fs::path work = Resolved(workFolder);
  if (!work.empty() && IsAtOrBelow(work, target)) return head + "c'est le dossier de travail ou l'un de ses parents.";
  const fs::path home = Resolved(homeFolder);
  // A folder directly inside /home is refused even when the home folder is unknown.
  if ((!home.empty() && IsAtOrBelow(home, target)) || target.parent_path() == fs::path("/home"))
    return head + "c'est un dossier personnel ou l'un de ses parents.";
  // The target must lie strictly below the project; the equal case was already refused above.
  if (!IsAtOrBelow(target, project)) return head + "il n'est pas dans le dossier du projet.";
  // Every existing folder from the project folder down to the target, as
  // written, must be a real folder: a link would lead the deletions elsewhere.
  fs::path walk = fs::absolute(FsPath(projectFolder)).lexically_normal();
  // This walk is lexical on purpose: it keeps any link written in the path, which Resolved would
  // have followed and hidden.
  const fs::path written = fs::absolute(FsPath(folder)).lexically_normal();
  const fs::path rest = written.lexically_relative(walk);
  // The target can resolve inside the project yet be written through a path that leaves it; that
  // path is refused here.
  if (rest.empty() || *rest.begin() == "..") return head + "son chemin sort du dossier du projet.";
  for (const auto& part : rest) {
    if (part.empty() || part == ".") continue;
    walk /= part;
    std::error_code ec;
    // A part that does not exist gives an error status, which is not a link, so a missing tail
    // passes.
    if (fs::is_symlink(fs::symlink_status(walk, ec))) return head + "son chemin passe par un lien symbolique.";
  }
  return {};
}

// Two passes: every request is checked before any file is deleted.
int CleanOutputFolders(const std::vector<TCleanRequest>& requests, std::string_view projectFolder,
                       std::string_view workFolder, std::string_view homeFolder) {
  for (const TCleanRequest& request : requests) {
    const std::string why = RefusedCleanFolder(request.Folder, projectFolder, workFolder, homeFolder);
    if (!why.empty()) throw ERefusedFolder(why);
  }
  int deleted = 0;
  for (const TCleanRequest& request : requests) {
    std::error_code ec;
    const fs::path folder = fs::absolute(FsPath(request.Folder)).lexically_normal();
    // symlink_status makes a link to a folder fail this test, so it is skipped just like a missing
    // folder.
    if (!fs::is_directory(fs::symlink_status(folder, ec))) continue;
    deleted += CleanOne(folder, request);
  }
  return deleted;
}
