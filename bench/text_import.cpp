// Importing a long text into a topic: the 5 MB text cut into object parts of
// at most 20,480 characters at line feeds, each written as a part file and
// registered in the template library, beside `split -C 20480` cutting the
// same file into pieces of at most 20,480 bytes at line ends. The peak
// resident size of the process is given as a counter.
//
//   ./build-rel/bench/text_import --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "bench/bench_scratch.h"
#include "services/toolbox/text_import.h"
#include "tests/services/toolbox/fake_toolbox_project.h"

namespace {

constexpr std::size_t kTextSize = 5u << 20;

// The text once per process, and its file for the peer.
const std::string& ImportText() {
  static const std::string text = TopicLikeText(kTextSize, 44);
  return text;
}

double PeakResidentMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ImportIntoObjectParts(benchmark::State& state) {
  const std::string root = BenchScratchFolder("varnel-bench-import");
  const std::string& text = ImportText();
  std::size_t parts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root + "projet");
    std::filesystem::remove_all(root + "travail");
    std::filesystem::create_directories(root + "projet");
    std::filesystem::create_directories(root + "travail");
    TFakeToolboxProject project(root + "projet/");
    project.workFolder = root + "travail/";
    state.ResumeTiming();
    const std::string references = WriteImportedTextParts(text, "manuel.txt");
    benchmark::DoNotOptimize(references.data());
    parts = static_cast<std::size_t>(std::count(references.begin(), references.end(), '\n'));
  }
  state.counters["parts"] = static_cast<double>(parts);
  state.counters["peak_MB"] = PeakResidentMegabytes();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ImportIntoObjectParts)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SplitPeer(benchmark::State& state) {
  const std::string root = BenchScratchFolder("varnel-bench-split");
  const std::string file = root + "manuel.txt";
  std::ofstream(file, std::ios::binary) << ImportText();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(root + "parts");
    std::filesystem::create_directories(root + "parts");
    state.ResumeTiming();
    const std::string command = "split -C 20480 '" + file + "' '" + root + "parts/p'";
    if (std::system(command.c_str()) != 0) state.SkipWithError("split failed");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ImportText().size()));
}
BENCHMARK(BM_SplitPeer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
