/*
 * Implements the program's file services on POSIX calls and std::filesystem, keeping Windows-style
 * conventions: case-folded masks, attribute bits and either separator. FindEntries is the core
 * listing: it reads a folder, converts names to the ANSI code page, sorts them without regard to
 * case, filters them by MatchesMask and stats each entry. The list, walk and search routines all
 * build on it. Copies go through CopyBytes, which writes via an atomic temporary file and maps
 * failures to the exception the caller raises. MatchesWildcard is a separate, case-sensitive
 * matcher that supports character sets.
 */
#include "services/files/file_routines.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <bitset>
#include <vector>

#include "platform/vcl/atomic_file.h"
#include "services/files/external_programs.h"
#include "services/text/encoding.h"

namespace fs = std::filesystem;

namespace {
// Both separators are accepted wherever a path ends or is split, whatever PathDelim is.
bool IsSep(char c) { return c == '/' || c == '\\'; }

bool HasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Fills `st` and `ok`. lstat is the fallback, so a link whose target is gone is still reported,
// from the link's own facts.
int AttributesOf(const fs::path& p, std::string_view name, struct stat& st, bool& ok) {
  ok = ::stat(p.c_str(), &st) == 0 || ::lstat(p.c_str(), &st) == 0;
  if (!ok) return 0;
  int attr = 0;
  if (S_ISDIR(st.st_mode)) attr |= faDirectory;
  else attr |= faArchive;
  // A leading dot stands for the hidden attribute, except for the two dot entries.
  if (!name.empty() && name[0] == '.' && name != "." && name != "..") attr |= faHidden;
  // Read-only means only that the owner's write bit is clear.
  if ((st.st_mode & S_IWUSR) == 0) attr |= faReadOnly;
  return attr;
}

// Only whole seconds of the modification time are kept.
TDateTime StatTime(const struct stat& st) { return UnixToDateTime(static_cast<long long>(st.st_mtim.tv_sec)); }
}  // namespace

bool MatchesMask(std::string_view name, std::string_view mask) {
  // An empty mask matches nothing.
  if (mask.empty()) return false;
  if (mask == "*" || mask == "*.*") return true;
  // Iterative glob with one backtrack point: linear in practice.
  std::string n = AnsiUpperCase(name), m = AnsiUpperCase(mask);
  std::size_t ni = 0, mi = 0, star = std::string::npos, mark = 0;
  while (ni < n.size()) {
    if (mi < m.size() && (m[mi] == '?' || m[mi] == n[ni])) {
      ++ni;
      ++mi;
    } else if (mi < m.size() && m[mi] == '*') {
      star = mi++;
      mark = ni;
    } else if (star != std::string::npos) {
      mi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (mi < m.size() && (m[mi] == '*' || (m[mi] == '.' && mi + 1 < m.size() && m[mi + 1] == '*'))) ++mi;
  // "name." style masks: a final '.' matches a name without extension.
  if (mi + 1 == m.size() && m[mi] == '.') ++mi;
  // Trailing '*' and ".*" are skipped, so "NAME.*" matches "NAME"; "README." matches "README"
  // through the final-dot rule.
  return mi == m.size();
}

std::vector<TSearchRec> FindEntries(std::string_view folder, std::string_view mask, bool withDots) {
  std::vector<TSearchRec> out;
  // An empty folder means the current one.
  fs::path dir = FsPath(folder.empty() ? std::string_view(".") : folder);
  DIR* d = ::opendir(dir.c_str());
  // A missing or unreadable folder gives an empty list.
  if (d == nullptr) return out;
  std::vector<std::string> names;
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    // The real dot entries are dropped here and added back, at the front, only when withDots asks
    // for them.
    if (n == "." || n == "..") continue;
    names.push_back(n);
  }
  ::closedir(d);
  std::vector<std::pair<std::string, std::string>> keyed;  // (folded key, ansi name)
  keyed.reserve(names.size());
  for (auto& n : names) {
    // Bytes that do not fit the code page become '_'.
    std::string a = Utf8ToAnsi(n, '_');
    keyed.emplace_back(AnsiUpperCase(a), a);
  }
  // Pairs sort by the upper-cased key first, then by the name itself, so names that differ only in
  // case keep a fixed order.
  std::sort(keyed.begin(), keyed.end());
  std::vector<std::string> ordered;
  if (withDots) {
    ordered.push_back(".");
    ordered.push_back("..");
  }
  for (auto& k : keyed) ordered.push_back(k.second);
  for (auto& a : ordered) {
    // Filtering comes after sorting, so results stay in key order; the dot entries go through the
    // mask like any other name.
    if (!MatchesMask(a, mask)) continue;
    struct stat st {};
    bool ok;
    // The ANSI name is converted back to UTF-8 to reach the file; this cannot work for names that
    // had '_' substituted.
    fs::path p = (a == "." || a == "..") ? dir / a : dir / fs::path(AnsiToUtf8(a));
    // Names that are not valid in the code page were read with '_' in place:
    // find the real entry again by its original bytes.
    TSearchRec rec;
    rec.Name = a;
    rec.Attr = AttributesOf(p, a, st, ok);
    if (!ok) {
      // The first original name that converts to the same text is used.
      for (auto& n : names)
        if (Utf8ToAnsi(n, '_') == a) {
          p = dir / n;
          rec.Attr = AttributesOf(p, a, st, ok);
          break;
        }
      // An entry that vanished or cannot be stat-ed is left out.
      if (!ok) continue;
    }
    // Folders report size 0.
    rec.Size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::int64_t>(st.st_size);
    rec.Time = StatTime(st);
    out.push_back(std::move(rec));
  }
  return out;
}

// ---------------------------------------------------------------- paths and folders
std::string JoinPath(std::string_view folder, std::string_view name) {
  // Example: ("a/", "b") gives "a/b", while ("a", "b") gives "a", then PathDelim, then "b".
  if (!folder.empty() && IsSep(folder.back())) return std::string(folder) + std::string(name);
  return std::string(folder) + PathDelim + std::string(name);
}

std::string IncludeBackslash(std::string_view path) {
  if (!path.empty() && IsSep(path.back())) return std::string(path);
  return std::string(path) + PathDelim;
}

std::string GetNamePart(std::string_view path) {
  std::size_t p = path.find_last_of("/\\");
  // Without a separator the whole path is the name.
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string GetPathPart(std::string_view path) {
  std::size_t p = path.find_last_of("/\\");
  // Without a separator the whole path is returned, not ''. ForceFolder relies on that to stop.
  return std::string(p == std::string_view::npos ? path : path.substr(0, p + 1));
}

std::string CopyFromPos(std::string_view text, int position) {
  // Position is 1-based and clamped to 1: ("abc", 2) gives "bc", ("abc", 0) gives "abc", and
  // ("abc", 4) gives ''.
  if (position < 1) position = 1;
  if (static_cast<std::size_t>(position) > text.size()) return {};
  return std::string(text.substr(static_cast<std::size_t>(position - 1)));
}

bool CreateFolder(std::string_view path) {
  if (path.empty()) return false;
  // Only the last level is made. It fails when a parent is missing or the path already exists, and
  // the process umask trims the 0777 mode.
  return ::mkdir(FsPath(ExcludeTrailingPathDelimiter(path)).c_str(), 0777) == 0;
}

bool FolderExists(std::string_view path) { return DirectoryExists(path); }

void ForceFolder(std::string_view path) {
  std::string rest(path);
  if (!rest.empty() && IsSep(rest.back())) rest.pop_back();
  // A drive ("C:") or the root is never created.
  if (rest.empty() || (rest.size() == 2 && rest[1] == ':') || DirectoryExists(rest)) return;
  // Creates missing levels from the top down. For "a/b/c" it recurses on "a/b/" and then "a/",
  // stops at "a" whose path part is itself, then creates "a", "a/b" and "a/b/c". An existing level
  // ends the recursion early.
  std::string parent = GetPathPart(rest);
  if (parent != rest) ForceFolder(parent);
  // A failure is not reported; any deeper level then fails as well.
  CreateFolder(rest);
}

// ---------------------------------------------------------------- listing one folder
void ListFolderEntries(std::string_view folder, std::string_view mask, TStringList* list) {
  if (list == nullptr) return;
  for (const auto& e : FindEntries(folder, mask)) list->Add(JoinPath(folder, e.Name));
}

void ListFilesInFolder(std::string_view folder, std::string_view mask, TStringList* list) {
  if (list == nullptr) return;
  TWorkProgress& progress = WorkProgress();
  for (const auto& e : FindEntries(folder, mask)) {
    const std::string path = JoinPath(folder, e.Name);
    list->Add(path);
    // Listed is told each path after it is added; ListFolderEntries and ListFolderNames report
    // nothing.
    progress.Listed(path);
  }
}

void ListFolderNames(std::string_view folder, std::string_view mask, TStringList* list) {
  if (list == nullptr) return;
  // Bare names, without the folder.
  for (const auto& e : FindEntries(folder, mask)) list->Add(e.Name);
}

void ListSubFolders(std::string_view folder, TStringList* list) {
  if (list == nullptr) return;
  TWorkProgress& progress = WorkProgress();
  // Only directories are kept, including those whose names begin with a dot.
  for (const auto& e : FindEntries(folder, "*.*")) {
    if ((e.Attr & faDirectory) == 0) continue;
    const std::string path = JoinPath(folder, e.Name);
    list->Add(path);
    progress.Listed(path);
  }
}

// ---------------------------------------------------------------- walking a folder tree
namespace {
enum class WalkKind { All, Files };

// Returns false as soon as the callback does, and that false travels up so the whole walk stops.
bool Walk(const std::string& folder, std::string_view mask, const TWalkCallback& cb, void* ctx, WalkKind kind,
          bool recurse) {
  // withDots is set, so an All walk hands "." and ".." to the callback when they pass the mask; a
  // Files walk drops them as directories.
  for (const auto& e : FindEntries(folder, mask, true)) {
    if (kind == WalkKind::Files && (e.Attr & (faDirectory | faVolumeID))) continue;
    if (!cb(ctx, folder, e)) return false;
  }
  if (!recurse) return true;
  // Subfolders are found with "*.*" and without dot entries, so the mask never hides a folder from
  // the descent and "." is never re-entered.
  for (const auto& e : FindEntries(folder, "*.*")) {
    if (!(e.Attr & faDirectory)) continue;
    // The child path is built from `folder`, which WalkStart made end with a separator.
    if (!Walk(folder + e.Name + PathDelim, mask, cb, ctx, kind, true)) return false;
  }
  return true;
}

std::string WalkStart(std::string_view start) {
  // An empty start means the current directory.
  std::string s = start.empty() ? GetCurrentDir() : std::string(start);
  return IncludeBackslash(s);
}
}  // namespace

void WalkFolderTree(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context) {
  // An empty mask means every entry.
  Walk(WalkStart(start), mask.empty() ? "*.*" : mask, callback, context, WalkKind::All, true);
}

void WalkFolderTreeFiles(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context) {
  Walk(WalkStart(start), mask.empty() ? "*.*" : mask, callback, context, WalkKind::Files, true);
}

void WalkFolderFiles(std::string_view start, std::string_view mask, const TWalkCallback& callback, void* context) {
  Walk(WalkStart(start), mask.empty() ? "*.*" : mask, callback, context, WalkKind::Files, false);
}

// ---------------------------------------------------------------- recursive searches
namespace {
// Files of `folder` first, then its subfolders, names beginning with '.' skipped.
template <typename Accept>
void SearchTree(const std::string& folder, TStringList& list, Accept accept) {
  auto entries = FindEntries(folder, "*.*");
  for (const auto& e : entries)
    if (!(e.Attr & faDirectory) && e.Name[0] != '.' && accept(e.Name)) list.Add(folder + e.Name);
  for (const auto& e : entries)
    if ((e.Attr & faDirectory) && e.Name[0] != '.') SearchTree(folder + e.Name + PathDelim, list, accept);
}
}  // namespace

void ListAllFiles(std::string_view folder, TStringList& list) {
  SearchTree(std::string(folder), list, [](const std::string&) { return true; });
}

void ListAllFilesMask(std::string_view folder, std::string_view mask, TStringList& list) {
  std::string top(folder);
  auto entries = FindEntries(top, "*.*");
  // The mask tests only the top folder's files and the names of its subfolders. Inside a matching
  // subfolder, ListAllFiles lists every file without the mask.
  for (const auto& e : entries)
    if (!(e.Attr & faDirectory) && e.Name[0] != '.' && MatchesMask(e.Name, mask)) list.Add(top + e.Name);
  for (const auto& e : entries)
    if ((e.Attr & faDirectory) && e.Name[0] != '.' && MatchesMask(e.Name, mask)) ListAllFiles(top + e.Name + PathDelim, list);
}

namespace {
void ListRegular(const fs::path& folder, const std::string& prefix, std::vector<std::string>& out) {
  std::error_code ec;
  // Iteration stops at the first error; whatever was already gathered stays.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    const fs::file_status st = it->symlink_status(sec);
    // Links are skipped whether they point to files or folders, so the walk never follows one out
    // of the tree or into a loop.
    if (sec || fs::is_symlink(st)) continue;
    const std::string name = AnsiPath(it->path().filename());
    // Entries are relative to the top folder: file "x" in subfolder "d" comes out as "d",
    // PathDelim, "x".
    if (fs::is_directory(st)) ListRegular(it->path(), prefix + name + PathDelim, out);
    else if (fs::is_regular_file(st)) out.push_back(prefix + name);
  }
}
}  // namespace

std::vector<std::string> ListTreeRegularFiles(std::string_view folder) {
  std::vector<std::string> files;
  if (folder.empty()) return files;
  const fs::path top = FsPath(ExcludeTrailingPathDelimiter(folder));
  std::error_code ec;
  // symlink_status means a top folder that is itself a link yields nothing.
  if (fs::is_directory(fs::symlink_status(top, ec))) ListRegular(top, "", files);
  return files;
}

void SearchFiles(std::string_view folder, std::string_view text, TStringList& list) {
  // Substring match on the upper-cased name: "rep" finds both "REPORT.TXT" and "old_rep.doc".
  std::string want = UpperCase(text);
  SearchTree(std::string(folder), list, [&want](const std::string& n) { return UpperCase(n).find(want) != std::string::npos; });
}

void SearchFilesInTree(std::string_view folder, std::string_view text, TStringList& list) { SearchFiles(folder, text, list); }

void SearchFileTitles(std::string_view folder, std::string_view text, TStringList& list) {
  std::string top(folder), want = UpperCase(text);
  auto entries = FindEntries(top, "*.*");
  for (const auto& e : entries)
    if (!(e.Attr & faDirectory) && e.Name[0] != '.' && UpperCase(e.Name).find(want) != std::string::npos)
      list.Add(ChangeFileExt(e.Name, ""));
  for (const auto& e : entries)
    if ((e.Attr & faDirectory) && e.Name[0] != '.') SearchFilesInTree(top + e.Name + PathDelim, text, list);
}

// ---------------------------------------------------------------- copying and moving
namespace {
std::string CantOpen(std::string_view path) { return "Impossible d'ouvrir " + std::string(path); }
std::string CantCreate(std::string_view path) { return "Impossible de créer "_a + std::string(path); }

// Copies the bytes of `source` to a temporary file beside `target`, then
// renames it over the target, so a failed copy never leaves half a file;
// `flush` makes the copy reach the disk before the rename, so that not even a
// crash just after it can cost the old target. Returns the error to raise.
enum class CopyError { None, Open, Create };

CopyError CopyBytes(const std::string& source, const std::string& target, std::size_t chunk, bool keepDate,
                    bool flush = false) {
  fs::path src = FsPath(source);
  int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return CopyError::Open;
  struct stat st {};
  ::fstat(in, &st);
  // A folder can be opened for reading but is not a copy source, so it counts as an open failure.
  if (S_ISDIR(st.st_mode)) {
    ::close(in);
    return CopyError::Open;
  }
  fs::path dst = FsPath(target);
  TAtomicFile out;
  // Sync is requested only by CopyFileAtomic.
  if (!out.Open(dst, {.Sync = flush})) {
    ::close(in);
    return CopyError::Create;
  }
  // One buffer of `chunk` bytes: 32 KiB, 64 KiB or 1 MiB for the copy routines here, or the file
  // size if that is smaller in CopyFileBlocks.
  std::vector<char> buf(chunk);
  bool ok = true;
  for (;;) {
    std::size_t n = 0;
    ok = ReadFully(in, buf.data(), buf.size(), n) && out.Write(std::string_view(buf.data(), n));
    // A short read marks the end of the source. A file whose size is an exact multiple of the
    // chunk ends on a later read of 0 bytes.
    if (!ok || n < buf.size()) break;
  }
  ::close(in);
  // The permission bits follow the source; file-type bits are masked off.
  out.SetMode(st.st_mode & 0777);
  if (!ok || !out.Commit()) return CopyError::Create;  // an uncommitted copy is removed
  // Dates are set on the committed target, after the rename; a failure to set them is not
  // reported.
  if (keepDate) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, dst.c_str(), times, 0);
  }
  return CopyError::None;
}

void RaiseCopyError(CopyError e, std::string_view source, std::string_view target) {
  // CopyError::None raises nothing.
  if (e == CopyError::Open) throw EFOpenError(CantOpen(source));
  if (e == CopyError::Create) throw EFCreateError(CantCreate(target));
}
}  // namespace

void CopyFileKeepDate(std::string_view source, std::string_view target) {
  // A missing source is ignored without error.
  if (!FileExists(source)) return;
  std::string t = ExpandFileName(target);
  // A target ending in a separator, or naming an existing folder, receives the source under its
  // own name.
  if (!t.empty() && IsSep(t.back())) t += GetNamePart(source);
  else if (DirectoryExists(t)) t = JoinPath(t, GetNamePart(source));
  // The same file under another name (case, link) is left alone.
  if (SameFile(source, t)) return;
  RaiseCopyError(CopyBytes(std::string(source), t, 32768, true), source, t);
}

void CopyFileToName(std::string_view source, std::string_view target) {
  if (!FileExists(source)) return;
  // The target is taken as a file name, with no folder handling.
  if (SameFile(source, target)) return;
  RaiseCopyError(CopyBytes(std::string(source), std::string(target), 32768, true), source, target);
}

bool CopyFileForced(std::string_view source, std::string_view target) {
  // Unlike the other copies, this one reports by result: false for a missing source or a failed
  // write, true when source and target are the same file. Only an unreadable source throws.
  if (!FileExists(source)) return false;
  std::string t(target);
  if (!t.empty() && IsSep(t.back())) t += GetNamePart(source);
  if (SameFile(source, t)) return true;
  // Missing folders of the target are created first.
  ForceFolder(GetPathPart(t));
  fs::path dst = FsPath(t);
  struct stat st {};
  if (::stat(dst.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0) ::chmod(dst.c_str(), st.st_mode | S_IWUSR);
  CopyError e = CopyBytes(std::string(source), t, 65536, true);
  if (e == CopyError::Open) throw EFOpenError(CantOpen(source));
  return e == CopyError::None;
}

void CopyFileAtomic(std::string_view source, std::string_view target) {
  // Uses the largest buffer and flushing, with no existence or same-file check, so a missing
  // source throws EFOpenError.
  RaiseCopyError(CopyBytes(std::string(source), std::string(target), 1 << 20, true, true), source, target);
}

void CopyFileDate(std::string_view file, std::string_view reference) {
  TDateTime when;
  // Nothing happens when either file is missing or the reference's date is unknown.
  if (!FileExists(file) || !FileAge(reference, when)) return;
  fs::path p = FsPath(file);
  // Write access is checked first, so a protected file raises EFOpenError instead of failing
  // quietly.
  if (::access(p.c_str(), W_OK) != 0) throw EFOpenError(CantOpen(file));
  struct stat st {};
  ::stat(FsPath(reference).c_str(), &st);
  // Both the access and modification times of the reference are copied.
  struct timespec times[2] = {st.st_atim, st.st_mtim};
  ::utimensat(AT_FDCWD, p.c_str(), times, 0);
}

int CopyFileBlocks(std::string_view source, std::string_view target) {
  // Returns 1 for a missing source, 2 when anything already sits at the target, 3 for an empty
  // source, and 0 after the copy. Copy failures throw EInOutError instead.
  if (!FileExists(source)) return 1;
  if (PathExists(target)) return 2;
  std::int64_t size = FileSizeOf(source);
  if (size == 0) return 3;
  // The buffer never exceeds the file: a 1,000-byte file uses one 1,000-byte buffer, and anything
  // from 65,528 bytes up uses 65,528.
  std::size_t chunk = static_cast<std::size_t>(std::min<std::int64_t>(size, 65528));
  // The copy takes the current date, not the source's.
  CopyError e = CopyBytes(std::string(source), std::string(target), chunk, false);
  if (e != CopyError::None) throw EInOutError("Erreur d'entrée/sortie"_a);
  return 0;
}

void MoveFileKeepDate(std::string_view source, std::string_view target) {
  std::string t = ExpandFileName(target);
  fs::path src = FsPath(source);
  fs::path dst = FsPath(t);
  struct stat st {};
  bool isDir = ::stat(dst.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  // A plain rename is tried first unless the target is an existing folder; rename replaces an
  // existing target file.
  if (!isDir && ::rename(src.c_str(), dst.c_str()) == 0) return;
  // When rename fails, a read-only source stops the move before any copy is made.
  if (HasFileAttr(source, faReadOnly)) throw EFCantMove(Format("Cannot move file %s", std::string(source).c_str()));
  // The copy places the file inside a folder target under the source's name; the source is deleted
  // afterwards.
  CopyFileKeepDate(source, t);
  DeleteFile(source);
}

bool MoveFolderContent(std::string_view sourceFolder, std::string_view targetFolder) {
  ForceFolder(targetFolder);
  std::string src = ExcludeTrailingPathDelimiter(sourceFolder);
  if (!DirectoryExists(src)) return false;
  // The folder itself moves under the target: "x/photos" moved into "y" becomes "y/photos".
  std::string dest = JoinPath(targetFolder, GetNamePart(src));
  fs::path from = FsPath(src), to = FsPath(dest);
  std::error_code ec;
  // rename fails across file systems and onto a non-empty folder; both cases fall through to
  // copying.
  fs::rename(from, to, ec);
  if (!ec) return true;
  // Another file system: copy, then remove the source.
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
  // After a failed copy the source stays in place, and whatever was already copied stays too.
  if (ec) return false;
  fs::remove_all(from, ec);
  return !ec;
}

bool RecycleFile(std::string_view path) {
  if (!PathExists(path)) return false;
  // Returns false where the platform offers no trash.
  return QFile::moveToTrash(QString::fromStdString(FsPath(path).string()));
}

std::int64_t FreeDiskSpace(std::string_view folder) {
  std::filesystem::path at = FsPath(folder.empty() ? std::string_view(".") : folder);
  std::error_code ec;
  // The nearest existing ancestor is asked instead: "/data/new/sub" reports the space of "/data"
  // when only "/data" exists. A relative path with no existing part runs empty and gives -1.
  while (!at.empty() && !std::filesystem::exists(at, ec)) {
    const std::filesystem::path up = at.parent_path();
    if (up == at) break;
    at = up;
  }
  struct statvfs info {};
  if (at.empty() || ::statvfs(at.c_str(), &info) != 0) return -1;
  // Blocks free to unprivileged users times the fragment size: 1,000 blocks of 4,096 bytes give
  // 4,096,000.
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

bool CopyFolderTree(std::string_view source, std::string_view target) {
  try {
    std::string src = IncludeBackslash(source), dst = IncludeBackslash(target);
    for (const auto& e : FindEntries(src, "*.*")) {
      // Pending events are handled once per entry, so a large tree keeps the window alive.
      ProcessPendingMessages();
      if (e.Attr & faDirectory) {
        // An existing target folder is merged into.
        if (!DirectoryExists(dst + e.Name) && !CreateFolder(dst + e.Name)) return false;
        if (!CopyFolderTree(src + e.Name + PathDelim, dst + e.Name + PathDelim)) return false;
      } else if (!PathExists(dst + e.Name)) {
        if (CopyBytes(src + e.Name, dst + e.Name, 65536, true) != CopyError::None) return false;
      }
    }
    return true;
  } catch (...) {
    return false;
  }
}

// ---------------------------------------------------------------- file facts
std::int64_t GetFileSizeOf(std::string_view pathOrMask) {
  std::string name = GetNamePart(pathOrMask);
  // A name without '*' or '?' is sized directly.
  if (!HasWildcards(name)) return FileSizeOf(pathOrMask);
  // With no folder part the mask is searched in ".". The size is that of the first match in sorted
  // order: "*.txt" with "b.txt" and "A.txt" present gives the size of "A.txt".
  auto entries = FindEntries(GetPathPart(pathOrMask) == std::string(pathOrMask) ? "." : GetPathPart(pathOrMask), name);
  // -1 when nothing matches.
  return entries.empty() ? -1 : entries.front().Size;
}

std::int64_t GetFileSizeExpanded(std::string_view path) { return GetFileSizeOf(ExpandFileName(path)); }

TDateTime GetFileDateTime(std::string_view path) {
  TDateTime t;
  // An unknown date falls back to the present moment.
  return FileAge(path, t) ? t : Now();
}

std::string GetFileDateText(std::string_view path) {
  return FormatDateTime(std::string(kShortDateFormat) + " " + kLongTimeFormat, GetFileDateTime(path));
}

bool FileDatesDiffer(std::string_view a, std::string_view b) {
  TDateTime ta, tb;
  bool ha = FileAge(a, ta), hb = FileAge(b, tb);
  // One dated file and one undated file count as different; two undated files count as equal.
  if (ha != hb) return true;
  if (!ha) return false;
  return ta != tb;
}

int GetFileAttributes(std::string_view path) {
  if (path.empty()) return -1;
  struct stat st {};
  bool ok;
  // The trailing separator is dropped before taking the name, so "/x/.cfg/" still counts as
  // hidden.
  int attr = AttributesOf(FsPath(path), GetNamePart(ExcludeTrailingPathDelimiter(path)), st, ok);
  return ok ? attr : -1;
}

bool HasFileAttr(std::string_view path, int attributes) {
  int a = GetFileAttributes(path);
  // Every requested bit must be set, so asking for faHidden | faReadOnly fails when only one is. A
  // failed lookup (-1) gives false.
  return a >= 0 && (a & attributes) == attributes;
}

// ---------------------------------------------------------------- whole text files
std::string FileToText(std::string_view path) {
  TStringList lines;
  // The bytes pass through the string list, so the text comes back with the list's line breaks.
  lines.SetText(ReadFileBytes(path));
  return lines.Text();
}

std::string ReadTextFile(std::string_view path) {
  // A missing file gives '' instead of an error.
  if (!FileExists(path)) return {};
  return FileToText(path);
}

void SaveTextFile(std::string_view path, std::string_view text) {
  // The folder is made first, so saving into a new folder works.
  ForceFolder(GetPathPart(path));
  TStringList lines;
  lines.SetText(text);
  try {
    WriteFileAtomic(path, lines.Text());
  } catch (const Exception&) {
    // A failed save leaves the old file as it was; callers do not expect an error.
  }
}

// Unlike SaveTextFile, the text is written as given, the folder must already exist, and errors
// reach the caller.
void WriteTextFile(std::string_view path, std::string_view text) { WriteFileAtomic(path, text); }

// ---------------------------------------------------------------- wildcards
namespace {
struct WildElement {
  // ch is used only by Literal, and set only by Set, as one bit per byte value.
  enum Kind { Literal, Any, Star, Set } kind;
  unsigned char ch = 0;
  std::bitset<256> set;
};

// False for a bad pattern: a ']' right after '[' (or "[!" / "[^"), a set
// without its ']', a range whose upper end is missing or is ']'.
bool ParseWildcard(std::string_view p, std::vector<WildElement>& out) {
  for (std::size_t i = 0; i < p.size();) {
    char c = p[i];
    if (c == '*') {
      out.push_back({WildElement::Star});
      ++i;
    } else if (c == '?') {
      out.push_back({WildElement::Any});
      ++i;
    } else if (c == '[') {
      ++i;
      bool negate = false;
      // '!' or '^' right after '[' inverts the set once it is built: "[!a-c]" matches any byte
      // except a, b and c.
      if (i < p.size() && (p[i] == '!' || p[i] == '^')) {
        negate = true;
        ++i;
      }
      if (i >= p.size() || p[i] == ']') return false;
      WildElement e{WildElement::Set};
      bool closed = false;
      while (i < p.size()) {
        unsigned char lo = static_cast<unsigned char>(p[i]);
        if (lo == ']') {
          closed = true;
          ++i;
          break;
        }
        if (i + 1 < p.size() && p[i + 1] == '-') {
          if (i + 2 >= p.size() || p[i + 2] == ']') return false;
          unsigned char hi = static_cast<unsigned char>(p[i + 2]);
          // Reversed ranges are accepted: "[z-a]" is read as "[a-z]".
          if (lo > hi) std::swap(lo, hi);
          for (unsigned v = lo; v <= hi; ++v) e.set.set(v);
          i += 3;
        } else {
          // A '-' that is not followed by a range end is literal, as in "[-a]".
          e.set.set(lo);
          ++i;
        }
      }
      if (!closed) return false;
      if (negate) e.set.flip();
      out.push_back(e);
    } else {
      WildElement e{WildElement::Literal};
      // Literals compare bytes exactly, so unlike MatchesMask this matcher is case-sensitive.
      e.ch = static_cast<unsigned char>(c);
      out.push_back(e);
      ++i;
    }
  }
  return true;
}
}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view text) {
  std::vector<WildElement> el;
  // A malformed pattern matches nothing.
  if (!ParseWildcard(pattern, el)) return false;
  const std::size_t n = text.size(), m = el.size();
  // reach[t]: the elements before the current one can consume exactly t characters.
  std::vector<char> reach(n + 1, 0), next(n + 1, 0);
  // Trace for "a?c" against "abc": reach starts at position 0. 'a' reaches 1, '?' reaches 2 and
  // 'c' reaches 3, which is the text length, so the pattern matches.
  reach[0] = 1;
  for (std::size_t pi = 0; pi < m; ++pi) {
    // Once the text is used up, what remains matches only if it is one last '*'.
    if (reach[n]) {
      if (pi + 1 == m && el[pi].kind == WildElement::Star) return true;
      reach[n] = 0;
    }
    std::fill(next.begin(), next.end(), 0);
    const WildElement& e = el[pi];
    bool any = false;
    if (e.kind == WildElement::Star) {
      char on = 0;
      for (std::size_t t = 0; t <= n; ++t) {
        // From the first reachable position the star stays on to the end, so it consumes any
        // number of characters. For "*c" against "abc" the star reaches 0 to 3, and 'c' then
        // reaches 3.
        if (t < n && reach[t]) on = 1;
        next[t] = on;
        any |= on != 0;
      }
    } else {
      for (std::size_t t = 0; t < n; ++t) {
        if (!reach[t]) continue;
        unsigned char c = static_cast<unsigned char>(text[t]);
        bool ok = e.kind == WildElement::Any || (e.kind == WildElement::Literal && e.ch == c) ||
                  (e.kind == WildElement::Set && e.set.test(c));
        if (ok) {
          next[t + 1] = 1;
          any = true;
        }
      }
    }
    // With no reachable position no later element can recover, so matching fails early.
    if (!any) return false;
    reach.swap(next);
  }
  // An empty pattern matches only empty text.
  return reach[n] != 0;
}
