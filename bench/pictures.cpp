// The size of 1,000 picture files, side by side: the picture loader's
// GetImageFileSize (which reads the format's header itself) and Qt's
// QImageReader::size() on the same files (each opened by name, its format
// found from the content). The files are a mix of PNG, JPEG, BMP and GIF
// pictures of 40 to 1,040 pixels, written once in a temporary folder; the
// JPEG files carry a 20 KB application segment before their frame, as camera
// pictures do. Run pinned to one core, for instance
//   taskset -c 2 ./build/bench/pictures --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
// Also: the whole loading of 100 of the pictures (TOPicture) beside
// QImageReader::read(), the PNG, JPEG and BMP ones.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "topic/pictures/picture_loader.h"

namespace {

std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes.toStdString();
}

// A GIF header for a size (Qt writes no GIF): the logical screen and one
// image of that size whose data ends at once. Both readers measure it from
// its descriptors.
std::string Gif(int w, int h) {
  std::string out = "GIF89a";
  auto put16 = [&out](int v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  };
  put16(w);
  put16(h);
  out += std::string("\x80\0\0\xFF\x00\x00\x00\x00\xFF,", 10);
  put16(0);
  put16(0);
  put16(w);
  put16(h);
  out += std::string("\0\2\1\x2C\0;", 6);  // code size 2; one block: clear, end
  return out;
}

struct TPictureFolder {
  QTemporaryDir dir;
  std::vector<std::string> files;
  TPictureFolder() {
    for (int i = 0; i < 1000; ++i) {
      const int w = 40 + (i * 37) % 1000, h = 40 + (i * 53) % 700;
      QImage image(w, h, QImage::Format_RGB32);
      image.fill(qRgb(i % 256, (i * 7) % 256, (i * 13) % 256));
      std::string bytes, ext;
      switch (i % 4) {
        case 0: bytes = Encode(image, "PNG"); ext = ".png"; break;
        case 1: {
          bytes = Encode(image, "JPG");
          std::string segment = "\xFF\xE1";
          segment += static_cast<char>(20002 >> 8);
          segment += static_cast<char>(20002 & 0xFF);
          segment += std::string(20000, 'e');
          bytes.insert(2, segment);
          ext = ".jpg";
          break;
        }
        case 2: bytes = Encode(image.scaled(w / 4 + 1, h / 4 + 1), "BMP"); ext = ".bmp"; break;
        default: bytes = Gif(w / 8 + 1, h / 8 + 1); ext = ".gif"; break;
      }
      const std::string path = dir.path().toStdString() + "/p" + std::to_string(i) + ext;
      QFile f(QString::fromStdString(path));
      f.open(QIODevice::WriteOnly);
      f.write(bytes.data(), static_cast<qint64>(bytes.size()));
      files.push_back(path);
    }
  }
};

TPictureFolder& Folder() {
  static TPictureFolder folder;
  return folder;
}

void BM_GetImageFileSize(benchmark::State& state) {
  const auto& files = Folder().files;
  for (auto _ : state) {
    long total = 0;
    for (const std::string& f : files) {
      int w = 0, h = 0;
      GetImageFileSize(f, w, h);
      total += w + h;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_GetImageFileSize)->Unit(benchmark::kMillisecond);

void BM_QImageReaderSize(benchmark::State& state) {
  const auto& files = Folder().files;
  for (auto _ : state) {
    long total = 0;
    for (const std::string& f : files) {
      QImageReader reader(QString::fromStdString(f));
      const QSize size = reader.size();
      total += size.width() + size.height();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(files.size()));
}
BENCHMARK(BM_QImageReaderSize)->Unit(benchmark::kMillisecond);

void BM_TOPictureLoad100(benchmark::State& state) {
  const auto& files = Folder().files;
  for (auto _ : state) {
    long total = 0;
    for (int i = 0; i < 133; ++i)
      if (i % 4 != 3) total += TOPicture(files[i]).Width();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_TOPictureLoad100)->Unit(benchmark::kMillisecond);

void BM_QImageReaderRead100(benchmark::State& state) {
  const auto& files = Folder().files;
  for (auto _ : state) {
    long total = 0;
    for (int i = 0; i < 133; ++i)
      if (i % 4 != 3) total += QImageReader(QString::fromStdString(files[i])).read().width();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_QImageReaderRead100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
