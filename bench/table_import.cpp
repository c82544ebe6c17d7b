// The table form's grid: a delimited file imported and the table markup
// written, and that markup read back.
//
// BM_ImportAndWrite/rows: lines of 101 fields ("r<row>c<col>" separated by
// ";") imported into the grid, then the whole markup written. Expected
// linear in the rows. Counter: the markup's bytes; peak resident memory of
// the process (ru_maxrss) after the runs, in KiB.
// BM_ReadBack/999: the markup of 101 x 999 cells read back into the grid
// through a scratch topic, beside BM_ImportAndWrite/999.
//
//   ./build-rel/bench/table_import --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <string>
#include <vector>

#include "objects/codes/table_markup.h"

namespace {

std::vector<std::string> Lines(int rows) {
  std::vector<std::string> lines;
  for (int r = 0; r < rows; ++r) {
    std::string line;
    for (int c = 0; c < TTableGrid::MaxColumns; ++c) {
      if (c > 0) line += ';';
      line += "r" + std::to_string(r) + "c" + std::to_string(c);
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

double PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

void BM_ImportAndWrite(benchmark::State& state) {
  const std::vector<std::string> lines = Lines(static_cast<int>(state.range(0)));
  std::size_t bytes = 0;
  for (auto _ : state) {
    TTableGrid grid;
    grid.ImportDelimited(lines, ';');
    std::string markup;
    BuildTableMarkup(grid, markup);
    bytes = markup.size();
    benchmark::DoNotOptimize(markup.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.counters["peak_KiB"] = PeakKiB();
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ImportAndWrite)->Arg(250)->Arg(500)->Arg(999)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_ReadBack(benchmark::State& state) {
  TTableGrid grid;
  grid.ImportDelimited(Lines(static_cast<int>(state.range(0))), ';');
  std::string markup;
  BuildTableMarkup(grid, markup);
  for (auto _ : state) {
    TTableGrid back;
    ReadTableMarkup(markup, back);
    benchmark::DoNotOptimize(back.Cells.data());
  }
  state.counters["peak_KiB"] = PeakKiB();
}
BENCHMARK(BM_ReadBack)->Arg(999)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);  // the scratch topic measures text with fonts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
