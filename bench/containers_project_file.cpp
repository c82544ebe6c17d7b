// The project file of a large project: a 5,000-topic outline, read (with the
// state bits of every topic taken from the open store) and written.
//
//   ./build/bench/containers_project_file
#include <benchmark/benchmark.h>

#include <filesystem>

#include "project/store/project_file.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {
const int kTopics = 5000;

// A store of 5,000 topics in chapters of 50, opened once for every benchmark.
const std::string& Project() {
  static TTopicStoreView view;
  static const std::string base = [] {
    const fs::path dir = fs::temp_directory_path() / "varnel-bench-project-file";
    fs::remove_all(dir);
    fs::create_directories(dir);
    SetTopicStoreView(&view);
    InitTopicStore();
    const std::string b = dir.string() + "/Grand";
    OpenTopicStore(b);
    int chapter = 1;
    for (int i = 0; i < kTopics; ++i) {
      const std::string title = "Rubrique " + std::to_string(i);
      if (i % 50 == 0) chapter = AddTopic(title, 1, "r" + std::to_string(i), TNewTopic());
      else AddTopic(title, chapter, "r" + std::to_string(i), TNewTopic());
    }
    SaveProject();
    return b;
  }();
  return base;
}

void BM_ProjectFileRead(benchmark::State& state) {
  const std::string file = Project() + ".TBX";
  for (auto _ : state) ReadProjectFile(file);
  state.counters["nodes"] = TopicStore().IndexRubrique.ItemCount();
  state.counters["file_KB"] = static_cast<double>(FileSizeOf(file)) / 1024;
}
BENCHMARK(BM_ProjectFileRead)->Unit(benchmark::kMillisecond);

void BM_ProjectFileWrite(benchmark::State& state) {
  const std::string file = Project() + ".TBX";
  for (auto _ : state) WriteProjectFile(file);
  state.counters["nodes"] = TopicStore().IndexRubrique.ItemCount();
}
BENCHMARK(BM_ProjectFileWrite)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
