// The publish driver's topic loop over a project of small topics, web output,
// with the writer that writes each topic's title (the page writers are not in
// this build yet): folders, cleaning, one page per topic through the atomic
// writer, one event-loop turn per topic, the changed-pages list at the end.
//
// BM_PublishWeb: 1,000, 5,000 and 20,000 topics of a project in memory; the
// output folder is emptied before each round, so every round writes every
// page. Counters: topics per second, folder scans of the path layer per run
// (a few, whatever the size: new pages do not rescan their folder), and the
// process's peak resident memory.
//
// BM_PublishProjectWeb: the same run over a real project of 1,000 topics
// opened by the project object, counting the files of the project and work
// folders that the run rewrites (INI files among them) while it lasts.
//
//   ./build/bench/publish_web --benchmark_counters_tabular=true
//   taskset -c 0 ./build/bench/publish_web   (one core, for the side-by-side)
//   ./build/bench/publish_web --once N FOLDER   (one run of N topics, for
//                                                bench/publish_web_hugo.sh)
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "bench_project.h"
#include "bench_publish_project.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/vr_publish_project.h"
#include "services/files/folder_lookup.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {

using BenchProject = TBenchPublishProject;

TPublishState WebByName() {
  TPublishState s;
  s.OutputHtml = true;
  s.PagesByName = true;
  s.NoContentsPage = true;
  return s;
}

double PeakRssMb() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

bool PublishOnce(const std::string& folder, int topics) {
  BenchProject project(folder, topics);
  TTitleTopicWriter writer;
  TPublishRun run(project);
  run.State = WebByName();
  CompileProject(run, writer, "", 0);
  return run.RunCompleted == 1;
}

void BM_PublishWeb(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const auto folder = fs::temp_directory_path() / ("varnel-bench-publish-" + std::to_string(topics));
  long long scans = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const long long before = FolderLookupStats().Scans;
    state.ResumeTiming();
    if (!PublishOnce(folder.string() + "/", topics)) state.SkipWithError("run not completed");
    scans += FolderLookupStats().Scans - before;
  }
  fs::remove_all(folder);
  state.counters["topics/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["scans/run"] = benchmark::Counter(static_cast<double>(scans), benchmark::Counter::kAvgIterations);
  state.counters["peak_RSS_MB"] = PeakRssMb();
}
BENCHMARK(BM_PublishWeb)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Files renamed into place or written and closed in the watched folders,
// by name: the files a run rewrites there.
class TRewriteCounter {
 public:
  explicit TRewriteCounter(const std::vector<std::string>& folders) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    for (const std::string& f : folders) inotify_add_watch(fd_, f.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
  }
  ~TRewriteCounter() { close(fd_); }
  std::map<std::string, int> Take() {
    std::map<std::string, int> names;
    alignas(inotify_event) char buffer[65536];
    for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;)
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // Temporary files of the atomic writer are counted by the name they get.
        if (e->len > 0 && e->name[0] != '.') ++names[e->name];
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    return names;
  }

 private:
  int fd_ = -1;
};

bool IsIniLike(const std::string& name) {
  const std::string ext = UpperCase(ExtractFileExt(name));
  return ext == ".INI" || ext == ".BRO" || ext == ".KEY" || ext == ".CRC" || ext == ".BR_";
}

void BM_PublishProjectWeb(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const std::string root = (fs::temp_directory_path() / "varnel-bench-publish-project").string() + "/";
  fs::remove_all(root);
  std::unique_ptr<TkaskVrProject> object = MakeBenchProjectObject(root + "work/");
  ForceFolder(root + "Web");
  const std::string base = root + "Web/Web";
  if (!OpenTopicStore(base)) std::abort();
  TStringList lines;
  lines.SetText("Un petit texte de rubrique.");
  for (int i = 0; i < topics; ++i) {
    TNewTopic t;
    t.Lines = &lines;
    AddTopic("Rubrique " + std::to_string(i), 1, "r" + std::to_string(i), t);
  }
  CloseProjectStore();
  const std::string file = AnsiPath(FsPath(base + ".tbx"));
  if (!object->OpenProject(file)) {
    state.SkipWithError("project did not open");
    return;
  }
  TVrPublishProject project;
  TTitleTopicWriter writer;
  std::map<std::string, int> rewrites;
  for (auto _ : state) {
    TRewriteCounter counter({root + "Web", root + "work"});
    TPublishRun run(project);
    run.State = WebByName();
    CompileProject(run, writer, "", 0);
    if (run.RunCompleted != 1) state.SkipWithError("run not completed");
    for (const auto& [name, count] : counter.Take()) rewrites[name] += count;
  }
  object->CloseProject();
  int ini = 0, other = 0;
  for (const auto& [name, count] : rewrites) {
    (IsIniLike(name) ? ini : other) += count;
    std::fprintf(stderr, "rewritten during the runs: %s x%d\n", name.c_str(), count);
  }
  state.counters["topics/s"] = benchmark::Counter(topics, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ini_writes/run"] = benchmark::Counter(ini, benchmark::Counter::kAvgIterations);
  state.counters["other_writes/run"] = benchmark::Counter(other, benchmark::Counter::kAvgIterations);
  state.counters["peak_RSS_MB"] = PeakRssMb();
  fs::remove_all(root);
}
BENCHMARK(BM_PublishProjectWeb)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 4 && std::strcmp(argv[1], "--once") == 0) {
    const std::string folder = IncludeTrailingPathDelimiter(argv[3]);
    fs::create_directories(folder);
    return PublishOnce(folder, std::atoi(argv[2])) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
