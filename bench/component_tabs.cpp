// The insert page's component catalogue: switching to a tab of 50, 100 and
// 200 components (each a script with a header and an icon beside it), from
// the click on the tab to the buttons made with their hints and icons.
// - "first": every script header is read (the scripts are given a new
//   modification time before each switch, as after an edit);
// - "again": the same tab again, files unchanged: no header is read
//   (counter "headers", expected 0).
// Each size runs 20 times; the p95 is reported beside the mean, and the time
// should grow linearly with the entries. No Debian program does this work:
// the figures are absolute.
//
//   ./build/bench/component_tabs --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "mainwindow/ribbon/insert_page.h"

namespace {

class TBenchInsertHost : public TInsertPageHost {
 public:
  std::string System;
  std::map<std::string, std::string> Scripts;
  void Run(const std::string&) override {}
  void ShowError(const std::string&) override {}
  bool SourceMode() override { return true; }
  void Execute21(const std::string&) override {}
  void SetComponentReference(const std::string&) override {}
  void InsertEditorObject(const std::string&, const std::string&) override {}
  void InsertMarkupInEditor(const std::string&) override {}
  std::string SelectedText() override { return {}; }
  void ReplaceSelection(const std::string&) override {}
  std::string ComponentLabel(const std::string& name) override { return name; }
  std::vector<std::string> SharedContents() override { return {}; }
  std::string SystemFolder() override { return System; }
  std::string ProjectFolder() override { return System + "../projet/"; }
  std::string ProjectName() override { return "PROJET"; }
  std::vector<std::string> KnownProjects() override { return {"PROJET"}; }
  std::string ModelHelpFolder() override { return {}; }
  std::string FindScript(const std::string& name) override {
    const auto found = Scripts.find(name);
    return found == Scripts.end() ? std::string() : found->second;
  }
  void OpenDocument(const std::string&) override {}
  void ShowHelpPage(const std::string&) override {}
  void ComponentsChanged() override {}
};

void Write(const std::string& path, const std::string& bytes) {
  QFile file(QString::fromStdString(path));
  if (file.open(QIODevice::WriteOnly)) file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// A catalogue with a small first tab and the measured tab of `count` scripts.
void MakeCatalogue(TBenchInsertHost& host, const std::string& folder, int count) {
  host.System = folder + "/SYSTEM.VRN/";
  std::filesystem::create_directories(host.System + "SCRIPT");
  std::string ini = "[scripts.tabs]\r\np0=Petit\r\np1=Grand\r\n[Petit]\r\nc0=s0.spr\r\n[Grand]\r\n";
  QImage icon(16, 16, QImage::Format_RGB32);
  icon.fill(Qt::darkBlue);
  for (int i = 0; i < count; ++i) {
    const std::string name = "s" + std::to_string(i) + ".spr";
    ini += "c" + std::to_string(i) + "=" + name + "\r\n";
    const std::string path = host.System + "SCRIPT/" + name;
    Write(path, "// @param=Texte:Bonjour=\r\n// @hint=Le composant " + std::to_string(i) +
                    " ecrit un texte\r\n// @hint=sur deux lignes\r\nbegin\r\n  Result := '" + std::to_string(i) +
                    "';\r\nend;\r\n");
    icon.save(QString::fromStdString(host.System + "SCRIPT/s" + std::to_string(i) + ".bmp"), "BMP");
    host.Scripts[name] = path;
  }
  Write(host.System + "composants.ini", ini);
}

double P95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
}

// One catalogue per size for the whole run: each repetition calls the
// benchmark again, and "again" must find the headers it read before.
TBenchInsertHost& Catalogue(int count) {
  static std::map<int, std::pair<QTemporaryDir, TBenchInsertHost>> made;
  auto found = made.find(count);
  if (found == made.end()) {
    found = made.try_emplace(count).first;
    MakeCatalogue(found->second.second, found->second.first.path().toStdString(), count);
  }
  return found->second.second;
}

void Switch(benchmark::State& state, bool touchFirst) {
  TBenchInsertHost& host = Catalogue(static_cast<int>(state.range(0)));
  TeInserer page(host);
  page.show();
  QCoreApplication::processEvents();
  // Once there and back, unmeasured: the hints of the tab are known.
  page.ComponentTabs()->setCurrentIndex(1);
  QCoreApplication::processEvents();
  int headers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    page.ComponentTabs()->setCurrentIndex(0);
    if (touchFirst) {
      // A new modification time, a second further each time (file dates are
      // compared to the second): every header counts as changed.
      static int step = 0;
      const auto later = std::filesystem::file_time_type::clock::now() + std::chrono::seconds(++step);
      for (const auto& [name, path] : host.Scripts) std::filesystem::last_write_time(path, later);
    }
    QCoreApplication::processEvents();
    const int before = TeInserer::HeaderReads();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    page.ComponentTabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    page.repaint();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    headers = TeInserer::HeaderReads() - before;
  }
  state.counters["entries"] = static_cast<double>(state.range(0));
  state.counters["headers"] = headers;
}

void BM_SwitchFirst(benchmark::State& state) { Switch(state, true); }
void BM_SwitchAgain(benchmark::State& state) { Switch(state, false); }

BENCHMARK(BM_SwitchFirst)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->Repetitions(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p95", P95);
BENCHMARK(BM_SwitchAgain)->Arg(50)->Arg(100)->Arg(200)->Iterations(1)->Repetitions(20)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->ComputeStatistics("p95", P95);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
