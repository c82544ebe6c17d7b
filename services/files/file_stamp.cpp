#include "services/files/file_stamp.h"

#include <sys/stat.h>

#include <string>

#include "services/files/paths.h"
#include "services/text/encoding.h"

bool FileStamp(std::string_view path, std::int64_t& size, std::int64_t& modified) {
  if (path.empty()) return false;
  struct stat st {};
  // The path as written first: one look when its case is right, as it mostly is.
  const std::string direct = AnsiToUtf8(NormalizeSeparators(path));
  if (::stat(direct.c_str(), &st) != 0 && ::stat(FsPath(path).c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) return false;
  size = static_cast<std::int64_t>(st.st_size);
  modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}
