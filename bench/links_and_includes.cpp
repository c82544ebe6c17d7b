// Scripts included by topics, and jumps, through a whole web publication with
// the real page writers:
//
// - BM_IncludedScripts: 500 topics, each including the same component script
//   10 times. The include cache serves the repeats within a topic, so the
//   counter "runs" must read exactly 500; a script whose source holds
//   "#NO-CACHE" runs every time: 5,000. Time per run of the publication.
// - BM_Jumps: one topic holding 2,000, 4,000 and 8,000 jumps to other topics
//   (the rest of the project small): the time should grow linearly with the
//   number of jumps (counter "jumps/s" flat).
//
//   ./build/bench/links_and_includes --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "app/composition_root.h"
#include "bench_publish_project.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/script_pool.h"
#include "publish/links/jumps.h"
#include "publish/links/link_targets.h"
#include "publish/pages/topic_page_writer.h"
#include "publish/renderers/text_renderers.h"
#include "script/library/script_library.h"
#include "services/files/file_routines.h"
#include "services/toolbox/script_paths.h"

namespace fs = std::filesystem;

namespace {

// Topics that all exist, are published and have their own page.
class TBenchLinks : public TLinkProject {
 public:
  std::string ProjectName() override { return "bench"; }
  bool TopicExists(const std::string&) override { return true; }
  int TopicStyle(const std::string&) override { return 0; }
  bool IsPublished(const std::string&) override { return true; }
  int TopicWindow(const std::string&) override { return 0; }
  std::string AccessKey(const std::string&) override { return ""; }
  std::string TopicPage(const std::string& title) override { return "p" + std::to_string(title.size()) + ".htm"; }
  std::string DisplayTitle(const std::string& title) override { return title; }
  std::string PageLanguage() override { return "fr"; }
};

class TTextProject : public TBenchPublishProject {
 public:
  TTextProject(std::string folder, int topics, std::string text)
      : TBenchPublishProject(std::move(folder), topics), text_(std::move(text)) {}
  std::string TopicText(int index) override { // Topics are numbered by outline line, the first topic on line 2.
    return index == 2 || everyTopic ? text_ : "Texte."; }
  int PageDocType() const override { return 3; }
  bool everyTopic = true;

 private:
  std::string text_;
};

// One web publication, pages by name, into a fresh folder.
bool Publish(TTextProject& project) {
  TPageTopicWriter writer;
  TPublishRun run(project);
  run.State.OutputHtml = run.State.PagesByName = run.State.NoContentsPage = true;
  CompileProject(run, writer, "", 0);
  return run.RunCompleted == 1;
}

fs::path FreshFolder(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

void BM_IncludedScripts(benchmark::State& state) {
  const bool noCache = state.range(0) != 0;
  // Found by name in the project's script folder, as topics name them.
  const fs::path scripts = FreshFolder("varnel-bench-includes-scripts");
  fs::create_directories(scripts / "SCRIPT");
  ResetBaseProjectFolder();
  NoteBaseProjectFolder(scripts.string());
  const std::string script = (scripts / "SCRIPT" / "composant.spr").string();
  SaveTextFile(script, std::string(noCache ? "// #NO-CACHE\r\n" : "") +
                           "begin Write('<p>' + GetParam('titre', 'Sans titre') + '</p>') end.\r\n");
  std::string text;
  for (int i = 0; i < 10; ++i) text += "<<REF(composant.spr:titre=Bonjour)>>\r\n";
  std::uint64_t runs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = FreshFolder("varnel-bench-includes");
    TTextProject project(folder.string() + "/", 500, text);
    const std::uint64_t before = IncludedScriptRuns();
    state.ResumeTiming();
    if (!Publish(project)) state.SkipWithError("run not completed");
    runs = IncludedScriptRuns() - before;
  }
  state.counters["runs"] = static_cast<double>(runs);
  ResetBaseProjectFolder();
  fs::remove_all(scripts);
  fs::remove_all(fs::temp_directory_path() / "varnel-bench-includes");
}
BENCHMARK(BM_IncludedScripts)->ArgName("no_cache")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Jumps(benchmark::State& state) {
  TBenchLinks links;
  SetLinkProject(&links);
  const int jumps = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; i < jumps; ++i)
    text += "Voir <<JMP(la rubrique " + std::to_string(i % 10) + ",Rubrique num\xE9ro " + std::to_string(i % 10 + 2) +
            ")>>.\r\n";
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path folder = FreshFolder("varnel-bench-jumps");
    TTextProject project(folder.string() + "/", 10, text);
    project.everyTopic = false;
    state.ResumeTiming();
    if (!Publish(project)) state.SkipWithError("run not completed");
  }
  SetLinkProject(nullptr);
  state.counters["jumps/s"] = benchmark::Counter(jumps, benchmark::Counter::kIsIterationInvariantRate);
  fs::remove_all(fs::temp_directory_path() / "varnel-bench-jumps");
}
BENCHMARK(BM_Jumps)->Arg(2000)->Arg(4000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The renderers of every code kind, links among them, as the program installs them.
  WireEngine();
  RegisterTextAndPictureRenderers();
  RegisterLinkRenderers();
  InitScriptLibrary();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
