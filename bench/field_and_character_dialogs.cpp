// The field dialog and the character table. The field dialog is opened on a
// project of 1,000, 2,000 and 4,000 user strings (a third of them bound to
// topics), from the call that makes the form to the form drawn on screen; the
// growth from one size to the next should stay linear. The character table
// then steps its start 50 times through the ranges, each step measured from
// the change of the start to the table drawn again; the p95 is reported.
//
//   bash scripts/bench.sh field_and_character_dialogs --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSpinBox>
#include <QTableWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/vcl/classes.h"
#include "services/dialogs/character_table.h"
#include "services/dialogs/field_dialog.h"

namespace {

double P95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
}

TStringList UserStrings(int count) {
  TStringList values;
  for (int i = 0; i < count; ++i) {
    const std::string name = "CHAMP" + std::to_string(i);
    values.Add((i % 3 == 0 ? "rubrique" + std::to_string(i % 97) + "@" : std::string()) + name + "=valeur " +
               std::to_string(i));
  }
  return values;
}

void BM_FieldDialogToShown(benchmark::State& state) {
  TStringList values = UserStrings(static_cast<int>(state.range(0)));
  const std::vector<std::string> chain = {"rubrique3", "rubrique2", "rubrique1"};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    TDlgChamp dialog(nullptr, values, chain);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.repaint();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    dialog.close();
  }
}
BENCHMARK(BM_FieldDialogToShown)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Iterations(1)
    ->Repetitions(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("p95", P95);

void BM_CharacterTableRangeChange(benchmark::State& state) {
  TFEntityNumber form(nullptr, nullptr);
  form.show();
  QCoreApplication::processEvents();
  const int starts[] = {880, 1024, 1328, 1536, 8192, 8592, 9472, 9984, 0x1F600, 0x4E00};
  for (auto _ : state) {
    std::vector<double> steps;
    for (int step = 0; step < 50; ++step) {
      const auto begin = std::chrono::steady_clock::now();
      form.entity->setValue(starts[step % 10] + step);
      form.table->viewport()->repaint();
      const auto end = std::chrono::steady_clock::now();
      steps.push_back(std::chrono::duration<double, std::micro>(end - begin).count());
    }
    state.counters["p95_us"] = P95(steps);
    state.counters["max_us"] = *std::max_element(steps.begin(), steps.end());
  }
}
BENCHMARK(BM_CharacterTableRangeChange)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
