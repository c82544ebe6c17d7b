// The toolbox's class-name scan and the project history:
// - GetCssClassNames over 5 style sheets of 3,000 rules each, and of 6,000 and
//   12,000 (1x, 2x, 4x), beside Python's tinycss2 parsing the same 5 sheets
//   (/usr/bin/python3, Debian python3-tinycss2; best of 3 runs);
// - SaveTopicHistory called 1,000 times on a project whose data file (".dat")
//   already holds 10,000, 20,000 or 40,000 history entries. The data file is
//   written by its flush (timed apart with the archive's reading back,
//   "flush_ms"), not by each save.
//
//   ./build/bench/toolbox_bridge --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench_project.h"
#include "project/containers/kask_zip.h"
#include "project/object/editor_bridge.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/css_routines.h"

namespace fs = std::filesystem;

namespace {

std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-toolbox";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// ==================================================================== class names

const int kSheets = 5;
const int kRulesPerSheet = 3000;

// Sheet `s` at `scale` times 3,000 rules: class rules with pseudo-classes,
// element selectors, ids, comments and @media blocks, as authors write them.
std::string SheetPath(int s, int scale) {
  const std::string path = Folder() + "sheet" + std::to_string(scale) + "_" + std::to_string(s) + ".css";
  if (fs::exists(path)) return path;
  std::mt19937 rng(static_cast<unsigned>(s * 100 + scale));
  std::string t;
  for (int r = 0; r < kRulesPerSheet * scale; ++r) {
    if (r % 50 == 0) t += "/* section " + std::to_string(r) + " */\r\n";
    const bool media = r % 200 == 100;
    if (media) t += "@media print {\r\n";
    const int c = static_cast<int>(rng() % static_cast<unsigned>(2000 * scale));
    switch (r % 4) {
      case 0: t += ".c" + std::to_string(c) + " {color: #123456; margin: 0 4px}\r\n"; break;
      case 1: t += "p.c" + std::to_string(c) + ", div.box" + std::to_string(c % 50) + ":hover {padding: 2px}\r\n"; break;
      case 2: t += "#id" + std::to_string(c) + " .inner" + std::to_string(c % 300) + " {font-size: 10pt}\r\n"; break;
      default: t += "h" + std::to_string(1 + c % 6) + " {font-family: Verdana, sans-serif}\r\n"; break;
    }
    if (media) t += "}\r\n";
  }
  std::ofstream(path, std::ios::binary) << t;
  return path;
}

class TSheetLinks : public TCssToolboxLinks {
 public:
  explicit TSheetLinks(int scale) {
    for (int s = 0; s < kSheets; ++s) paths_.Add(SheetPath(s, scale));
  }
  void ProjectSheetPaths(TStringList& paths) override { paths.Assign(paths_); }

 private:
  TStringList paths_;
};

// tinycss2's best time over three runs for parsing the 5 sheets, in seconds.
double Tinycss2Seconds(int scale) {
  const std::string script = Folder() + "tinycss2_parse.py";
  std::ofstream(script, std::ios::trunc) << R"PY(
import sys, time, tinycss2
texts = [open(p, encoding='latin-1').read() for p in sys.argv[1:]]
best = None
for _ in range(3):
    t0 = time.perf_counter()
    for t in texts:
        tinycss2.parse_stylesheet(t, skip_whitespace=True, skip_comments=True)
    t = time.perf_counter() - t0
    best = t if best is None or t < best else best
print(best)
)PY";
  std::string cmd = "/usr/bin/python3 '" + script + "'";
  for (int s = 0; s < kSheets; ++s) cmd += " '" + SheetPath(s, scale) + "'";
  double seconds = 0;
  if (FILE* p = popen((cmd + " 2>/dev/null").c_str(), "r")) {
    if (std::fscanf(p, "%lf", &seconds) != 1) seconds = 0;
    pclose(p);
  }
  return seconds;
}

void BM_GetCssClassNames(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  TSheetLinks links(scale);
  SetCssToolboxLinks(&links);
  TStringList names;
  for (auto _ : state) {
    GetCssClassNames(&names);
    benchmark::DoNotOptimize(names.Count());
  }
  SetCssToolboxLinks(nullptr);
  const double rules = static_cast<double>(kSheets) * kRulesPerSheet * scale;
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(rules));
  state.counters["rules"] = rules;
  state.counters["classes"] = names.Count();
  state.counters["tinycss2_ms"] = Tinycss2Seconds(scale) * 1000;
}
BENCHMARK(BM_GetCssClassNames)->Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond);

// ==================================================================== history

const int kHistoryTopics = 20;
const int kSaves = 1000;

std::string Title(int i) { return "Rubrique " + std::to_string(i); }

// The project object on its own work folder, made once.
TkaskVrProject& Project() {
  static std::unique_ptr<TkaskVrProject> project = MakeBenchProjectObject(Folder() + "work/");
  return *project;
}

// A project of 20 topics whose data file holds `entries` history entries of
// about 600 bytes; the project file's path.
std::string HistoryProject(int entries) {
  const std::string name = "Hist" + std::to_string(entries);
  const std::string base = Folder() + name + "/" + name;
  ForceFolder(Folder() + name);
  if (!OpenTopicStore(base)) std::abort();
  for (int i = 0; i < kHistoryTopics; ++i) AddTopic(Title(i), 1, "t" + std::to_string(i), TNewTopic());
  CloseProjectStore();
  TkaskVrProject& project = Project();
  if (!project.OpenProject(base + ".TBX")) std::abort();
  std::mt19937 rng(3);
  for (int e = 0; e < entries; ++e) {
    std::string text;
    while (text.size() < 600) text += "mot" + std::to_string(rng() % 100000) + " ";
    TMemoryStream stream(text);
    project.DataArchive->AddStream("historique\\" + project.GetTopicId(Title(e % kHistoryTopics)) + "\\2020-01-01 " +
                                       std::to_string(e),
                                   &stream);
  }
  project.CloseProject();
  return base + ".TBX";
}

void BM_SaveTopicHistory(benchmark::State& state) {
  const int entries = static_cast<int>(state.range(0));
  const std::string file = HistoryProject(entries);
  TkaskVrProject& project = Project();
  if (!project.OpenProject(file)) state.SkipWithError("project did not open");
  long long stamp = 0;
  struct TCountingClock : THistoryClock {
    long long& stamp;
    explicit TCountingClock(long long& s) : stamp(s) {}
    std::string Stamp() override { return "2024-01-01 " + std::to_string(stamp++); }
  } clock{stamp};
  SetHistoryClock(&clock);
  double saveSeconds = 0, flushSeconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kSaves; ++k)
      project.SaveTopicHistory(Title(k % kHistoryTopics), "texte de la rubrique, version " + std::to_string(stamp));
    const auto t1 = std::chrono::steady_clock::now();
    state.PauseTiming();
    project.DataArchive->Save();
    // The flush leaves the archive to be read again on its next use: that
    // reading belongs to the flush, not to the next saves.
    benchmark::DoNotOptimize(project.DataArchive->Archive()->Count());
    const auto t2 = std::chrono::steady_clock::now();
    state.ResumeTiming();
    saveSeconds += std::chrono::duration<double>(t1 - t0).count();
    flushSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  SetHistoryClock(nullptr);
  project.CloseProject();
  state.SetItemsProcessed(state.iterations() * kSaves);
  state.counters["entries"] = entries;
  state.counters["us_per_save"] = saveSeconds * 1e6 / static_cast<double>(state.iterations() * kSaves);
  state.counters["flush_ms"] = flushSeconds * 1000.0 / static_cast<double>(state.iterations());
  state.counters["dat_MB"] = static_cast<double>(GetFileSizeOf(ChangeFileExt(file, ".dat"))) / 1e6;
}
BENCHMARK(BM_SaveTopicHistory)->Arg(10000)->Arg(20000)->Arg(40000)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
