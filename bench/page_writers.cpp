// The page writers: the finishing of one page in memory, the shared onload
// script of many pages, and whole web runs with the real writers.
//
// BM_FinishPage: one page of 50, 100 and 200 KB with its placeholders made
// final; the time per page should grow linearly with its size (bytes/s flat).
// BM_SharedOnLoad: 1,000 pages with identical handlers; counter "files" is
// the number of onload script files written (1 when they are shared).
// BM_PublishWebPages: 1,000, 5,000 and 20,000 small topics published as web
// pages by name with the page writers; counter topics per second.
//
//   ./build/bench/page_writers --benchmark_counters_tabular=true
//   taskset -c 0 ./build/bench/page_writers --benchmark_filter=PublishWebPages
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>

#include "bench_publish_project.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publish_driver.h"
#include "publish/pages/onload_scripts.h"
#include "publish/pages/page_frame.h"
#include "publish/pages/topic_page_writer.h"

namespace fs = std::filesystem;

namespace {

std::string Page(std::size_t kilobytes) {
  std::string t = "<!DOCTYPE html>\r\n<html lang=\"fr\">\r\n<head>\r\n$TOPFIRSTHEAD$\r\n$TOPCSS$\r\n$FIRSTHEAD$\r\n"
                  "_USE_MAIN_BODY_\r\n_PRE_ONLOAD_KASKSOFT_\r\n<title>t</title>$OKDBT$</head>\r\n<body>\r\n";
  const std::string paragraph = "<p>Un paragraphe de texte avec <b>du gras</b> et un lien <a href=\"p.htm\">ici</a>.</p>\r\n";
  while (t.size() < kilobytes * 1024) t += paragraph;
  return t + "_END_MAINBODY_</body>\r\n</html>\r\n";
}

void BM_FinishPage(benchmark::State& state) {
  const std::string page = Page(static_cast<std::size_t>(state.range(0)));
  TPageFinish f;
  f.StyleLinks = "<link rel=\"stylesheet\" type=\"text/css\" href=\"a.css\" media=\"screen\" />";
  f.OnLoadScriptTag = "<script type=\"text/javascript\" src=\"vr0.js\"></script>";
  f.EndOfBody = "<p>fin</p>";
  for (auto _ : state) benchmark::DoNotOptimize(FinishPageText(page, f));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_FinishPage)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SharedOnLoad(benchmark::State& state) {
  const auto folder = fs::temp_directory_path() / "varnel-bench-onload";
  double files = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    for (int page = 0; page < 1000; ++page) {
      TjsOnLoadList list;
      list.Add("menu", "click", "ouvre('menu')");
      list.Add("", "", "initialise()");
      benchmark::DoNotOptimize(WriteOnLoadScript(list, folder.string() + "/"));
    }
    files = static_cast<double>(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}));
  }
  state.counters["files"] = files;
  fs::remove_all(folder);
}
BENCHMARK(BM_SharedOnLoad)->Unit(benchmark::kMillisecond);

class TextProject : public TBenchPublishProject {
 public:
  using TBenchPublishProject::TBenchPublishProject;
  std::string TopicText(int index) override {
    return "Texte de la rubrique " + std::to_string(index) + " avec <<B>>du gras<</B>> et des accents \xE9\xE8.\r\n";
  }
  int PageDocType() const override { return 3; }
};

void BM_PublishWebPages(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const auto folder = fs::temp_directory_path() / ("varnel-bench-pages-" + std::to_string(topics));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    state.ResumeTiming();
    TextProject project(folder.string() + "/", topics);
    TPageTopicWriter writer;
    TPublishRun run(project);
    run.State.OutputHtml = run.State.PagesByName = run.State.NoContentsPage = true;
    CompileProject(run, writer, "", 0);
    if (run.RunCompleted != 1) state.SkipWithError("run not completed");
  }
  state.counters["topics/s"] = benchmark::Counter(static_cast<double>(topics) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
  fs::remove_all(folder);
}
BENCHMARK(BM_PublishWebPages)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The topic loop runs in an event loop of its own.
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
