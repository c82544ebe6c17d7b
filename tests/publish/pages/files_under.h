#pragma once
// Every file under `folder` whose extension (lower case, with its dot) is one
// of `extensions`, sorted: the pages and data files a publication wrote.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/vcl/sysutils.h"

inline std::vector<std::string> FilesUnder(const std::string& folder, const std::vector<std::string>& extensions) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    const std::string ext = LowerCase(e.path().extension().string());
    if (e.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end())
      out.push_back(e.path().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}
