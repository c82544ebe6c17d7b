// Project archives at the sizes of a large project, beside the zip command on
// the same folder: a generated project of 500, 1,000 and 2,000 topics, each
// showing one picture of its own (about 100 KB, as incompressible as a
// photograph; 2,000 pictures make about 200 MB), open as the archive command
// finds it:
//
// - the archive written (every topic read for the files it uses, each file
//   stored at level 9 in the compound file) beside `zip -r -9` of the folder;
// - the archive extracted as a new project beside `unzip` of that zip.
//
// The commands are started through the shell (a shell and a process per run,
// a few milliseconds against runs of seconds); libzip does the same in process
// beside them: every file of the folder deflated at level 9 into a new
// archive, and every entry of that archive written out as a file.
//
//   ./build/bench/project_archives --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "app/composition_root.h"
#include "bench_libzip.h"
#include "bench_project.h"
#include "bench_scratch.h"
#include "project/containers/project_archive.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"

namespace {

std::string Folder() {
  static const std::string dir = BenchScratchFolder("varnel-bench-archives");
  return dir;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

constexpr std::size_t kPictureBytes = 100 * 1024;

// The project of `topics` topics and pictures, made once per size; the
// project object is shared, and the project of the size asked for is open.
struct TArchivedProject {
  std::string folder, file;
};

std::unique_ptr<TkaskVrProject>& ProjectObject() {
  static std::unique_ptr<TkaskVrProject> project = MakeBenchProjectObject(Folder() + "work/");
  return project;
}

const TArchivedProject& Project(int topics) {
  static std::map<int, TArchivedProject> made;
  auto it = made.find(topics);
  if (it == made.end()) {
    TArchivedProject p;
    p.folder = Folder() + "P" + std::to_string(topics) + "/";
    const std::string base = p.folder + "P" + std::to_string(topics);
    ForceFolder(p.folder + "IMAGES.VRN");
    std::mt19937 rng(static_cast<unsigned>(topics));
    std::string picture(kPictureBytes, '\0');
    if (!OpenTopicStore(base)) std::abort();
    TStringList lines;
    for (int i = 0; i < topics; ++i) {
      const std::string name = "image" + std::to_string(i) + ".png";
      for (char& c : picture) c = static_cast<char>(rng());
      WriteFileAtomic(p.folder + "IMAGES.VRN/" + name, picture);
      lines.SetText(TopicLikeText(1500, static_cast<unsigned>(i)) + "\r\n<<BMP(C," + name + ")>>\r\n");
      TNewTopic t;
      t.Lines = &lines;
      AddTopic("Rubrique " + std::to_string(i), 1, "t" + std::to_string(i), t);
    }
    CloseProjectStore();
    CloseTopicStore();
    p.file = AnsiPath(FsPath(base + ".TBX"));
    it = made.emplace(topics, p).first;
  }
  TkaskVrProject& project = *ProjectObject();
  if (project.ProjectFile != it->second.file && !project.OpenProject(it->second.file)) std::abort();
  return it->second;
}

std::int64_t FolderSize(const std::string& folder) {
  std::int64_t total = 0;
  TStringList files;
  SearchFiles(folder, "", files);
  for (int i = 0; i < files.Count(); ++i) total += FileSizeOf(files[i]);
  return total;
}

void BM_WriteArchive(benchmark::State& state) {
  const TArchivedProject& p = Project(static_cast<int>(state.range(0)));
  const std::string archive = Folder() + "archive" + std::to_string(state.range(0)) + ".avr";
  for (auto _ : state) {
    std::string error;
    if (WriteProjectArchive(p.file, archive, "bench", nullptr, &error).empty()) state.SkipWithError(error.c_str());
  }
  state.SetBytesProcessed(state.iterations() * FolderSize(p.folder));
  state.counters["archive_MB"] = static_cast<double>(FileSizeOf(archive)) / (1 << 20);
}
BENCHMARK(BM_WriteArchive)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ZipR9(benchmark::State& state) {
  const TArchivedProject& p = Project(static_cast<int>(state.range(0)));
  const std::string out = Folder() + "peer" + std::to_string(state.range(0)) + ".zip";
  const std::string command = "cd " + Quote(p.folder) + " && zip -r -9 -q " + Quote(out) + " .";
  for (auto _ : state) {
    DeleteFile(out);
    if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed (is it installed?)");
  }
  state.SetBytesProcessed(state.iterations() * FolderSize(p.folder));
  state.counters["archive_MB"] = static_cast<double>(FileSizeOf(out)) / (1 << 20);
}
BENCHMARK(BM_ZipR9)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_LibzipWrite9(benchmark::State& state) {
  const TArchivedProject& p = Project(static_cast<int>(state.range(0)));
  const std::string out = Folder() + "libzip" + std::to_string(state.range(0)) + ".zip";
  const std::vector<std::string> names = LibzipFilesUnder(p.folder);
  for (auto _ : state)
    if (!LibzipWrite(p.folder, names, out, 9)) state.SkipWithError("libzip failed");
  state.SetBytesProcessed(state.iterations() * FolderSize(p.folder));
  state.counters["archive_MB"] = static_cast<double>(FileSizeOf(out)) / (1 << 20);
}
BENCHMARK(BM_LibzipWrite9)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ExtractArchive(benchmark::State& state) {
  Project(static_cast<int>(state.range(0)));
  const std::string archive = Folder() + "archive" + std::to_string(state.range(0)) + ".avr";
  if (!FileExists(archive)) {
    state.SkipWithError("run BM_WriteArchive first");
    return;
  }
  TIniFile32 ini(Folder() + "varnel.ini");
  const std::string target = Folder() + "COPIE" + std::to_string(state.range(0)) + "/";
  for (auto _ : state) ExtractProjectArchive(archive, target, "COPIE", &ini);
  state.SetBytesProcessed(state.iterations() * FolderSize(target));
}
BENCHMARK(BM_ExtractArchive)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_Unzip(benchmark::State& state) {
  const TArchivedProject& p = Project(static_cast<int>(state.range(0)));
  const std::string zip = Folder() + "peer" + std::to_string(state.range(0)) + ".zip";
  if (!FileExists(zip)) {
    state.SkipWithError("run BM_ZipR9 first");
    return;
  }
  const std::string into = Folder() + "unzipped" + std::to_string(state.range(0));
  ForceFolder(into);
  const std::string command = "unzip -o -q " + Quote(zip) + " -d " + Quote(into);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
  state.SetBytesProcessed(state.iterations() * FolderSize(p.folder));
}
BENCHMARK(BM_Unzip)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_LibzipExtract(benchmark::State& state) {
  const TArchivedProject& p = Project(static_cast<int>(state.range(0)));
  const std::string zip = Folder() + "libzip" + std::to_string(state.range(0)) + ".zip";
  if (!FileExists(zip)) {
    state.SkipWithError("run BM_LibzipWrite9 first");
    return;
  }
  const std::string into = Folder() + "libzip-out" + std::to_string(state.range(0));
  for (auto _ : state)
    if (!LibzipExtract(zip, into)) state.SkipWithError("libzip failed");
  state.SetBytesProcessed(state.iterations() * FolderSize(p.folder));
}
BENCHMARK(BM_LibzipExtract)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The project object needs an application (no display).
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  // The topics are read through the project's context, as in the program.
  WireEngine();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ProjectObject().reset();
  UnwireEngine();
  std::filesystem::remove_all(Folder());
  return 0;
}
