// Colouring a C++ source of 20,000 lines (about 1 MB) and 2x and 4x that, to
// show the time grows linearly; beside it, the same file through Pygments
// ("pygmentize -f html", Debian python3-pygments) when it is installed, timed
// as a whole process run (interpreter start included).
//
//   ./build/bench/source_colouring --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "publish/engine/source_colouring.h"

namespace {

constexpr int kLinesAt1x = 20000;

// A mix of what real sources hold: comments, strings with escapes, numbers,
// keywords, identifiers and operators.
const std::string& Source(int scale) {
  static std::map<int, std::string> sources;
  std::string& text = sources[scale];
  if (text.empty()) {
    const char* const lines[] = {
        "// Computes the next value of the table.\n",
        "static int next_value(const char* name, int count) {\n",
        "  /* the count is never negative */\n",
        "  if (count > 0x10 && name != nullptr) return count * 2 + 1.5e3;\n",
        "  printf(\"%s: \\\"%d\\\"\\n\", name, count);\n",
        "  for (unsigned i = 0; i < 42; ++i) total += values[i] << 2;\n",
        "  return std::max(count, static_cast<int>(sizeof(long)));\n",
        "}\n",
    };
    for (int i = 0; i < kLinesAt1x * scale; ++i) text += lines[i % 8];
  }
  return text;
}

void Engine_ColourCpp(benchmark::State& state) {
  const std::string& source = Source(static_cast<int>(state.range(0)));
  TCppParser parser;
  for (auto _ : state) {
    std::string marked = BreakCodeDelimiters(ColourSourceText(parser, source));
    benchmark::DoNotOptimize(marked);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["lines"] = kLinesAt1x * static_cast<double>(state.range(0));
}

void Pygments_ColourCpp(benchmark::State& state) {
  if (std::system("command -v pygmentize >/dev/null 2>&1") != 0) {
    state.SkipWithError("pygmentize absent (python3-pygments)");
    return;
  }
  const std::string& source = Source(static_cast<int>(state.range(0)));
  const auto file = std::filesystem::temp_directory_path() /
                    ("varnel-bench-colour-" + std::to_string(state.range(0)) + ".cpp");
  std::ofstream(file, std::ios::binary) << source;
  const std::string command = "pygmentize -l cpp -f html -o /dev/null '" + file.string() + "'";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  std::filesystem::remove(file);
}

}  // namespace

BENCHMARK(Engine_ColourCpp)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(Pygments_ColourCpp)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
