// Any bytes as a restore point (".rst") restored over a project, or as a
// project archive (".avr") written back as one (the first byte chooses):
// the restore never crashes, hangs or reads out of bounds, never writes a
// file larger than its bounds allow, and when it refuses the point it leaves
// the project's folder as it found it (no file left half-written or staged).
#include <unistd.h>

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "project/containers/restore_points.h"
#include "project/object/project_links.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace {
struct TFixture {
  std::string folder;
  std::string projectFile;
  std::string point;
};

TFixture& Fixture() {
  static TFixture* fixture = [] {
    auto* f = new TFixture;
    f->folder = FuzzScratchFolder("restore") + "Projet/";
    ForceFolder(f->folder);
    InitTopicStore();
    OpenTopicStore(f->folder + "Projet");
    for (const char* title : {"Accueil", "Suite"}) AddTopic(title, 1, title, TNewTopic());
    CloseProjectStore();
    f->projectFile = AnsiPath(FsPath(f->folder + "Projet.tbx"));
    f->point = FuzzScratchFolder("restore") + "point.rst";
    return f;
  }();
  return *fixture;
}

// Every file below the folder with its size.
std::map<std::string, std::uintmax_t> Sizes(const std::string& folder) {
  std::map<std::string, std::uintmax_t> sizes;
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(FsPath(folder), error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_regular_file(error)) sizes[it->path().string()] = it->file_size(error);
  return sizes;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  // Restored files are checked by the store, as in the program.
  static TProjectRestorePointLinks links;
  SetRestorePointLinks(&links);
  Fixture();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TFixture& f = Fixture();
  WriteFileAtomic(f.point, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  TRestoreOptions options;
  if ((data[0] & 1) != 0) {
    // As a project archive is written back.
    options.LowerCaseNames = true;
    options.RebuildStyleSheets = true;
  }
  std::vector<std::string> scripts;
  options.Scripts = &scripts;
  // Small bounds, so that a few bytes reach them.
  options.Bounds.StreamLimit = 1 << 20;
  options.Bounds.Allowance = 64 << 10;
  options.Bounds.Ratio = 16;
  const auto before = Sizes(f.folder);
  try {
    RestoreProject(f.projectFile, f.point, options);
  } catch (const std::exception&) {
    // Refused: the folder is as it was.
    if (Sizes(f.folder) != before) std::abort();
    return 0;
  }
  for (const auto& [path, bytes] : Sizes(f.folder))
    if (bytes > static_cast<std::uintmax_t>(options.Bounds.StreamLimit)) {
      const auto was = before.find(path);
      if (was == before.end() || was->second != bytes) std::abort();
    }
  return 0;
}
