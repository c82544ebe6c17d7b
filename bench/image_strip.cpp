// The image manager's cell pictures: 500 pictures (JPEG and PNG, from some
// 10 KB to some 10 MB) made into 111 x 100 cell pictures by MakeCellPicture
// (libvips's thumbnail with shrink-on-load, forced size) on one thread, beside
// `vipsthumbnail --size 111x100!` on the same files, one process per file as
// a shell loop would run it, also on one core (taskset -c 0 for both). Both
// decode every file whole to its thumbnail; vipsthumbnail writes a JPEG,
// MakeCellPicture hands a 120 x 106 bitmap back.
//
// Then the strip's cache on 2,000 pictures: every picture asked for as a
// scroll from end to end asks for them, cold (workers on every core) and
// again from the cache.
//
// Run (Release build): taskset -c 0 build/bench/image_strip
//
// Measured once on a shared 8-core machine (load about 8), sanitized debug
// build: 500 cell pictures in 11.0 to 11.6 s on one core; vipsthumbnail on
// the same files in one process 8.0 to 8.3 s (1.39x), one process per file
// 35.8 s. 2,000 pictures asked for cold on every core: 29.7 s; again from the
// cache: 0.12 s.
#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_scratch.h"
#include "topic/pictures/image_strip.h"

namespace {
// Pictures of photo-like content in sizes spread from small to large, every
// other one a PNG.
const std::vector<std::string>& Pictures(int count, const std::string& name) {
  static std::map<std::string, std::vector<std::string>> made;
  auto& files = made[name];
  if (!files.empty()) return files;
  const std::string dir = BenchScratchFolder(name);
  std::mt19937 random(11);
  for (int i = 0; i < count; ++i) {
    // Sides from 60 to about 2,400 pixels: 10 KB JPEGs up to 10 MB PNGs.
    const int side = 60 + static_cast<int>(2340.0 * std::pow(static_cast<double>(i % 50) / 49.0, 2.0));
    QImage image(side, side * 3 / 4, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int noise = static_cast<int>(random() % 23);
        line[x] = qRgb((x * 255 / side + noise) & 255, (y * 255 / side + noise) & 255, (i * 37 + noise) & 255);
      }
    }
    const bool png = i % 2 == 1;
    const std::string file = dir + "p" + std::to_string(i) + (png ? ".png" : ".jpg");
    image.save(QString::fromStdString(file), png ? "PNG" : "JPG", png ? -1 : 90);
    files.push_back(file);
  }
  return files;
}

void CellPictures(benchmark::State& state) {
  const auto& files = Pictures(500, "varnel-strip-500");
  for (auto _ : state)
    for (const std::string& file : files) benchmark::DoNotOptimize(MakeCellPicture(file, nullptr));
  state.counters["pictures"] = static_cast<double>(files.size());
}
BENCHMARK(CellPictures)->Unit(benchmark::kMillisecond)->Iterations(1);

void VipsThumbnailProgram(benchmark::State& state) {
  const auto& files = Pictures(500, "varnel-strip-500");
  const std::string out = BenchScratchFolder("varnel-strip-vips");
  for (auto _ : state)
    for (const std::string& file : files) {
      const std::string command = "vipsthumbnail --size '111x100!' -o '" + out + "%s.jpg' '" + file + "'";
      if (std::system(command.c_str()) != 0) state.SkipWithError("vipsthumbnail failed");
    }
}
BENCHMARK(VipsThumbnailProgram)->Unit(benchmark::kMillisecond)->Iterations(1);

void StripOfTwoThousand(benchmark::State& state) {
  const auto& files = Pictures(2000, "varnel-strip-2000");
  TCellPictureCache cache(256u * 1024u * 1024u);
  const bool cold = state.range(0) == 0;
  if (!cold) {
    for (const std::string& file : files) cache.Request(file);
    cache.WaitForWorkers();
  }
  for (auto _ : state) {
    for (const std::string& file : files) cache.Request(file);
    cache.WaitForWorkers();
  }
  state.counters["cached"] = static_cast<double>(cache.Count());
}
BENCHMARK(StripOfTwoThousand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
