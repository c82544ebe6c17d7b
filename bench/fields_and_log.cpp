// The compile log of a debug run (bytes and time against writing the final
// page once), and field substitution against a plain copy of the same texts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "project/object/compile_log.h"
#include "services/files/paths.h"
#include "services/toolbox/field_codes.h"

namespace {

std::string TempFolder() {
  auto dir = std::filesystem::temp_directory_path() / "varnel-bench-log";
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

// A debug run of N topics, each with two entries; counters: bytes written
// against the final page's size.
void BM_LogDebugRun(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const std::string folder = TempFolder();
  std::uint64_t bytes = 0, page = 0;
  for (auto _ : state) {
    TLog log;
    log.StartLog(folder + "Bench.tbx");
    for (int i = 0; i < topics; ++i) {
      log.BeginTopic("Rubrique " + std::to_string(i));
      log.AddTopicError("lien absent vers la page " + std::to_string(i));
      log.AddComponentEntry("menu", 12);
      log.EndTopic();
    }
    log.FinishLog();
    bytes = log.BytesWritten();
    page = log.PageText().size();
  }
  state.counters["bytes_written"] = static_cast<double>(bytes);
  state.counters["final_page"] = static_cast<double>(page);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(page);
}
BENCHMARK(BM_LogDebugRun)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same final page written once: the floor the run is compared with.
void BM_LogWriteFinalPageOnce(benchmark::State& state) {
  const std::string folder = TempFolder();
  TLog log;
  log.StartLog(folder + "Once.tbx");
  for (int i = 0; i < 2000; ++i) {
    log.BeginTopic("Rubrique " + std::to_string(i));
    log.AddTopicError("lien absent vers la page " + std::to_string(i));
    log.AddComponentEntry("menu", 12);
    log.CurrentSection = nullptr;
  }
  const std::string text = log.PageText();
  for (auto _ : state) WriteFileAtomic(folder + "once.htm", text);
}
BENCHMARK(BM_LogWriteFinalPageOnce)->Unit(benchmark::kMillisecond);

std::vector<std::string> Texts(int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i)
    texts.push_back(i % 3 == 0   ? "Page [#1] de [#2] - [#$auteur] le [#4]"
                    : i % 3 == 1 ? "Texte simple sans champ numero " + std::to_string(i)
                                 : "[#-1] > [#3] [#99] fin");
  return texts;
}

void BM_SubstituteFields(benchmark::State& state) {
  const auto texts = Texts(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(SubstituteFields(t));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubstituteFields)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  const auto texts = Texts(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(std::string(t));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCopy)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
