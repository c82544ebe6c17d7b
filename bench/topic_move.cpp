// Moving a topic in the tree as the author does with restore points on: a
// restore point of the project, the move in both outlines, the project saved.
// Projects of 2,500, 5,000 and 10,000 topics (200 characters each); each
// iteration moves a random topic after another random one. The p95 of one
// move is given as a counter beside the mean, to show that the work grows
// with the project no faster than linearly.
//
//   ./build-rel/bench/topic_move --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "app/composition_root.h"
#include "bench/bench_project.h"
#include "bench/bench_scratch.h"
#include "project/store/outline.h"
#include "project/store/store_host.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_rules.h"
#include "project/store/topic_store.h"

namespace {

void BM_MoveTopic(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const std::string root = BenchScratchFolder("varnel-bench-move-" + std::to_string(topics));
  std::unique_ptr<TkaskVrProject> project = MakeBenchProjectObject(root + "work/");
  ForceFolder(root + "Arbre");
  const std::string base = root + "Arbre/Arbre";
  if (!OpenTopicStore(base)) std::abort();
  TStringList lines;
  for (int i = 0; i < topics; ++i) {
    lines.SetText(TopicLikeText(200, static_cast<unsigned>(i)));
    TNewTopic t;
    t.Lines = &lines;
    // Ten chapters, the topics spread under them.
    const int parent = i < 10 ? 1 : 2 + (i % 10);
    AddTopic("Rubrique " + std::to_string(i), parent, "t" + std::to_string(i), t);
  }
  CloseProjectStore();
  if (!project->OpenProject(base + ".TBX")) std::abort();

  TOutline& outline = TopicStore().IndexRubrique;
  std::mt19937 rng(7);
  std::vector<double> ms;
  for (auto _ : state) {
    const int count = outline.ItemCount();
    const int source = 12 + static_cast<int>(rng() % static_cast<unsigned>(count - 11));
    const int target = 12 + static_cast<int>(rng() % static_cast<unsigned>(count - 11));
    const auto start = std::chrono::steady_clock::now();
    TopicStoreHost().MakeRestorePoint("D\xE9placement rubrique \"" + outline.Items(source)->Text() + "\"");
    SaveCurrentTopic();
    benchmark::DoNotOptimize(
        MoveTopicInOutlines(outline, TopicStore().tslindex, source, target, TOutline::TMovePlace::LastSibling));
    SaveProject();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  if (!ms.empty()) state.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
  state.counters["topics"] = topics;
  project->CloseProject();
  project.reset();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_MoveTopic)->Arg(2500)->Arg(5000)->Arg(10000)->Iterations(20)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  WireEngine();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
