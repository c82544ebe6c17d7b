// The alias manager on lists of 250, 500 and 1,000 aliases: from the call
// that makes the form to the form drawn on screen, and a switch from one
// alias to another (the shown alias stored, the next one shown and its
// object drawn into the preview). Each is measured 20 times and reports its
// p95; both should grow at most in proportion to the list.
//
//   bash scripts/bench.sh alias_manager --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/composition_root.h"
#include "objects/dialogs/alias_dialog.h"

namespace {

double AliasP95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
}

// Aliases of the kinds a project holds, each with a code that draws.
TStringList MakeAliases(int count) {
  static const char* const kCodes[] = {"<<FIG(1,255,0,0,1,1034,10)>>", "<<WDG(24,G,5,255,255,255,74)>>",
                                       "<<INP(nom,100)>>", "<<FNT(Arial,12,-,G:Texte)>>"};
  TStringList list;
  for (int i = 0; i < count; ++i) list.Add("Alias" + std::to_string(i + 1) + "|" + kCodes[i % 4]);
  return list;
}

void BM_OpenToShown(benchmark::State& state) {
  TStringList list = MakeAliases(static_cast<int>(state.range(0)));
  const std::string inUse = "Alias" + std::to_string(state.range(0) / 2);
  const auto since = [](auto start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    {
      Tfalias form(nullptr, list, inUse);
      state.counters["made_ms"] = since(start) * 1000;
      form.show();
      state.counters["shown_ms"] = since(start) * 1000;
      QCoreApplication::processEvents();
      form.repaint();
    }
    state.SetIterationTime(since(start));
  }
}

void BM_SwitchAlias(benchmark::State& state) {
  TStringList list = MakeAliases(static_cast<int>(state.range(0)));
  Tfalias form(nullptr, list, "");
  form.show();
  QCoreApplication::processEvents();
  int next = 0;
  for (auto _ : state) {
    next = (next + 7) % list.Count();
    const auto start = std::chrono::steady_clock::now();
    form.Onglets->setCurrentIndex(next);
    form.repaint();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
}

void Register() {
  for (auto* bench : {benchmark::RegisterBenchmark("BM_OpenToShown", BM_OpenToShown),
                      benchmark::RegisterBenchmark("BM_SwitchAlias", BM_SwitchAlias)})
    bench->Arg(250)
        ->Arg(500)
        ->Arg(1000)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", AliasP95);
}

}  // namespace

int main(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty() && qgetenv("DISPLAY").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  WireLayers();
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
