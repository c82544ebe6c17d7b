// The picture objects of web output.
//
// BM_PictureObjectTopics: 100, 200 and 400 topics, each holding 10 rollover
// buttons, 10 animations and 10 banners over a few source pictures, compiled
// for web output into a temporary output folder as a publication does (one
// page state per topic). Counters: the files the first run writes, and the
// files a second run over the same output rewrites (none expected: state
// pictures, frames and GIFs are made once and kept while their source is
// unchanged).
//
// BM_AnimatedGif / BM_ImageMagickGif: 500 strips of 8 frames of 64 x 64
// made into looping animated GIFs, by the system and by ImageMagick's
// `convert strip.bmp -crop 8x1@ +repage -set delay 20 -loop 0 a.gif` on the
// same strips (run as one shell loop, so that its start-up is counted once
// per strip as a user would pay it).
//
//   ./build-rel/bench/picture_objects --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <ctime>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "publish/engine/compile_state.h"
#include "publish/engine/markup_interpreter.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/topic_scanner.h"
#include "publish/objects/object_renderers.h"
#include "publish/objects/picture_objects.h"
#include "publish/renderers/engine_lists.h"
#include "services/publication_state/publish_state.h"
#include "services/toolbox/image_routines.h"
#include "services/toolbox/output_styles.h"

namespace {

namespace fs = std::filesystem;

QImage Strip(int frames, int side, int seed) {
  QImage image(frames * side, side, QImage::Format_RGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < frames * side; ++x)
      image.setPixel(x, y, qRgb((x * 7 + seed * 13) & 255, (y * 5 + x / side * 40) & 255, (seed * 31 + x + y) & 255));
  return image;
}

// The files of the folder, or those whose status changed after `since` (a
// rewritten file whose date was set back to its source's still counts).
int CountFiles(const std::string& folder, const timespec& since, bool onlyChanged) {
  int n = 0;
  if (!fs::exists(folder)) return 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    struct stat st {};
    if (::stat(entry.path().c_str(), &st) != 0) continue;
    const bool changed = st.st_ctim.tv_sec > since.tv_sec ||
                         (st.st_ctim.tv_sec == since.tv_sec && st.st_ctim.tv_nsec > since.tv_nsec);
    if (!onlyChanged || changed) ++n;
  }
  return n;
}

timespec Now() {
  timespec t{};
  clock_gettime(CLOCK_REALTIME, &t);
  return t;
}

void CompileTopics(int topics, const std::string& pictures) {
  TCompileState state;
  std::string html;
  state.Html = &html;
  ResetEngineLists(state);
  for (int t = 0; t < topics; ++t) {
    BeginPageInjection();
    EngineLists().PreloadCalls.clear();
    EngineLists().PageLoadStatements.clear();
    EngineLists().PageScriptFunctions.clear();
    std::string markup;
    for (int i = 0; i < 10; ++i) {
      const std::string k = std::to_string((t + i) % 5);
      markup += "<<DBT(" + pictures + "bouton" + k + ".png^Bouton,Options|2,0,0)>>";
      markup += "<<ANI(" + pictures + "anim" + k + ".png,8,100,0,)>>";
      markup += "<<BAN(200,40,0,Titre " + k + ",Arial,12,0,0,1,-1,255,,2,2,0,0,0)>>\r\n";
    }
    html.clear();
    state.Source = markup;
    CompileTopicText(state);
  }
}

void BM_PictureObjectTopics(benchmark::State& st) {
  const int topics = static_cast<int>(st.range(0));
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString() + "/";
  const std::string pictures = root + "images/";
  fs::create_directories(pictures);
  for (int k = 0; k < 5; ++k) {
    Strip(2, 40, k).save(QString::fromStdString(pictures + "bouton" + std::to_string(k) + ".png"));
    Strip(8, 32, k).save(QString::fromStdString(pictures + "anim" + std::to_string(k) + ".png"));
  }
  const std::string output = root + "projet/";
  fs::create_directories(output);
  SetPublicationRoot(output);
  SetImageNameSanitizer(&SafeImageNames());
  TPublishState saved = PublishState();
  PublishState() = TPublishState{};
  PublishState().OutputHtml = PublishState().MaxRendering = PublishState().JavaScript = PublishState().AnimatedGifs = true;
  PublishState().HtmlLevel = 3;
  RegisterObjectRenderers();
  int firstWritten = 0, secondWritten = 0;
  for (auto _ : st) {
    st.PauseTiming();
    fs::remove_all(output + "HTML");
    ClearSavedOnceList();
    ClearOutputImageNames();
    st.ResumeTiming();
    const timespec start = Now();
    CompileTopics(topics, pictures);
    st.PauseTiming();
    firstWritten = CountFiles(output + "HTML", start, false);
    const timespec between = Now();
    CompileTopics(topics, pictures);
    secondWritten = CountFiles(output + "HTML", between, true);
    st.ResumeTiming();
  }
  st.counters["files_first_run"] = firstWritten;
  st.counters["files_second_run"] = secondWritten;
  st.counters["topics_per_s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
  PublishState() = saved;
  SetImageNameSanitizer(nullptr);
  SetPublicationRoot("");
}
BENCHMARK(BM_PictureObjectTopics)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(1);

struct TStrips {
  QTemporaryDir dir;
  std::vector<QImage> images;
  std::string folder = dir.path().toStdString() + "/";
  TStrips() {
    for (int i = 0; i < 500; ++i) {
      images.push_back(Strip(8, 64, i));
      images.back().save(QString::fromStdString(folder + "s" + std::to_string(i) + ".bmp"));
    }
  }
};
TStrips& Strips() {
  static TStrips strips;
  return strips;
}

void BM_AnimatedGif(benchmark::State& st) {
  TStrips& s = Strips();
  int frames = 0;
  for (auto _ : st) {
    for (std::size_t i = 0; i < s.images.size(); ++i) {
      const std::vector<QImage> cut = CutFrames(s.images[i], 8);
      frames = static_cast<int>(cut.size());
      SaveAnimatedGif(s.folder + "v" + std::to_string(i) + ".gif", cut, 20);
    }
  }
  st.counters["frames"] = frames;
}
BENCHMARK(BM_AnimatedGif)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ImageMagickGif(benchmark::State& st) {
  TStrips& s = Strips();
  const std::string script = "cd '" + s.folder + "' && for i in $(seq 0 499); do convert s$i.bmp -crop 8x1@ +repage "
                             "-set delay 20 -loop 0 m$i.gif || exit 1; done";
  for (auto _ : st) {
    if (std::system(script.c_str()) != 0) st.SkipWithError("convert (Debian imagemagick) failed or is missing");
  }
}
BENCHMARK(BM_ImageMagickGif)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
