#pragma once
// The folder where a fuzz target writes the files it reads back: one per
// target and process, under the temporary folder ($TMPDIR, else /tmp), so
// that a run can keep its many small writes in memory (TMPDIR=/dev/shm). The
// folder goes when the process ends.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

inline std::string FuzzScratchFolder(const char* target) {
  static struct TCleaner {
    std::vector<std::string> folders;
    ~TCleaner() {
      std::error_code error;
      for (const std::string& folder : folders) std::filesystem::remove_all(FsPath(folder), error);
    }
  } cleaner;
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  const std::string folder =
      Utf8ToAnsi((base / ("varnel-fuzz-" + std::string(target) + "-" + std::to_string(::getpid()))).string()) + "/";
  ForceFolder(folder);
  cleaner.folders.push_back(folder);
  return folder;
}
