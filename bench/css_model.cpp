// The style-sheet model over a generated 1 MB sheet (10,000 rules, comments,
// @media blocks, 300 variables): parse, merge, write, write with a theme, and
// cached property look-ups; beside it Python's tinycss2 parsing and
// serialising the same file (/usr/bin/python3, Debian python3-tinycss2).
//
//   ./build/bench/css_model --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "styles/model/css_variables.h"
#include "styles/model/html_css.h"

namespace {
// The generator writes kRules rules and refers to variables @v0@ to @v299@, each defined by
// VariablesText, so every reference in the sheet has a definition.
const int kRules = 10000;
const int kVariables = 300;

// Built once; the trailing slash lets callers append a file name directly.
std::string Folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "varnel-bench-css";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Cycles through five kinds of definition by i % 5, each line ending in CRLF. References always
// point backwards: case 2 uses i - 1 and case 3 uses i - 3, which is never negative because i % 5
// == 3 means i >= 3. For example, i = 7 gives "v7=:v6*1.5" and i = 3 gives "v3=:v0>2,3".
const std::string& VariablesText() {
  static const std::string text = [] {
    std::string t;
    for (int i = 0; i < kVariables; ++i) {
      std::string n = "v" + std::to_string(i);
      switch (i % 5) {
        // Odd i gets the six-digit colour and even i the three-digit one: v0 gets "#abc" and v5
        // gets "#1a2b3c".
        case 0: t += n + "=#" + std::string(i % 2 ? "1a2b3c" : "abc") + "\r\n"; break;
        case 1: t += n + "=" + std::to_string(8 + i % 20) + "px\r\n"; break;
        case 2: t += n + "=:v" + std::to_string(i - 1) + "*1.5\r\n"; break;
        case 3: t += n + "=:v" + std::to_string(i - 3) + ">2," + std::to_string(i % 64) + "\r\n"; break;
        default: t += n + "=Verdana, Arial, sans-serif\r\n"; break;
      }
    }
    return t;
  }();
  return text;
}

// The fixed seed 7 makes every run generate the same sheet. A comment is added when r is a
// multiple of 20 at the top of the outer loop. When r % 100 == 50, five rules go into one @media
// block, so r jumps from 50 to 55.
const std::string& SheetText() {
  static const std::string text = [] {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const props[] = {"color", "background-color", "margin", "padding", "font-family", "font-size",
                                 "border", "width", "text-decoration", "line-height"};
    std::string t;
    t.reserve(1 << 20);
    for (int r = 0; r < kRules;) {
      if (r % 20 == 0) t += "/* section " + std::to_string(r) + "\r\n   of the generated sheet */\r\n";
      bool media = r % 100 == 50;
      if (media) t += "@media print {\r\n";
      for (int k = 0; k < (media ? 5 : 1) && r < kRules; ++k, ++r) {
        // r % 4000 makes class names repeat, so r = 4000 writes .c0 again. About one rule in four
        // also gets an hN selector.
        t += ".c" + std::to_string(r % 4000) + (pick(4) == 0 ? ", h" + std::to_string(1 + pick(6)) : "") + " {";
        int n = 3 + pick(3);
        for (int d = 0; d < n; ++d) {
          // Within one rule, d = 0..4 gives offsets 0, 3, 6, 9, 2, so no property repeats. For r =
          // 0 the declarations are color, padding and border.
          int p = (d * 3 + r) % 10;
          t += std::string(d ? "; " : "") + props[p] + ": ";
          // One value in three is a variable reference. The others are a quoted font list for
          // font-family, or a size, "solid" and a number from 100 to 998.
          if (pick(3) == 0) t += "@v" + std::to_string(pick(kVariables)) + "@";
          else t += p == 4 ? "\"Trebuchet MS\", serif" : std::to_string(pick(40)) + "px solid #" + std::to_string(100 + pick(899));
        }
        t += "}\r\n";
      }
      if (media) t += "}\r\n";
    }
    return t;
  }();
  return text;
}

const std::string& SheetFile() {
  static const std::string path = [] {
    std::string p = Folder() + "sheet.css";
    // Binary mode keeps the CRLF line ends exactly as generated.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << SheetText();
    return p;
  }();
  return path;
}

// tinycss2's best time (over five runs) for parsing and serialising the file, in seconds.
double Tinycss2Seconds() {
  // The script reads the sheet as latin-1 and prints its best time. stderr is discarded, so if
  // python3 or tinycss2 cannot run, nothing parses and s stays 0, which ReportAgainstTinycss2
  // takes as no peer result.
  static const double seconds = [] {
    std::string script = Folder() + "tinycss2_time.py";
    std::ofstream(script, std::ios::trunc) << R"PY(
import sys, time, tinycss2
text = open(sys.argv[1], encoding='latin-1').read()
best = None
for _ in range(5):
    t0 = time.perf_counter()
    rules = tinycss2.parse_stylesheet(text)
    out = tinycss2.serialize(rules)
    t = time.perf_counter() - t0
    best = t if best is None or t < best else best
print(best)
)PY";
    std::string cmd = "/usr/bin/python3 '" + script + "' '" + SheetFile() + "' 2>/dev/null";
    double s = 0;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      if (std::fscanf(p, "%lf", &s) != 1) s = 0;
      pclose(p);
    }
    return s;
  }();
  return seconds;
}

// A project whose theme "sombre" is active and overrides three variables.
class TThemedProject : public TCssProjectLink {
 public:
  std::string GetActiveTheme() override { return "sombre"; }
  std::string GetProjectVariable(const std::string& name) override {
    return name == "THEME_sombre" ? "v0=#00ff00\r\nv1=14px\r\nv4=Georgia, serif" : std::string();
  }
};

void Theme() {
  // Static, so the link stays valid after Theme returns.
  static TThemedProject project;
  SetCssProjectLink(&project);
}

// The MB/s counter divides the bytes per iteration by the time per iteration. x_faster is peer
// time over our time: 0.5 s against 0.05 s gives 10.
void ReportAgainstTinycss2(benchmark::State& state, double secondsPerIteration) {
  double peer = Tinycss2Seconds();
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(SheetText().size()) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
  if (peer > 0) {
    state.counters["tinycss2_ms"] = peer * 1000;
    state.counters["x_faster"] = peer / secondsPerIteration;
  }
}

void BM_Parse(benchmark::State& state) {
  for (auto _ : state) {
    // A new model each round, so each parse starts from empty.
    THtmlCss css;
    css.AddText(SheetText());
    benchmark::DoNotOptimize(css.GetCount());
  }
  state.counters["MB/s"] = benchmark::Counter(static_cast<double>(SheetText().size()) / 1e6,
                                              benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

void BM_Merge(benchmark::State& state) {
  for (auto _ : state) {
    THtmlCss css;
    // The same sheet through MergeText; its repeated .cN selectors give this path rules that
    // already exist.
    css.MergeText(SheetText());
    benchmark::DoNotOptimize(css.GetCount());
  }
}
BENCHMARK(BM_Merge)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
  // The model is built outside the loop, so only GetText is timed.
  THtmlCss css;
  css.AddText(SheetText());
  for (auto _ : state) benchmark::DoNotOptimize(css.GetText());
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

void BM_SaveThemed(benchmark::State& state) {
  // The theme link is installed before saving, so GetActiveTheme and the THEME_sombre variable are
  // answered by TThemedProject.
  Theme();
  THtmlCss css;
  css.SetVariablesText(VariablesText());
  css.AddText(SheetText());
  for (auto _ : state) css.SaveToFileThemed(Folder() + "themed.css");
}
BENCHMARK(BM_SaveThemed)->Unit(benchmark::kMillisecond);

void BM_SubstituteVariables(benchmark::State& state) {
  Theme();
  THtmlCss css;
  css.AddText(SheetText());
  std::string text = css.GetText();
  for (auto _ : state) benchmark::DoNotOptimize(SubstituteCssVariables(text, VariablesText()));
}
BENCHMARK(BM_SubstituteVariables)->Unit(benchmark::kMillisecond);

// Side by side with tinycss2: read the file's text, build the model, write it back.
void BM_ParseAndWriteVsTinycss2(benchmark::State& state) {
  // Sums wall time around parse and write alone and passes the mean per iteration, in seconds, to
  // match tinycss2's seconds.
  double total = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    THtmlCss css;
    css.AddText(SheetText());
    std::string out = css.GetText();
    benchmark::DoNotOptimize(out);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  ReportAgainstTinycss2(state, total / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ParseAndWriteVsTinycss2)->Unit(benchmark::kMillisecond);

// A million answers from the value cache: rules asked for properties they
// hold, with (range 1) or without (range 0) variables in the values.
void BM_CachedPropertyValue(benchmark::State& state) {
  // The two small rules come first and the sheet is merged after them. Range 0 asks .plain, range
  // 1 asks .named, whose values hold @v0@ to @v2@; i & 1 alternates color and margin.
  Theme();
  THtmlCss css;
  css.SetVariablesText(VariablesText());
  css.AddText(".plain {color: red; margin: 0 auto; font-size: 12px}\r\n.named {color: @v0@; margin: @v1@ @v2@}");
  css.MergeText(SheetText());
  const char* selector = state.range(0) ? "named" : "plain";
  const char* const props[2] = {"color", "margin"};
  const int kCalls = 1000000;
  for (auto _ : state) {
    for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(css.GetPropertyValue(selector, props[i & 1]));
  }
  // An invariant rate of kCalls * 1e-9, inverted, gives nanoseconds per call: 20 ms for 1e6 calls
  // gives 20.
  state.counters["ns/call"] = benchmark::Counter(
      static_cast<double>(kCalls) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CachedPropertyValue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
