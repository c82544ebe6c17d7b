// The drawn objects of a publication: topics of 20 objects each (five glyphs,
// figures, custom buttons and push buttons, in five variants, so that a
// project holds 20 distinct objects however many topics it has), compiled
// through the scanner and the interpreter as the topic loop does, into web
// pages (objects drawn: MaxRendering) and into Word RTF.
//
// BM_ObjectsKept: a run over an output that holds the pictures of an earlier
// run, at 100, 200 and 400 topics: the time should grow with the topics.
// Counters: the object pictures in the output (20: identical objects share
// one file) and the pictures written by the timed runs (0: a run like the
// last writes none).
// BM_ObjectsFresh: the same run over an emptied output, every picture drawn;
// BM_NoObjects: the same topics without their objects. The drawing's share
// of a run is (fresh - none) / fresh.
//
//   bash scripts/bench.sh drawn_objects --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/composition_root.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/topic_scanner.h"
#include "publish/links/jumps.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/engine_lists.h"
#include "publish/renderers/text_renderers.h"
#include "services/publication_state/publish_state.h"

namespace fs = std::filesystem;

namespace {

enum TBenchOutput { kWeb = 0, kWord = 1 };

std::string TopicText(int topic, bool objects) {
  std::string text;
  for (int i = 0; i < 5; ++i) {
    const std::string v = std::to_string((topic + i) % 5);
    text += "Paragraphe " + std::to_string(i) + " de la rubrique ";
    if (objects) {
      text += "<<WDG(" + std::to_string(16 + 2 * ((topic + i) % 5)) + ",G,4,255,255,255,74)>> ";
      text += "<<FIG(1,255,0,0,4,4" + v + ",20)>> ";
      text += "<<CBT(Bouton " + v + ",80,30,192,192,192,256,257,Exit()|TEBRIX,#3)>> ";
      text += "<<BTN(Fermer " + v + "|Exit())>>";
    }
    text += "\r\n";
  }
  return text;
}

// One run: the run's lists emptied, then every topic compiled.
void CompileRun(int output, int topics, bool objects) {
  PublishState() = TPublishState{};
  PublishState().HtmlLevel = 3;
  if (output == kWeb) {
    PublishState().OutputHtml = true;
    PublishState().MaxRendering = true;
  } else {
    PublishState().OutputRtf = PublishState().OutputWord = true;
  }
  TCompileState state;
  std::string html, rtf, text;
  state.Html = &html;
  state.Rtf = &rtf;
  state.Text = &text;
  ResetEngineLists(state);
  for (int t = 0; t < topics; ++t) {
    html.clear();
    rtf.clear();
    state.Topic.Title = "Rubrique " + std::to_string(t);
    state.Source = TopicText(t, objects);
    CompileTopicText(state);
    benchmark::DoNotOptimize(html.size() + rtf.size());
  }
}

// The object pictures of the output and their modification times.
std::map<std::string, fs::file_time_type> ObjectPictures(const fs::path& root) {
  std::map<std::string, fs::file_time_type> files;
  if (!fs::exists(root)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_regular_file() && entry.path().filename().string().rfind("obj", 0) == 0)
      files[entry.path().string()] = entry.last_write_time();
  return files;
}

fs::path Output(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("varnel-bench-objects-" + name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  SetPublicationRoot(folder.string() + "/");
  return folder;
}

void BM_ObjectsKept(benchmark::State& state) {
  const int output = static_cast<int>(state.range(0)), topics = static_cast<int>(state.range(1));
  const fs::path folder = Output("kept");
  CompileRun(output, topics, true);  // the earlier run
  const auto before = ObjectPictures(folder);
  for (auto _ : state) CompileRun(output, topics, true);
  const auto after = ObjectPictures(folder);
  int rewritten = 0;
  for (const auto& [file, time] : after)
    if (!before.count(file) || before.at(file) != time) ++rewritten;
  state.counters["pictures"] = static_cast<double>(after.size());
  state.counters["written_again"] = rewritten;
  state.counters["topics/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_ObjectsKept)
    ->ArgsProduct({{kWeb, kWord}, {100, 200, 400}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_ObjectsFresh(benchmark::State& state) {
  const int output = static_cast<int>(state.range(0)), topics = static_cast<int>(state.range(1));
  fs::path folder;
  for (auto _ : state) {
    state.PauseTiming();
    folder = Output("fresh");
    state.ResumeTiming();
    CompileRun(output, topics, true);
  }
  state.counters["pictures"] = static_cast<double>(ObjectPictures(folder).size());
  fs::remove_all(folder);
}
BENCHMARK(BM_ObjectsFresh)->ArgsProduct({{kWeb, kWord}, {200}})->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_NoObjects(benchmark::State& state) {
  const int output = static_cast<int>(state.range(0)), topics = static_cast<int>(state.range(1));
  const fs::path folder = Output("none");
  for (auto _ : state) CompileRun(output, topics, false);
  fs::remove_all(folder);
}
BENCHMARK(BM_NoObjects)->ArgsProduct({{kWeb, kWord}, {200}})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The painters measure and draw text: a GUI application, without a display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  WireEngine();
  // The renderers, as the program registers them beside the user interface.
  RegisterTextAndPictureRenderers();
  RegisterLinkRenderers();
  RegisterObjectRenderers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
