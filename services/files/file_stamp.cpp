#include "services/files/file_stamp.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace {
bool StatFile(std::string_view path, struct stat& st) {
  if (path.empty()) return false;
  // The path as written first: one look when its case is right, as it mostly is.
  const std::string direct = AnsiToUtf8(NormalizeSeparators(path));
  if (::stat(direct.c_str(), &st) != 0 && ::stat(FsPath(path).c_str(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec; }
}  // namespace

bool FileStamp(std::string_view path, std::int64_t& size, std::int64_t& modified) {
  struct stat st {};
  if (!StatFile(path, st)) return false;
  size = static_cast<std::int64_t>(st.st_size);
  modified = Nanoseconds(st.st_mtim);
  return true;
}

std::string FileCacheStamp(std::string_view path) {
  struct stat st {};
  if (!StatFile(path, st)) return {};
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // The last-change time cannot be set back by a program (the last-write time
  // can: archives restore it), so a file rewritten since is always "recent".
  const std::int64_t changed = std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim));
  if (Nanoseconds(now) - changed < 2000000000LL) return {};
  return std::to_string(st.st_size) + "|" + std::to_string(Nanoseconds(st.st_mtim)) + "|" +
         std::to_string(Nanoseconds(st.st_ctim)) + "|" + std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino);
}
