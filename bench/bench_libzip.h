#pragma once
// libzip doing in process what the archive benchmarks ask of the zip and unzip
// commands, so that a peer figure holds no shell and no process start: files
// deflated at a given level into a new archive, and every entry of an archive
// written out as a file.
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// The regular files under `folder`, as names relative to it ('/' between
// folders), in a fixed order.
inline std::vector<std::string> LibzipFilesUnder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
    if (e.is_regular_file()) names.push_back(std::filesystem::relative(e.path(), folder).generic_string());
  std::sort(names.begin(), names.end());
  return names;
}

// A new archive `out` holding `names` (relative to `folder`), each deflated
// at `level`; false on the first failure.
inline bool LibzipWrite(const std::string& folder, const std::vector<std::string>& names, const std::string& out,
                        int level) {
  int error = 0;
  zip_t* archive = zip_open(out.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (archive == nullptr) return false;
  for (const std::string& name : names) {
    const std::string path = (std::filesystem::path(folder) / name).string();
    zip_source_t* source = zip_source_file(archive, path.c_str(), 0, -1);
    if (source == nullptr) {
      zip_discard(archive);
      return false;
    }
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 static_cast<zip_uint32_t>(level)) != 0) {
      zip_discard(archive);
      return false;
    }
  }
  if (zip_close(archive) != 0) {
    zip_discard(archive);
    return false;
  }
  return true;
}

// Every entry of `zipFile` written under `into` (folders made as needed, files
// replaced); false on the first failure.
inline bool LibzipExtract(const std::string& zipFile, const std::string& into) {
  int error = 0;
  zip_t* archive = zip_open(zipFile.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return false;
  bool ok = true;
  std::vector<char> buffer(1 << 16);
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; ok && i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
    if (name == nullptr) {
      ok = false;
      break;
    }
    const std::filesystem::path target = std::filesystem::path(into) / name;
    if (std::string(name).ends_with('/')) {
      std::filesystem::create_directories(target);
      continue;
    }
    std::filesystem::create_directories(target.parent_path());
    zip_file_t* in = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    ok = in != nullptr && out != nullptr;
    for (zip_int64_t n; ok && (n = zip_fread(in, buffer.data(), buffer.size())) != 0;)
      ok = n > 0 && std::fwrite(buffer.data(), 1, static_cast<std::size_t>(n), out) == static_cast<std::size_t>(n);
    if (in != nullptr) zip_fclose(in);
    if (out != nullptr) ok = std::fclose(out) == 0 && ok;
  }
  zip_discard(archive);
  return ok;
}
