// The open project as the author works on it, at the sizes of large projects:
// - opening a project of 5,000 and of 20,000 topics through the project
//   object's open routine (the check of its files, the store, the project
//   file, the recovery copies), the closing outside the timing;
// - saving the current topic of a 5,000-topic project after an edit (its
//   properties, its history and its record chain written);
// - importing 1,000 topics of another project under the selected topic, as
//   the "Importer des rubriques" dialog does (a restore point, then each
//   ticked topic read from the other project and added), and the project
//   saved after it. What the main window would be asked to refresh during
//   one import is counted: "view_refreshes" adds the refreshes the store
//   asks of its view and the announcements it makes to it (the counters in
//   lower case beside it, by kind) and the
//   repaints the topic outline asks of the tree ("outline_repaints"; of
//   these, "tree_rebuilds" found the outline changed since the last one, on
//   which the tree panel rebuilds the whole tree).
// Moving one topic in a 10,000-topic tree is in topic_move.
//
//   bash scripts/bench.sh topic_document --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/composition_root.h"
#include "bench/bench_project.h"
#include "project/dialogs/import_dialogs.h"
#include "project/object/vr_project.h"
#include "project/store/project_register.h"
#include "project/store/store_view.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/text/qtext.h"

namespace fs = std::filesystem;

namespace {

const std::size_t kTextSize = 600;

std::string Folder() {
  static const std::string dir = BenchScratchFolder("varnel-bench-topic-document");
  return dir;
}

// The view of the main window as the store sees it, headless, counting the
// refreshes the store asks of the window.
class TCountingView : public TTopicStoreView {
 public:
  int CurrentRefreshes = 0, FirstTabs = 0;
  // The store's announcements: a view that follows the store acts on each.
  int Announcements = 0;
  int Total() const {
    return CurrentRefreshes + FirstTabs + Announcements;
  }
  void Reset() { CurrentRefreshes = FirstTabs = Announcements = 0; }

  void StoreChanged(const TStoreChanges&) override { ++Announcements; }

  void RefreshCurrentTopic() override { ++CurrentRefreshes; }
  void ShowFirstNavigationTab() override {
    TTopicStoreView::ShowFirstNavigationTab();
    ++FirstTabs;
  }
};

// The project object on its work folder, installed with the counting view,
// and the projects made once per size.
struct TBench {
  TCountingView view;
  std::unique_ptr<TkaskVrProject> project;
  std::map<std::string, std::string> made;
  std::set<std::string> registered;

  TBench() {
    SetTopicStoreView(&view);
    project = MakeBenchProjectObject(Folder() + "work/");
  }
  ~TBench() {
    project->CloseProject();
    project.reset();
    SetTopicStoreView(nullptr);
  }

  // The project file of the project `name` of `topics` topics, written the
  // first time it is asked for.
  std::string Project(const std::string& name, int topics) {
    auto found = made.find(name);
    if (found != made.end()) return found->second;
    return made[name] = MakeBenchTopicProject(Folder() + name + "/" + name, topics, kTextSize);
  }
};

// Made at the first case, freed before the application goes.
std::unique_ptr<TBench> bench;
TBench& Bench() {
  if (!bench) bench = std::make_unique<TBench>();
  return *bench;
}

void BM_OpenProject(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  TBench& b = Bench();
  const std::string file = b.Project("Projet" + std::to_string(topics), topics);
  for (auto _ : state) {
    if (!b.project->OpenProject(file)) {
      state.SkipWithError("the project did not open");
      break;
    }
    state.PauseTiming();
    const int lines = BenchOutline().ItemCount();
    b.project->CloseProject();
    state.ResumeTiming();
    if (lines != topics + 1) {
      state.SkipWithError("the outline does not hold every topic");
      break;
    }
  }
  state.counters["topics"] = topics;
}
BENCHMARK(BM_OpenProject)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The topic in the middle of the project selected, its text changed in the
// editor (two texts in turn, so that every save has something to write) and
// saved.
void BM_SaveCurrentTopic(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  TBench& b = Bench();
  if (!b.project->OpenProject(b.Project("Projet" + std::to_string(topics), topics))) {
    state.SkipWithError("the project did not open");
    return;
  }
  const std::string title = "Rubrique " + std::to_string(topics / 2);
  SelectTopicNode(BenchOutline().GetTextItem(title));
  const std::string original = b.view.EditorText();
  const std::string edited[2] = {original + "\r\nModification A\r\n", original + "\r\nModification B\r\n"};
  long round = 0;
  for (auto _ : state) {
    b.view.SetEditorText(edited[round++ % 2]);
    b.view.SetEditorModified(true);
    SaveCurrentTopic();
  }
  // The last edit is what the store gives back.
  const std::string last = round % 2 == 1 ? "Modification A" : "Modification B";
  if (round > 0 && ReadTopicText(title).find(last) == std::string::npos) state.SkipWithError("the edit was not saved");
  b.project->CloseProject();
  state.counters["topics"] = topics;
}
// A fixed number of saves: each one keeps the text before it in the topic's
// history, which would otherwise grow with the benchmark's own choice of rounds.
BENCHMARK(BM_SaveCurrentTopic)->Arg(5000)->Iterations(500)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Each round imports into a fresh copy of a 100-topic project, from a
// registered project of `range(0)` topics, every topic ticked.
void BM_ImportTopics(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  TBench& b = Bench();
  const std::string name = "Modele" + std::to_string(topics);
  const std::string source = b.Project(name, topics);
  const std::string target = b.Project("Cible", 100);
  // Registered once: a second registration of the same project is refused.
  if (!b.registered.count(name) && !RegisterProjectEntry(*b.project->AppIni, ExtractFilePath(source), name)) {
    state.SkipWithError("the source project was not registered");
    return;
  }
  b.registered.insert(name);
  int run = 0;
  long refreshes = 0, outlineRepaints = 0, treeRebuilds = 0;
  TCountingView sum;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string copy = Folder() + "Import" + std::to_string(++run) + "/";
    ForceFolder(copy);
    if (!CopyFolderTree(ExtractFilePath(target), copy) || !b.project->OpenProject(copy + ExtractFileName(target))) {
      state.ResumeTiming();
      state.SkipWithError("the target project did not open");
      break;
    }
    const int before = BenchOutline().ItemCount();
    TImportVr dialog(nullptr);
    dialog.projets->setCurrentIndex(dialog.projets->findText(AnsiToQString(name)));
    dialog.CheckAll(true);
    b.view.Reset();
    int repaints = 0, rebuilds = 0;
    std::uint64_t drawn = BenchOutline().ChangeCount();
    BenchOutline().OnRepaint = [&] {
      ++repaints;
      if (BenchOutline().ChangeCount() != drawn) ++rebuilds;
      drawn = BenchOutline().ChangeCount();
    };
    state.ResumeTiming();

    dialog.import->click();
    SaveProject();

    state.PauseTiming();
    BenchOutline().OnRepaint = nullptr;
    refreshes += b.view.Total() + repaints;
    outlineRepaints += repaints;
    treeRebuilds += rebuilds;
    sum.CurrentRefreshes += b.view.CurrentRefreshes;
    sum.FirstTabs += b.view.FirstTabs;
    sum.Announcements += b.view.Announcements;
    const bool all = dialog.Imported() == topics && BenchOutline().ItemCount() == before + topics;
    b.project->CloseProject();
    fs::remove_all(FsPath(copy));
    state.ResumeTiming();
    if (!all) {
      state.SkipWithError("not every topic was imported");
      break;
    }
  }
  const double rounds = run > 0 ? run : 1;
  state.counters["view_refreshes"] = static_cast<double>(refreshes) / rounds;
  state.counters["outline_repaints"] = static_cast<double>(outlineRepaints) / rounds;
  state.counters["tree_rebuilds"] = static_cast<double>(treeRebuilds) / rounds;
  state.counters["current_refreshes"] = sum.CurrentRefreshes / rounds;
  state.counters["first_tabs"] = sum.FirstTabs / rounds;
  state.counters["announcements"] = sum.Announcements / rounds;
  state.SetItemsProcessed(state.iterations() * topics);
}
BENCHMARK(BM_ImportTopics)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  WireLayers();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench.reset();
  UnwireLayers();
  fs::remove_all(Folder());
  return 0;
}
