// Thumbnails of a 4000 x 3000 PNG at 25 %: the system's MakeThumbnail (Qt's
// PNG reader, libvips's Lanczos-3 with no box pre-shrink, a BMP written and
// dated) beside ImageMagick's `convert -filter Lanczos -resize 25%` on the same
// file, each run as 200 thumbnails (one per iteration). Both read the PNG and
// write a BMP, so each iteration is the whole job.
//
// Counters: peak resident memory of this process (MB, the system's side; the
// source picture is made in a child process) and of the largest ImageMagick
// run (MB). Run:
//   build/bench/image_thumbnails --benchmark_counters_tabular=true
#include <QImage>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/files/system_routines.h"
#include "services/toolbox/image_resampling.h"
#include "services/toolbox/image_routines.h"

namespace {
// A photo-like picture: smooth shades, a fine texture and noise, so that the
// PNG is of a photo's size (about 20 MB) and the filter has detail to keep.
const std::string& SourcePicture() {
  static const std::string path = [] {
    const std::string dir = "/tmp/varnel-thumbs-" + std::to_string(::getpid()) + "/";
    const std::string file = dir + "photo.png";
    ForceFolder(dir);
    // Made in a child process, so that this process's peak memory is the
    // thumbnails' alone.
    const pid_t child = ::fork();
    if (child != 0) {
      ::waitpid(child, nullptr, 0);
      return file;
    }
    QImage image(4000, 3000, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < image.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      for (int x = 0; x < image.width(); ++x) {
        const int texture = static_cast<int>(30 * std::sin(x * 0.21) * std::cos(y * 0.17));
        const int noise = static_cast<int>(random() % 17) - 8;
        line[x] = qRgb(std::clamp(x * 255 / 4000 + texture + noise, 0, 255),
                       std::clamp(y * 255 / 3000 - texture + noise, 0, 255),
                       std::clamp(128 + static_cast<int>(90 * std::sin((x + y) * 0.002)) + noise, 0, 255));
      }
    }
    ::_exit(SaveImageFile(file, image, "PNG") ? 0 : 1);
  }();
  return path;
}

double PeakMegabytes(int who) {
  rusage usage{};
  ::getrusage(who, &usage);
  return usage.ru_maxrss / 1024.0;
}

void BM_MakeThumbnail(benchmark::State& state) {
  const std::string source = SourcePicture();
  for (auto _ : state) {
    // Made again each time: a thumbnail dated as its picture would be kept.
    DeleteFile(ExtractFilePath(source) + "thumbnail-25-photo.bmp");
    const TThumbnail thumbnail = MakeThumbnail(source, "", 25, false, 0, 0);
    benchmark::DoNotOptimize(thumbnail.Width);
  }
  state.counters["peak_MB"] = PeakMegabytes(RUSAGE_SELF);
}
BENCHMARK(BM_MakeThumbnail)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageMagickConvert(benchmark::State& state) {
  const std::string source = SourcePicture();
  const std::string target = ExtractFilePath(source) + "convert-25.bmp";
  double childPeak = 0;
  for (auto _ : state) {
    const pid_t child = ::fork();
    if (child == 0) {
      ::execl("/usr/bin/convert", "convert", source.c_str(), "-filter", "Lanczos", "-resize", "25%", target.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    childPeak = std::max(childPeak, usage.ru_maxrss / 1024.0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("ImageMagick's convert failed or is missing");
      break;
    }
  }
  state.counters["child_peak_MB"] = childPeak;
}
BENCHMARK(BM_ImageMagickConvert)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The resampling alone, on a picture already decoded.
void BM_ResampleLanczos3Only(benchmark::State& state) {
  const QImage image = ImageRoutinesLinks().LoadPicture(SourcePicture());
  for (auto _ : state) benchmark::DoNotOptimize(ResampleLanczos3(image, 1000, 750).width());
}
BENCHMARK(BM_ResampleLanczos3Only)->Iterations(50)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
