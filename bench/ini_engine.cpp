// The INI engine against QSettings (IniFormat) on the same file of 200
// sections and 20,000 lines, and the replace routine over a large text.
//
// Both sides, in one timed iteration: open a fresh copy of the file, read the
// same 10,000 keys (the same random sections and names), release the object.
// QSettings also keeps the parsed file in a process-wide cache after its object
// goes; each iteration names a new file, so that cache never answers.
//
//   ./build/bench/ini_engine --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSettings>
#include <QString>
#include <filesystem>
#include <fstream>
#include <random>

#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/text/string_routines.h"

namespace {
const int kSections = 200;
const int kLinesPerSection = 99;  // + the header: 20,000 lines

std::string SectionName(int s) { return "Section" + std::to_string(s); }
std::string KeyName(int k) { return "Key" + std::to_string(k); }

const std::string& IniText() {
  static const std::string text = [] {
    std::string t;
    for (int s = 0; s < kSections; ++s) {
      t += "[" + SectionName(s) + "]\r\n";
      for (int k = 0; k < kLinesPerSection; ++k) t += KeyName(k) + "=value " + std::to_string(s * 1000 + k) + "\r\n";
    }
    return t;
  }();
  return text;
}

std::string Folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "varnel-bench-ini";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// A fresh copy of the file for every load, so no cache of either side helps.
std::string FreshCopy() {
  static int n = 0;
  if (n > 0) std::filesystem::remove(Folder() + "copy" + std::to_string(n - 1) + ".ini");
  std::string path = Folder() + "copy" + std::to_string(n++) + ".ini";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << IniText();
  return path;
}

std::vector<std::pair<int, int>> ReadPattern(int count) {
  std::mt19937 rng(42);
  std::vector<std::pair<int, int>> v;
  for (int i = 0; i < count; ++i) v.emplace_back(rng() % kSections, rng() % kLinesPerSection);
  return v;
}

// One row per side for what a user does: open the file, do the same 10,000
// reads, let the settings go. QSettings parses a section only when it is
// first read, so its load alone skips most of the parsing; the reads make both
// sides parse what they use. Each iteration opens a fresh copy (no cache of
// either side helps) and releases its table inside the timing, as the program
// does; only making the copy is outside.
void BM_Ini_LoadReadRelease(benchmark::State& state) {
  const auto pattern = ReadPattern(10000);
  std::vector<std::pair<std::string, std::string>> names;
  for (auto [s, k] : pattern) names.emplace_back(SectionName(s), KeyName(k));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshCopy();
    state.ResumeTiming();
    {
      TIniFile32 ini(path);
      for (auto& [s, k] : names) benchmark::DoNotOptimize(ini.ReadString(s, k, ""));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Ini_LoadReadRelease)->Unit(benchmark::kMillisecond);

void BM_QSettings_LoadReadRelease(benchmark::State& state) {
  const auto pattern = ReadPattern(10000);
  std::vector<QString> keys;
  for (auto [sec, k] : pattern) keys.push_back(QString::fromStdString(SectionName(sec) + "/" + KeyName(k)));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = FreshCopy();
    state.ResumeTiming();
    {
      QSettings s(QString::fromStdString(path), QSettings::IniFormat);
      for (auto& k : keys) benchmark::DoNotOptimize(s.value(k));
    }
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_QSettings_LoadReadRelease)->Unit(benchmark::kMillisecond);

// 1,000 writes with AutoSave off, then one save.
void BM_Ini_WritesThenSave(benchmark::State& state) {
  auto pattern = ReadPattern(1000);
  for (auto _ : state) {
    state.PauseTiming();
    TIniFile32 ini(FreshCopy());
    state.ResumeTiming();
    ini.AutoSave = false;
    for (auto [s, k] : pattern) ini.WriteString(SectionName(s), KeyName(k) + "w", "written");
    ini.UpdateFile();
  }
}
BENCHMARK(BM_Ini_WritesThenSave)->Unit(benchmark::kMillisecond);

// ReplaceAll over texts of growing size: time per byte stays flat.
void BM_ReplaceAll(benchmark::State& state) {
  std::string text;
  std::mt19937 rng(7);
  while (text.size() < static_cast<std::size_t>(state.range(0))) text += (rng() % 20 == 0) ? "<<B>>" : "word ";
  for (auto _ : state) benchmark::DoNotOptimize(ReplaceAll(text, "<<B>>", "<strong>"));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReplaceAll)->Arg(1 << 16)->Arg(1 << 20)->Arg(1 << 22)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Folder());
  return 0;
}
