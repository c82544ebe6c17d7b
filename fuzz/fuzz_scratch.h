#pragma once
// The folder where a fuzz target writes the files it reads back: one per
// target and process, under the temporary folder ($TMPDIR, else /tmp), so
// that a run can keep its many small writes in memory (TMPDIR=/dev/shm).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "services/files/file_routines.h"
#include "services/text/encoding.h"

inline std::string FuzzScratchFolder(const char* target) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  const std::string folder =
      Utf8ToAnsi((base / ("varnel-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()))).string()) + "/";
  ForceFolder(folder);
  return folder;
}
