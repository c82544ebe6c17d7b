// The topic properties dialog on a large project: from the call that makes
// the form to the form drawn on screen, for a project of 10,000 topics, 11
// windows and 500 screens, with 250, 500 and 1,000 associated objects and
// see-also entries. Each size runs 20 times; the p95 is reported beside the
// mean, and the growth from one size to the next should stay linear.
//
//   ./build/bench/new_page_dialog --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "styles/templates/dialogs/new_page_form.h"

namespace {

TNewPageInput LargeProject(int entries) {
  TNewPageInput in;
  in.creation = false;
  in.title = "Rubrique 17";
  in.name = "Rubrique_17";
  for (int i = 0; i < 10000; ++i) in.topicTitles.push_back("Rubrique " + std::to_string(i));
  in.windows.push_back("main");
  for (int i = 1; i < 11; ++i) in.windows.push_back("fenetre" + std::to_string(i));
  for (int i = 0; i < 500; ++i) in.screens.push_back("Ecran " + std::to_string(i) + ",fond" + std::to_string(i) + ".jpg,1");
  for (int i = 0; i < entries; ++i) {
    in.objects.emplace_back("Objet" + std::to_string(i), "valeur " + std::to_string(i));
    in.objectNames.push_back("Objet" + std::to_string(i));
    in.seeAlso.push_back("Rubrique " + std::to_string(i * 7 % 10000));
  }
  in.version = "1.2.3";
  in.topicCss = {{"screen", "body { color: navy; }"}, {"print", "@topic:Rubrique 2"}};
  return in;
}

void BM_OpenToShown(benchmark::State& state) {
  const TNewPageInput in = LargeProject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TDlgNewPage dialog(nullptr, in);
    dialog.FormCreate();
    dialog.Fill();
    dialog.show();
    QCoreApplication::processEvents();
    dialog.repaint();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    dialog.close();
  }
}
BENCHMARK(BM_OpenToShown)
    ->Arg(250)
    ->Arg(500)
    ->Arg(1000)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p95", [](const std::vector<double>& v) {
      std::vector<double> s = v;
      std::sort(s.begin(), s.end());
      return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
    });

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
