// The keyword index of a run: 5,000, 10,000 and 20,000 keywords spread over
// 2,000 topics, grouped by letter, sorted and written as the web index page's
// entries and as the HTML Help ".hhk" entries. The time should grow linearly
// with the number of keywords (keywords/s flat).
//
//   ./build/bench/index_pages --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include "bench_publish_project.h"
#include "publish/engine/index_pages.h"

namespace {

void FillKeywords(TPublishRun& run, int count) {
  static const char* const starts[] = {"pomme", "\xC9t\xE9", "abricot", "Zinc", "2e partie", "kiwi,vert,jaune"};
  for (int i = 0; i < count; ++i)
    run.Keywords.insert(std::string(starts[i % 6]) + " " + std::to_string(i) + (i % 7 == 0 ? ">signet" : "") + ":" +
                        "Rubrique num\xE9ro " + std::to_string(2 + i % 2000));
}

void IndexEntriesBench(benchmark::State& state, bool help) {
  TBenchPublishProject project("/tmp/varnel-bench-index/", 2000);
  TPublishRun run(project);
  run.State.OutputHtml = true;
  run.State.OutputHtmlHelp = help;
  run.State.PagesByName = true;
  FillKeywords(run, static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string out;
    WriteIndexEntries(run, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.counters["keywords/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_WebIndexEntries(benchmark::State& state) { IndexEntriesBench(state, false); }
void BM_HelpIndexEntries(benchmark::State& state) { IndexEntriesBench(state, true); }

BENCHMARK(BM_WebIndexEntries)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HelpIndexEntries)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
