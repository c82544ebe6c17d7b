// The publish driver's topic loop over a project of small topics, web output,
// with the writer that writes each topic's title (the page writers are not in
// this build yet): folders, cleaning, one page per topic through the atomic
// writer, one event-loop turn per topic, the changed-pages list at the end.
// 1,000, 5,000 and 20,000 topics; the output folder is emptied before each
// round, so every round writes every page.
//
//   ./build/bench/publish_web --benchmark_counters_tabular=true
//   taskset -c 0 ./build/bench/publish_web   (one core, for the side-by-side)
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>

#include "bench_publish_project.h"
#include "publish/engine/publish_driver.h"

namespace {

void BM_PublishWeb(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const auto folder = std::filesystem::temp_directory_path() / ("varnel-bench-publish-" + std::to_string(topics));
  TBenchPublishProject project(folder.string() + "/", topics);
  TTitleTopicWriter writer;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    state.ResumeTiming();
    TPublishRun run(project);
    run.State.OutputHtml = true;
    run.State.PagesByName = true;
    run.State.NoContentsPage = true;
    CompileProject(run, writer, "", 0);
    if (run.RunCompleted != 1) state.SkipWithError("run not completed");
  }
  std::filesystem::remove_all(folder);
  state.counters["topics/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PublishWeb)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
