/*
 * Maps Windows-1252 paths written with either separator to system paths and back, finding existing
 * components without regard to case, and builds the program's file operations on that mapping.
 * FsPath is the first step of nearly every routine; the existence tests try a plain stat first and
 * fall back to FsPath only when it misses. WriteOutputFile records each target it writes in a
 * shared list guarded by a mutex, and SyncOutputFiles takes that list and flushes it. A file
 * written after a sync is flushed only by the next sync.
 */
#include "services/files/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/vcl/atomic_file.h"
#include "services/files/folder_lookup.h"
#include "services/text/encoding.h"

namespace fs = std::filesystem;

std::string NormalizeSeparators(std::string_view path) {
  std::string r(path);
  for (char& c : r)
    if (c == '\\') c = '/';
  return r;
}

namespace {
// symlink_status does not follow links, so a link whose target is missing still counts as
// existing.
bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec)) && !ec;
}

}  // namespace

fs::path FsPath(std::string_view path) {
  fs::path p(AnsiToUtf8(NormalizeSeparators(path)));
  // A path that exists exactly as written costs one stat and no lookup; an empty path is returned
  // unchanged.
  if (p.empty() || Exists(p)) return p;
  // A file not made yet in a folder that exists as named (every page a
  // publication writes): only its name is looked up, in that folder, with no
  // walk from the root that stats every folder above it.
  const fs::path name = p.filename();
  // "." and ".." cannot be looked up as names, so they take the full walk below.
  if (p.has_parent_path() && !name.empty() && name != "." && name != "..") {
    const fs::path parent = p.parent_path();
    std::error_code ec;
    if (fs::is_directory(fs::status(parent, ec)) && !ec) {
      fs::path found = FindEntryNoCase(parent, name.string());
      // When no entry matches, the path is kept as given, so a new file gets the case the caller
      // asked for.
      return found.empty() ? p : found;
    }
  }
  // Example: "/data/Proj/OUT/page.htm" with only "/data/proj/out" on disk. "/data" exists as
  // written; "Proj" is found as "proj" and "OUT" as "out"; "page.htm" is not found, so it is
  // appended as given.
  fs::path cur = p.root_path();
  fs::path rel = p.relative_path();
  bool missing = false;
  for (auto it = rel.begin(); it != rel.end(); ++it) {
    const fs::path& part = *it;
    // Once a component is missing, nothing below it can exist, so the remaining components are
    // appended with no lookup; ".." is joined lexically.
    if (missing || part.empty() || part == "." || part == "..") {
      cur /= part;
      continue;
    }
    // For a relative path cur starts empty, and FindEntryNoCase then searches the current folder.
    fs::path next = cur.empty() ? part : cur / part;
    if (Exists(next)) {
      cur = next;
      continue;
    }
    fs::path found = FindEntryNoCase(cur, part.string());
    if (!found.empty()) {
      cur = found;
    } else {
      cur = next;
      missing = true;
    }
  }
  return cur;
}

std::string AnsiPath(const fs::path& path) { return Utf8ToAnsi(path.string(), '_'); }

namespace {
// The path as named, when it names something: one stat, and no lookup
// without case (what a publication asks of every page and picture).
bool StatAsNamed(std::string_view path, struct stat& st) {
  return ::stat(AnsiToUtf8(NormalizeSeparators(path)).c_str(), &st) == 0;
}
}  // namespace

// stat follows links, so a link to a file counts as a file. A link whose target is missing fails
// both tests and gives false.
bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st {};
  if (StatAsNamed(path, st)) return !S_ISDIR(st.st_mode);
  std::error_code ec;
  auto status = fs::status(FsPath(path), ec);
  return !ec && fs::exists(status) && !fs::is_directory(status);
}

bool DirectoryExists(std::string_view path) {
  if (path.empty()) return false;
  struct stat st {};
  if (StatAsNamed(path, st) && S_ISDIR(st.st_mode)) return true;
  std::error_code ec;
  return fs::is_directory(FsPath(path), ec);
}

bool PathExists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code ec;
  return fs::exists(FsPath(path), ec);
}

// symlink_status does not follow a link to a folder, so such a link is removed as a file while a
// real folder is refused.
bool DeleteFile(std::string_view path) {
  if (path.empty()) return false;
  fs::path p = FsPath(path);
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(p, ec))) return false;
  return fs::remove(p, ec) && !ec;
}

bool RemoveDir(std::string_view path) {
  if (path.empty()) return false;
  // The final separator is dropped so that FsPath looks up the folder's own name. fs::remove
  // deletes only an empty folder.
  fs::path p = FsPath(ExcludeTrailingPathDelimiter(path));
  std::error_code ec;
  if (!fs::is_directory(p, ec)) return false;
  return fs::remove(p, ec) && !ec;
}

// stat follows links, so a link and its target compare equal.
bool SameFile(std::string_view a, std::string_view b) {
  struct stat sa {}, sb {};
  if (::stat(FsPath(a).c_str(), &sa) != 0 || ::stat(FsPath(b).c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool RenameFile(std::string_view from, std::string_view to) {
  fs::path src = FsPath(from);
  fs::path dst = FsPath(to);
  // As on Windows, an existing target is not replaced, unless it is the source
  // itself under another case.
  if (Exists(dst) && !SameFile(from, to)) return false;
  std::error_code ec;
  if (!Exists(src)) return false;
  fs::path target(AnsiToUtf8(NormalizeSeparators(to)));
  // The folder part comes from the case lookup, and the name is taken as written in `to`. Example:
  // "out/index.htm" renamed to "OUT/Index.htm" with "out" on disk gives "out/Index.htm".
  if (!Exists(target) || SameFile(from, to)) {
    // Keep the case the caller asked for in the last component.
    fs::path parent = dst.parent_path();
    dst = parent.empty() ? target.filename() : parent / target.filename();
  }
  fs::rename(src, dst, ec);
  return !ec;
}

std::string GetCurrentDir() {
  std::error_code ec;
  return AnsiPath(fs::current_path(ec));
}

bool SetCurrentDir(std::string_view path) {
  std::error_code ec;
  fs::current_path(FsPath(path), ec);
  return !ec;
}

// A final '/' is kept when the input had one and dropped otherwise; the root "/" stays as it is.
std::string ExpandFileName(std::string_view path) {
  std::string s = NormalizeSeparators(path);
  if (s.empty()) return s;
  bool trailing = s.back() == '/';
  fs::path p(AnsiToUtf8(s));
  if (p.is_relative()) {
    std::error_code ec;
    p = fs::current_path(ec) / p;
  }
  p = p.lexically_normal();
  // The normalised path is turned back into Windows-1252 text so that FsPath can look up the case
  // of each existing component.
  std::string r = AnsiPath(FsPath(AnsiPath(p)));
  if (trailing && (r.empty() || r.back() != '/')) r += '/';
  if (!trailing && r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

namespace {
// ':' counts as a separator so that a drive such as "C:" stays a folder part.
std::size_t LastSep(std::string_view s) {
  std::size_t p = s.find_last_of("/\\:");
  return p;
}
}  // namespace

std::string ExtractFilePath(std::string_view path) {
  std::size_t p = LastSep(path);
  return p == std::string_view::npos ? std::string() : std::string(path.substr(0, p + 1));
}

std::string ExtractFileDir(std::string_view path) {
  std::size_t p = LastSep(path);
  if (p == std::string_view::npos) return {};
  // "a/b/c" gives "a/b"; "C:\x" keeps "C:\" because the separator follows ':'; "/x" gives "/"
  // because p is 0.
  if (p > 0 && (path[p] == '/' || path[p] == '\\') && path[p - 1] != ':') return std::string(path.substr(0, p));
  return std::string(path.substr(0, p + 1));
}

std::string ExtractFileName(std::string_view path) {
  std::size_t p = LastSep(path);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

std::string ExtractFileExt(std::string_view path) {
  // When the last of these characters is a separator, the name has no '.': "a.b/c" gives "", while
  // "a/c.txt" gives ".txt".
  std::size_t p = path.find_last_of(".\\/:");
  if (p == std::string_view::npos || path[p] != '.') return {};
  return std::string(path.substr(p));
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  std::size_t p = path.find_last_of(".\\/:");
  // The extension is appended even when the path had none, following the same last-character rule
  // as ExtractFileExt.
  std::string base(p == std::string_view::npos || path[p] != '.' ? path : path.substr(0, p));
  return base + std::string(ext);
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  // A lone "/" is kept so the root stays a path.
  if (!r.empty() && (r.back() == '/' || r.back() == '\\') && r.size() > 1) r.pop_back();
  return r;
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
  std::string r(path);
  if (r.empty() || (r.back() != '/' && r.back() != '\\')) r += '/';
  return r;
}

std::string FileOpenErrorText(std::string_view path) { return "Ne peut ouvrir le fichier " + std::string(path); }
std::string FileCreateErrorText(std::string_view path) { return "Ne peut créer le fichier "_a + std::string(path); }

// Opening a directory can succeed, so fstat is checked to refuse one. The size from fstat only
// reserves memory; the bytes are read in 64 KiB blocks.
std::string ReadFileBytes(std::string_view path) {
  fs::path p = FsPath(path);
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(FileOpenErrorText(path));
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    throw EFOpenError(FileOpenErrorText(path));
  }
  std::string data;
  data.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    std::size_t n = 0;
    if (!ReadFully(fd, buf, sizeof buf, n)) {
      ::close(fd);
      throw EInOutError("Erreur de lecture du fichier "_a + std::string(path));
    }
    data.append(buf, n);
    // A block shorter than the buffer is taken as the end of the file.
    if (n < sizeof buf) break;
  }
  ::close(fd);
  return data;
}

bool TGrowingFile::Open(std::string_view path) {
  // Close first, so reopening releases the earlier descriptor. Without O_CREAT, a missing file
  // makes Open return false.
  Close();
  path_ = FsPath(path);
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  return fd_ >= 0;
}

void TGrowingFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = -1;
}

// Compares device and inode of the open descriptor with those the path names now, so a file
// renamed over or removed gives -1.
std::int64_t TGrowingFile::Size() {
  struct stat open {}, named {};
  const bool same = fd_ >= 0 && ::fstat(fd_, &open) == 0 && ::stat(path_.c_str(), &named) == 0 &&
                    open.st_dev == named.st_dev && open.st_ino == named.st_ino;
  size_ = same ? static_cast<std::int64_t>(open.st_size) : -1;
  return size_;
}

bool TGrowingFile::WriteAt(std::int64_t offset, std::string_view bytes) {
  if (fd_ < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    // pwrite may write fewer bytes than asked; the loop carries on from offset + done and retries
    // after EINTR.
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      size_ = -1;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  const std::int64_t end = offset + static_cast<std::int64_t>(bytes.size());
  // A file that grew needs no cut; one whose size is unknown or larger does.
  if (size_ < 0 || size_ > end) {
    if (::ftruncate(fd_, static_cast<off_t>(end)) != 0) {
      size_ = -1;
      return false;
    }
  }
  size_ = end;
  return true;
}

void WriteFileAtomic(std::string_view path, std::string_view bytes) {
  TAtomicFile file;
  if (!file.Open(FsPath(path)) || !file.Write(bytes) || !file.Commit()) throw EFCreateError(FileCreateErrorText(path));
}

namespace {
// The output files written since their last flush, as the file system names
// them.
struct TUnflushedOutput {
  std::mutex Lock;
  std::vector<std::string> Files;
};
TUnflushedOutput& UnflushedOutput() {
  // Built on first use and shared by every thread that writes output.
  static TUnflushedOutput output;
  return output;
}
}  // namespace

void WriteOutputFile(std::string_view path, std::string_view bytes) {
  TAtomicFile file;
  TAtomicFileOptions options;
  // No flush for each file; SyncOutputFiles makes the files durable together.
  options.Sync = false;
  const fs::path target = FsPath(path);
  if (!file.Open(target, options) || !file.Write(bytes) || !file.Commit())
    throw EFCreateError(FileCreateErrorText(path));
  TUnflushedOutput& output = UnflushedOutput();
  const std::lock_guard<std::mutex> hold(output.Lock);
  // The system name after the case lookup is recorded, so SyncOutputFiles opens it with no further
  // lookup.
  output.Files.push_back(target.string());
}

bool SyncOutputFiles() {
  std::vector<std::string> files;
  {
    TUnflushedOutput& output = UnflushedOutput();
    const std::lock_guard<std::mutex> hold(output.Lock);
    // The list is swapped out under the lock, so files written during the flush wait for the next
    // call.
    files.swap(output.Files);
  }
  std::sort(files.begin(), files.end());
  // A file written twice since the last sync is flushed once.
  files.erase(std::unique(files.begin(), files.end()), files.end());
  // The disk is given every file's bytes at once, then each file is waited
  // for: one file after the other would wait for the disk at each. A file
  // removed since it was written has nothing left to flush.
  for (const std::string& f : files) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    ::close(fd);
  }
  bool ok = true;
  std::vector<std::string> folders;
  for (const std::string& f : files) {
    const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::fdatasync(fd) != 0) ok = false;
    ::close(fd);
    const std::string folder = fs::path(f).parent_path().string();
    // This only skips runs of the same folder; sorted file names can still separate two files of
    // one folder, e.g. "a/b/a", "a/b/c/x", "a/b/d", hence the sort below.
    if (folders.empty() || folders.back() != folder) folders.push_back(folder);
  }
  // The names the files were renamed to, each folder once.
  std::sort(folders.begin(), folders.end());
  folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
  for (const std::string& folder : folders) {
    // Syncing each folder makes the renames of its files durable. An empty parent means the
    // current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) continue;
    if (::fsync(fd) != 0) ok = false;
    ::close(fd);
  }
  return ok;
}

bool SyncFileSystemOf(std::string_view path) {
  const int fd = ::open(FsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // syncfs flushes the whole file system that holds the file, not only this file.
  const bool done = ::syncfs(fd) == 0;
  ::close(fd);
  return done;
}

std::int64_t FileSizeOf(std::string_view path) {
  struct stat st {};
  if (path.empty() || ::stat(FsPath(path).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool FileAge(std::string_view path, TDateTime& out) {
  struct stat st {};
  if (path.empty() || ::stat(FsPath(path).c_str(), &st) != 0) return false;
  // Only whole seconds of the modification time are kept.
  out = UnixToDateTime(static_cast<long long>(st.st_mtim.tv_sec));
  return true;
}

bool SetFileAge(std::string_view path, TDateTime when) {
  struct timespec times[2];
  // The access and modification times are both set to the same whole second; flag 0 makes
  // utimensat follow links.
  times[0].tv_sec = static_cast<time_t>(DateTimeToUnix(when));
  times[0].tv_nsec = 0;
  times[1] = times[0];
  return ::utimensat(AT_FDCWD, FsPath(path).c_str(), times, 0) == 0;
}
