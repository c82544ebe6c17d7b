// Opening the outline chooser of link targets as the link commands do: the
// outline dumps (".RUB", ".RIX") written when they changed, then the dialog
// made on the dump with its tree expanded and the first topic's bookmarks.
// Projects of 2,500, 5,000 and 10,000 topics.
// - "changed": the outline changed before each open (a title is renamed and
//   back), so the dumps are written each time (counter "writes" = 2);
// - "unchanged": the outline as last dumped: nothing is written ("writes" 0).
// The time should grow linearly with the topics.
//
// The search for questionnaires (".qcm") under a remembered script folder of
// 10,000 files is measured beside `find -iname '*.qcm'` on the same tree
// (counter "find_ms").
//
//   bash scripts/bench.sh topic_target_chooser --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/composition_root.h"
#include "bench/bench_project.h"
#include "bench/bench_scratch.h"
#include "editor/dialogs/topic_target_dialog.h"
#include "editor/lookups/link_topics.h"

namespace {

std::uintmax_t DumpWrites(const std::string& file) {
  // A write replaces the file (a new inode through the atomic writer).
  std::uintmax_t id = 0;
  for (const char* ext : {".RUB", ".RIX"}) {
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(FsPath(ChangeFileExt(file, ext)), ec);
    id += static_cast<std::uintmax_t>(stamp.time_since_epoch().count());
  }
  return id;
}

void BM_OpenChooser(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const bool changed = state.range(1) != 0;
  const std::string root = BenchScratchFolder("varnel-bench-chooser-" + std::to_string(topics));
  std::unique_ptr<TkaskVrProject> project = MakeBenchProjectObject(root + "work/");
  const std::string file = MakeBenchTopicProject(root + "Arbre/Arbre", topics, 200);
  if (!project->OpenProject(file)) std::abort();
  WriteOutlineDumps(file);
  TOutline& outline = BenchOutline();
  int writes = 0;
  int lines = 0;
  for (auto _ : state) {
    if (changed) {
      state.PauseTiming();
      TOutlineNode* node = outline.Items(outline.ItemCount());
      const std::string title = node->Text();
      node->SetText(title.back() == 'x' ? title.substr(0, title.size() - 1) : title + "x");
      state.ResumeTiming();
    }
    const std::uintmax_t before = DumpWrites(file);
    WriteOutlineDumps(file);
    TDlgRub dialog(nullptr);
    lines = dialog.Outline->topLevelItemCount() > 0 ? topics : 0;
    benchmark::DoNotOptimize(dialog.SelectedTitle());
    if (DumpWrites(file) != before) writes += 2;
  }
  state.counters["writes"] = benchmark::Counter(writes, benchmark::Counter::kAvgIterations);
  state.counters["topics"] = lines;
  project->CloseProject();
  project.reset();
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_OpenChooser)
    ->ArgsProduct({{2500, 5000, 10000}, {1, 0}})
    ->ArgNames({"topics", "changed"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FindQuestionnaires(benchmark::State& state) {
  const std::string root = BenchScratchFolder("varnel-bench-qcm");
  const int files = static_cast<int>(state.range(0));
  for (int i = 0; i < files; ++i) {
    const std::string folder = root + "d" + std::to_string(i % 100) + "/s" + std::to_string(i % 7) + "/";
    std::filesystem::create_directories(folder);
    const char* ext = i % 10 == 0 ? ".qcm" : i % 10 == 1 ? ".QCM" : ".txt";
    std::ofstream(folder + "f" + std::to_string(i) + ext) << "x";
  }
  std::size_t found = 0;
  for (auto _ : state) found = FindQuestionnaireFiles({root}).size();
  // The peer on the same tree, once per run of the benchmark, timed alike.
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    const std::string command = "find '" + root + "' -iname '*.qcm' > /dev/null";
    if (std::system(command.c_str()) != 0) std::abort();
  }
  state.counters["find_ms"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 5;
  state.counters["found"] = static_cast<double>(found);
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_FindQuestionnaires)->Arg(10000)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  WireLayers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
