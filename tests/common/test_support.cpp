/*
 * Test helpers for files, folders, zip and zlib data, and for noting a missing independent
 * checker. TempDir makes a unique folder and removes it with everything inside when destroyed.
 * WriteBytes and ReadBytes move whole files as raw bytes, and the zip, zlib and folder-snapshot
 * helpers are built on them. FolderBytes takes a snapshot of a folder, and ChangedFiles compares
 * two snapshots. NoteCheckerMissing keeps a count in a file-local counter and reports through
 * CheckersRequired.
 */
#include "common/test_support.h"
#include "common/checkers.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string tmpl = (fs::temp_directory_path() / "varnel-test-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so it needs a writable copy of the template
  // that ends in a null byte.
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back('\0');
  char* p = mkdtemp(buf.data());
  // The trailing '/' lets operator/ and callers add a file name with no separator.
  path_ = std::string(p ? p : "/tmp") + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code form of remove_all never throws, which matters in a destructor.
  fs::remove_all(path_, ec);
}

std::string TestDataDir() {
  const char* env = std::getenv("VARNEL_TEST_DATA");
  // With no variable set, the relative path is resolved from the working directory of the test
  // run.
  std::string d = env ? env : "tests/data";
  if (d.empty() || d.back() != '/') d += '/';
  return d;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool DamageZipEntry(const std::string& zipFile, const std::string& entry) {
  std::string bytes = ReadBytes(zipFile);
  // A local header: signature, ... sizes at 18 and 22, name length at 26,
  // extra length at 28, the name at 30, then the extra field and the data.
  const auto at16 = [&](std::size_t at) {
    // Reads a little-endian 16-bit value from the byte at `at` and the one after it.
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[at]) |
                                    static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  // Each match of the signature is tried in turn, and only where a full 30-byte header fits. If
  // the name differs, the search goes on 4 bytes later.
  for (std::size_t header = bytes.find("PK\x03\x04"); header != std::string::npos && header + 30 <= bytes.size();
       header = bytes.find("PK\x03\x04", header + 4)) {
    const std::size_t nameLength = at16(header + 26);
    // The length check rejects a longer name that merely starts with `entry`.
    if (bytes.compare(header + 30, nameLength, entry) != 0 || nameLength != entry.size()) continue;
    // The data begins after the fixed header, the name and the extra field.
    const std::size_t data = header + 30 + nameLength + at16(header + 28);
    // The two halves at 18 and 20 form the 32-bit stored size. For example, halves 0x0010 and
    // 0x0001 give 0x10010.
    const std::size_t size = at16(header + 18) | at16(header + 20) << 16;
    // A stored size of 0 cannot be damaged, so the file is left as it was.
    if (size == 0 || data + size > bytes.size()) return false;
    // XOR with a non-zero mask changes every byte, so the stored check no longer matches.
    for (std::size_t i = data; i < data + size; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x55);
    WriteBytes(zipFile, bytes);
    return true;
  }
  return false;
}

std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  // recursive_directory_iterator throws if the folder does not exist.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  return files;
}

std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
  std::vector<std::string> changed;
  // Paths that are missing from `after` or whose bytes differ come first, in sorted order. Paths
  // new in `after` follow.
  for (const auto& [path, bytes] : before) {
    const auto it = after.find(path);
    if (it == after.end() || it->second != bytes) changed.push_back(path);
  }
  for (const auto& entry : after)
    if (before.count(entry.first) == 0) changed.push_back(entry.first);
  return changed;
}

std::string InflateZlib(const std::string& packed) {
  z_stream z{};
  inflateInit(&z);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::string out;
  char buf[65536];
  int rc;
  // Output is collected one 64 KiB chunk at a time. For example, 200000 bytes take four passes:
  // three full chunks and one of 3392 bytes.
  do {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  } while (rc == Z_OK);
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "<damaged>";
}

bool CheckersRequired() {
  const char* ci = std::getenv("CI");
  // Only the exact value "true" counts, so "1" or "TRUE" does not.
  return ci != nullptr && std::string(ci) == "true";
}

namespace {
int missingCheckerNotes = 0;
}

int MissingCheckerNotes() { return missingCheckerNotes; }

void NoteCheckerMissing(const std::string& what) {
  // The count goes up whether the note becomes a failure or a skip message.
  ++missingCheckerNotes;
  if (CheckersRequired())
    ADD_FAILURE() << "independent checker missing under CI=true: " << what;
  else
    std::cout << "[ SKIPPED  ] independent checker missing: " << what << "\n";
}
