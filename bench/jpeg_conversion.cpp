// JPEG conversion of a picture folder (ConvertImagesToJpeg) over N bitmaps
// of 10 KB to 5 MB (sides spread so that sizes grow geometrically), N = 125,
// 250, 500 (1x/2x/4x). Two settings of section "JPEG":
// - "couleurs": millions of colours, quality 60 progressive for the large
//   files, quality 90 baseline for the small ones (threshold 50 KB), so that
//   the coder is compared with cjpeg on the same work;
// - "256": the same qualities, each picture reduced to 256 colours
//   (dithered) first, then coded as a colour JPEG.
// The peer is bench/jpeg_conversion_cjpeg.sh, run beside it on the same
// files with the same qualities and progressive flag (for "256", with
// ImageMagick reducing each picture to 256 colours before cjpeg codes it);
// `identify` confirms quality and interlace of both outputs.
//
//   ./build-rel/bench/jpeg_conversion --benchmark_counters_tabular=true
//   bash bench/jpeg_conversion_cjpeg.sh /tmp/varnel-bench-jpeg/src-500
//   bash bench/jpeg_conversion_cjpeg.sh /tmp/varnel-bench-jpeg/src-500 256
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <filesystem>

#include "publish/engine/jpeg_conversion.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"

namespace {

const std::string& Folder() {
  static const std::string folder = (std::filesystem::temp_directory_path() / "varnel-bench-jpeg/").string();
  return folder;
}

// 500 24-bit bitmaps, made once: a gradient with some detail, so that the
// coder has real work; sides from about 58 to 1290 pixels (10 KB to 5 MB).
// The folder of N holds every (500 / N)th of them, linked, so that the three
// sizes of the run have the same spread of file sizes.
std::string Sources(int count) {
  constexpr int kAll = 500;
  const std::string all = Folder() + "all/";
  std::filesystem::create_directories(all);
  for (int i = 0; i < kAll; ++i) {
    const std::string path = all + "p" + std::to_string(i) + ".bmp";
    if (std::filesystem::exists(path)) continue;
    const double bytes = 10240.0 * std::pow(512.0, static_cast<double>(i) / (kAll - 1));
    const int side = std::max(8, static_cast<int>(std::sqrt(bytes / 3.0)));
    QImage image(side, side, QImage::Format_RGB888);
    for (int y = 0; y < side; ++y) {
      uchar* line = image.scanLine(y);
      for (int x = 0; x < side; ++x) {
        line[3 * x] = static_cast<uchar>((x * 255) / side);
        line[3 * x + 1] = static_cast<uchar>((y * 255) / side);
        line[3 * x + 2] = static_cast<uchar>(((x / 8 + y / 8) % 2) * 96 + ((x * y + i) & 63));
      }
    }
    image.save(QString::fromStdString(path), "BMP");
  }
  const std::string folder = Folder() + "src-" + std::to_string(count) + "/";
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    const std::string name = "p" + std::to_string(i * kAll / count) + ".bmp";
    if (!std::filesystem::exists(folder + name)) std::filesystem::create_hard_link(all + name, folder + name);
  }
  return folder;
}

void RemoveJpegs(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".jpg") std::filesystem::remove(entry.path());
}

void Convert(benchmark::State& state, bool millions) {
  const int count = static_cast<int>(state.range(0));
  const std::string folder = Sources(count);
  TIniFile32 ini(Folder() + "bench.ini");
  ini.WriteString("JPEG", "Si superieur", "50");
  ini.WriteString("JPEG", "Taux 1", "40");
  ini.WriteString("JPEG", "Taux 2", "10");
  ini.WriteInteger("JPEG", "Couleurs 1", millions ? 0 : 1);
  ini.WriteInteger("JPEG", "Couleurs 2", millions ? 0 : 1);
  ini.WriteBool("JPEG", "Progessif 1", true);
  ini.WriteBool("JPEG", "Progessif 2", false);
  SetAppIni(&ini);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveJpegs(folder);
    state.ResumeTiming();
    ConvertImagesToJpeg(folder);
  }
  SetAppIni(nullptr);
  std::uintmax_t bytes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".bmp") bytes += entry.file_size();
  state.counters["files"] = count;
  state.counters["source_MB"] = static_cast<double>(bytes) / 1e6;
  state.counters["s_per_file"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}

void BM_ConvertMillions(benchmark::State& state) { Convert(state, true); }
void BM_Convert256(benchmark::State& state) { Convert(state, false); }
BENCHMARK(BM_ConvertMillions)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Convert256)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
