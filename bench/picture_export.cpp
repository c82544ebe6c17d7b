// Picture export and font runs of the publication.
//
// - Export: N pictures (BMP, PNG, JPEG and GIF sources, 10 KB to 2 MB; made
//   once in the temporary folder) published into a web output, N = 250, 500,
//   1,000. "first" exports into an empty output (BMP sources become PNG, and
//   one BMP in four is forced to GIF); "again" publishes the same pictures a
//   second time and counts the files written (counter "written", expected 0).
//   The peer is ImageMagick on the same BMPs, run beside it:
//     mogrify -path out -format png pictures/*.bmp
//     mogrify -path out -format gif pictures/*.bmp
// - Font runs: RenderFontRun over a code-dense topic of 256 KB, 512 KB and
//   1 MB (one FNT code every 40 characters).
//
//   ./build/bench/picture_export --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "publish/engine/compile_state.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/renderers/font_runs.h"
#include "publish/renderers/image_export.h"
#include "services/files/file_routines.h"
#include "services/files/system_routines.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"

namespace {

const std::string& Folder() {
  static const std::string folder = (std::filesystem::temp_directory_path() / "varnel-bench-pictures/").string();
  return folder;
}

// The sources: sides from 60 to 820 pixels, so BMPs from about 10 KB to 2 MB.
std::vector<std::string> Sources(int count) {
  std::vector<std::string> paths;
  std::filesystem::create_directories(Folder() + "src/");
  const char* kinds[] = {"bmp", "png", "jpg", "gif"};
  for (int i = 0; i < count; ++i) {
    const std::string kind = kinds[i % 4];
    const std::string path = Folder() + "src/p" + std::to_string(i) + "." + kind;
    paths.push_back(path);
    if (FileExists(path)) continue;
    const int side = 60 + (i * 37) % 760;
    QImage image(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgb((x * 7 + i) & 255, (y * 5) & 255, ((x ^ y) + i) & 255));
    if (kind == "gif") SaveBitmapAsGif(path, image, false);
    else SaveImageFile(path, image, kind == "jpg" ? "JPEG" : kind == "png" ? "PNG" : "BMP");
  }
  return paths;
}

void Publish(const std::vector<std::string>& sources) {
  int w = 0, h = 0;
  for (const std::string& source : sources) PublishImage(source, w, h);
}

int FilesIn(const std::string& folder) {
  int n = 0;
  if (!std::filesystem::exists(folder)) return 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) n += entry.is_regular_file();
  return n;
}

void Setup(const std::vector<std::string>& sources) {
  PublishState() = TPublishState{};
  PublishState().OutputHtml = true;
  SetPublicationRoot(Folder() + "out/");
  SetImageNameSanitizer(&SafeImageNames());
  ClearOutputImageNames();
  ForcedPictureTypes().Clear();
  for (std::size_t i = 0; i < sources.size(); i += 16)
    ForcedPictureTypes().SetValues("p" + std::to_string(i) + ".bmp", ".gif");
}

void BM_ExportFirst(benchmark::State& state) {
  const std::vector<std::string> sources = Sources(static_cast<int>(state.range(0)));
  Setup(sources);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(Folder() + "out/");
    state.ResumeTiming();
    Publish(sources);
  }
  state.counters["pictures"] = static_cast<double>(sources.size());
  state.counters["per_picture_ms"] = benchmark::Counter(static_cast<double>(sources.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_ExportFirst)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ExportAgain(benchmark::State& state) {
  const std::vector<std::string> sources = Sources(static_cast<int>(state.range(0)));
  Setup(sources);
  std::filesystem::remove_all(Folder() + "out/");
  Publish(sources);
  if (FilesIn(Folder() + "out/") == 0) {
    state.SkipWithError("the first export wrote no picture");
    return;
  }
  const auto before = std::filesystem::file_time_type::clock::now();
  for (auto _ : state) Publish(sources);
  int written = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder() + "out/"))
    written += entry.is_regular_file() && entry.last_write_time() > before;
  state.counters["written"] = written;
  state.counters["files"] = FilesIn(Folder() + "out/");
}
BENCHMARK(BM_ExportAgain)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FontRuns(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(state.range(0)) * 1024;
  std::vector<std::string> codes;
  for (std::size_t size = 0; size < bytes; size += 40) codes.push_back("Arial," + std::to_string(8 + size % 20) + ",$0000FF,G:mot");
  TCompileState compile;
  PublishState() = TPublishState{};
  PublishState().OutputRtf = true;
  for (auto _ : state)
    for (const std::string& code : codes) benchmark::DoNotOptimize(RenderFontRun(compile, code));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_FontRuns)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
