// Output naming of the toolbox, over a project held in memory (the tests'
// fake project: an outline and a properties file in memory).
//
// - Context numbers: RenumberMapIds, then 1,000 topics lose their number (new
//   topics), then 1,000 GetTopicMapId give them one; beside it the same
//   allocation by reading every topic line per candidate (the reference the
//   index keeps to). 3,000, 6,000 and 12,000 topics.
// - FileCrc32 of a 200 MB file (random bytes, made once in the temporary
//   folder); the label is the CRC in hexadecimal, for comparing with
//   `rhash --crc32` (bench/output_naming_crc32.sh runs both).
// - 10,000 GetTopicHtmlFileNameByIndex on a 10,000-topic project with pages
//   named after titles: cold (caches emptied before each round) and warm.
//
//   ./build/bench/output_naming --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "services/toolbox/checksums.h"
#include "services/toolbox/context_numbers.h"
#include "services/toolbox/page_names.h"
#include "tests/services/toolbox/fake_toolbox_project.h"

namespace {

void FillProject(TFakeToolboxProject& project, int topics) {
  project.lines.reserve(static_cast<std::size_t>(topics) + 1);
  for (int i = 1; i <= topics; ++i) project.Add("Rubrique num\xE9ro " + std::to_string(i));
}

// The 1,000 topics that lose their number, spread over the outline.
std::vector<std::string> NewTopics(int topics) {
  std::vector<std::string> titles;
  for (int i = 0; i < 1000; ++i) titles.push_back("Rubrique num\xE9ro " + std::to_string(1 + i * topics / 1000));
  return titles;
}

void DropNumbers(TFakeToolboxProject& project, const std::vector<std::string>& titles) {
  project.properties.AutoSave = false;
  for (const std::string& title : titles) project.properties.DeleteKey("MAPID", title);
}

// The scenario both sides run: renumber, take the numbers of 1,000 topics
// away (untimed), then give each of them a number (timed).
template <typename Allocate>
void RunMapIds(benchmark::State& state, Allocate allocate) {
  const int topics = static_cast<int>(state.range(0));
  TFakeToolboxProject project;
  FillProject(project, topics);
  const std::vector<std::string> fresh = NewTopics(topics);
  for (auto _ : state) {
    state.PauseTiming();
    RenumberMapIds();
    DropNumbers(project, fresh);
    state.ResumeTiming();
    for (const std::string& title : fresh) benchmark::DoNotOptimize(allocate(project.properties, title));
  }
  state.counters["topics"] = topics;
}

void BM_MapIds_Index(benchmark::State& state) {
  RunMapIds(state, [](TIniFile32&, const std::string& title) { return GetTopicMapId(title); });
}
BENCHMARK(BM_MapIds_Index)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);

// The allocation as a scan of the outline per candidate number.
int ScanTopicMapId(TIniFile32& ini, const std::string& title) {
  const int stored = ini.ReadInteger("MAPID", title, -1);
  if (stored >= 1) return stored;
  int counter = MapIdCounter();
  do {
    ++counter;
  } while (!IsMapIdFreeByScan(title, counter));
  SetMapIdCounter(counter);
  ini.WriteInteger("MAPID", title, counter);
  return counter;
}

void BM_MapIds_Scan(benchmark::State& state) { RunMapIds(state, ScanTopicMapId); }
BENCHMARK(BM_MapIds_Scan)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);

std::string BigFile() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "varnel-bench-crc32.bin").string();
    const std::uintmax_t size = 200ull * 1024 * 1024;
    std::error_code ec;
    if (std::filesystem::file_size(p, ec) != size) {
      std::ofstream out(p, std::ios::binary);
      std::mt19937_64 random(2024);
      std::vector<std::uint64_t> block(1 << 17);
      for (std::uintmax_t written = 0; written < size; written += block.size() * 8) {
        for (auto& v : block) v = random();
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
      }
    }
    return p;
  }();
  return path;
}

void BM_FileCrc32_200MB(benchmark::State& state) {
  const std::string file = BigFile();
  std::uint32_t crc = 0;
  for (auto _ : state) benchmark::DoNotOptimize(crc = FileCrc32(file));
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08x", crc);
  state.SetLabel(hex);
  state.SetBytesProcessed(state.iterations() * 200ll * 1024 * 1024);
}
BENCHMARK(BM_FileCrc32_200MB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageNames(benchmark::State& state) {
  const bool warm = state.range(0) != 0;
  TFakeToolboxProject project;
  project.appIni.WriteBool("Guide", "htmlfilename", true);
  FillProject(project, 10000);
  for (int n = 1; n <= 10000; ++n) GetTopicHtmlFileNameByIndex(n);
  for (auto _ : state) {
    if (!warm) {
      state.PauseTiming();
      project.pathCache.Clear();
      ClearTopicPageNames();
      state.ResumeTiming();
    }
    for (int n = 1; n <= 10000; ++n) benchmark::DoNotOptimize(GetTopicHtmlFileNameByIndex(n));
  }
  state.SetLabel(warm ? "warm" : "cold");
}
BENCHMARK(BM_PageNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
