// The HTML Help compile and the console window that shows it.
//
// BM_PublishHtmlHelp/N: the publication of N topics as HTML Help sources (the
// driver's topic loop with the writer that writes each topic's title, the
// project and its header), the time beside which the compile is read.
// BM_Chmcmd/N: chmcmd on those sources, run as the output build step runs it
// (headless console run, the success rule, the ".chm" named in the
// project); counters: the ".chm" size and the pages per second.
// BM_ConsoleWindow/N: the console window fed N lines by a program (`seq`):
// every line converted, searched for the error mark once and appended to the
// window's text. The counter max_gap_ms is the longest time the event loop
// went without turning (a 5 ms timer) while the lines came: the window's
// responsiveness. Linear appending shows as the same time per line at 1x, 2x
// and 4x.
//
//   ./build/bench/help_compilers --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <filesystem>

#include "bench_publish_project.h"
#include "publish/dialogs/command_line_form.h"
#include "publish/engine/publish_driver.h"
#include "publish/help/help_compilers.h"
#include "services/files/paths.h"

namespace {

std::string Folder(int topics) {
  return (std::filesystem::temp_directory_path() / ("varnel-bench-chm-" + std::to_string(topics))).string() + "/";
}

bool Publish(int topics) {
  const std::string folder = Folder(topics);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TBenchPublishProject project(folder, topics);
  TTitleTopicWriter writer;
  TPublishRun run(project);
  run.State.OutputHtml = run.State.OutputHtmlHelp = run.State.PagesByName = run.State.NoContentsPage = true;
  CompileProject(run, writer, "", 0);
  return run.RunCompleted == 1;
}

void BM_PublishHtmlHelp(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  for (auto _ : state)
    if (!Publish(topics)) state.SkipWithError("run not completed");
  state.counters["pages/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_PublishHtmlHelp)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Chmcmd(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const std::string compiler = ChmCompilerProgram("");
  if (compiler.empty()) {
    state.SkipWithError("chmcmd missing (Debian fp-utils)");
    return;
  }
  if (!Publish(topics)) {
    state.SkipWithError("publication failed");
    return;
  }
  const std::string folder = Folder(topics) + "HTMLHELP/";
  NameCompiledFile(folder + "bench.hhp", "bench.chm");
  std::int64_t size = 0;
  for (auto _ : state) {
    TConsoleOutcome outcome;
    const std::string chm = folder + "bench.chm";
    const bool ok = RunConsoleProgram(ChmCompilerCall(compiler, folder + "bench.hhp"), outcome, kConsoleTimeLimitMs,
                                      [&chm](TConsoleOutcome& o) { return ChmCompileSucceeded(o, chm); });
    if (!ok) state.SkipWithError(outcome.Failure.c_str());
    size = FileSizeOf(chm);
  }
  std::filesystem::remove_all(Folder(topics));
  state.counters["chm_bytes"] = static_cast<double>(size);
  state.counters["pages/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Chmcmd)->Arg(1250)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_ConsoleWindow(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  double maxGap = 0;
  for (auto _ : state) {
    TFCommandLine window;
    window.SetCommand({"seq", {"-f", "html/page%g.htm : compil\xE9" "e sans erreur", std::to_string(lines)}, {}});
    QElapsedTimer clock;
    qint64 last = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
      const qint64 now = clock.elapsed();
      maxGap = std::max(maxGap, static_cast<double>(now - last));
      last = now;
    });
    clock.start();
    tick.start(5);
    if (window.Execute() != mrOk || static_cast<int>(window.Outcome().Lines.size()) != lines)
      state.SkipWithError("the window did not get every line");
  }
  state.counters["max_gap_ms"] = maxGap;
  state.counters["lines/s"] = benchmark::Counter(lines, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ConsoleWindow)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
