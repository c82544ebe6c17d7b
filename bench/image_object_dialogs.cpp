// The image button, animation, division and banner forms: each opened to
// shown (p95 of 20 openings after a first one), and the processor time that
// ten seconds of the animation preview (a strip of 64 frames of 64 x 64) and
// of the banner preview cost, their timers running as the author sees them.
//
//   bash scripts/bench.sh image_object_dialogs --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QTabWidget>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "objects/dialogs/animation_dialog.h"
#include "objects/dialogs/banner_dialog.h"
#include "objects/dialogs/division_dialog.h"
#include "objects/dialogs/image_button_dialog.h"

namespace {

double P95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
}

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Drawn(QWidget& form) {
  form.show();
  QCoreApplication::processEvents();
  form.repaint();
}

std::string Strip() {
  static const std::string path = [] {
    const std::string p = QDir::tempPath().toStdString() + "/varnel_bench_strip.bmp";
    QImage strip(4096, 64, QImage::Format_RGB32);
    for (int x = 0; x < strip.width(); ++x)
      for (int y = 0; y < strip.height(); ++y) strip.setPixel(x, y, qRgb(x / 16, y * 4, (x / 64) * 4));
    strip.save(QString::fromStdString(p), "BMP");
    return p;
  }();
  return path;
}

double OpenOnce(const std::string& name) {
  const auto start = std::chrono::steady_clock::now();
  if (name == "image_button") {
    TDlgDBT form(nullptr);
    const std::string params = "LOGO.BMP^Accueil,M1|102,1,2";
    form.Load(ImageButtonValuesFromParams(&params));
    Drawn(form);
  } else if (name == "animation") {
    TDlgAnimation form(nullptr);
    const std::string params = Strip() + ",64,50,0,@0";
    form.Load(AnimationValuesFromParams(&params));
    Drawn(form);
  } else if (name == "division") {
    TDlgBKG form(nullptr);
    TDivValues values;
    DivValuesFromParams("Titre,h,1;c|400,100,255,,0,0,102", values);
    form.Load(values);
    Drawn(form);
  } else if (name == "banner") {
    TMainBanniere form(nullptr);
    Drawn(form);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void BM_Opening(benchmark::State& state, const char* name) {
  OpenOnce(name);  // the first opening of this run, not counted
  for (auto _ : state) state.SetIterationTime(OpenOnce(name) / 1000.0);
}

// Ten seconds of a preview with its timer running; the counter is the
// processor time they took.
void RunFor10s() {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

void BM_AnimationPreview(benchmark::State& state) {
  for (auto _ : state) {
    TDlgAnimation form(nullptr);
    const std::string params = Strip() + ",64," + std::to_string(state.range(0)) + ",0,@0";
    form.Load(AnimationValuesFromParams(&params));
    Drawn(form);
    const double before = CpuSeconds();
    RunFor10s();
    state.counters["cpu_s"] = CpuSeconds() - before;
  }
}

void BM_BannerPreview(benchmark::State& state) {
  for (auto _ : state) {
    TMainBanniere form(nullptr);
    const std::string params = "300,60,1,Bonjour le monde,Arial,20,1,0,4,7,255,,5,5,2,14,1";
    form.Load(BannerValuesFromParams(&params));
    Drawn(form);
    form.Pages->setCurrentWidget(form.Apercu);
    const double before = CpuSeconds();
    RunFor10s();
    state.counters["cpu_s"] = CpuSeconds() - before;
  }
}

void Register() {
  for (const char* name : {"image_button", "animation", "division", "banner"})
    benchmark::RegisterBenchmark((std::string("BM_Opening/") + name).c_str(), BM_Opening, name)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", P95);
  // 50 ms between frames, and a frequency of 0 (run at 50 ms too).
  benchmark::RegisterBenchmark("BM_AnimationPreview", BM_AnimationPreview)
      ->Arg(50)
      ->Arg(0)
      ->Iterations(1)
      ->Unit(benchmark::kSecond);
  benchmark::RegisterBenchmark("BM_BannerPreview", BM_BannerPreview)->Iterations(1)->Unit(benchmark::kSecond);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
