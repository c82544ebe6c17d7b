// The compile log of a debug run (bytes and time against writing the final
// page once), field substitution against a plain copy of the same texts, and
// a topic filter on keywords over projects of 3,000 to 12,000 topics.
//
//   ./build/bench/fields_and_log --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/containers/keyword_store.h"
#include "project/object/compile_log.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/field_codes.h"
#include "services/toolbox/program_version.h"

namespace {

std::string TempFolder() {
  auto dir = std::filesystem::temp_directory_path() / "varnel-bench-log";
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

// A debug run of N topics, each with two entries; counters: bytes written
// against the final page's size.
void BM_LogDebugRun(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  const std::string folder = TempFolder();
  std::uint64_t bytes = 0, page = 0;
  for (auto _ : state) {
    TLog log;
    log.StartLog(folder + "Bench.tbx");
    for (int i = 0; i < topics; ++i) {
      log.BeginTopic("Rubrique " + std::to_string(i));
      log.AddTopicError("lien absent vers la page " + std::to_string(i));
      log.AddComponentEntry("menu", 12);
      log.EndTopic();
    }
    log.FinishLog();
    bytes = log.BytesWritten();
    page = log.PageText().size();
  }
  state.counters["bytes_written"] = static_cast<double>(bytes);
  state.counters["final_page"] = static_cast<double>(page);
  state.counters["ratio"] = static_cast<double>(bytes) / static_cast<double>(page);
}
BENCHMARK(BM_LogDebugRun)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

// The same final page written once: the floor the run is compared with.
void BM_LogWriteFinalPageOnce(benchmark::State& state) {
  const std::string folder = TempFolder();
  TLog log;
  log.StartLog(folder + "Once.tbx");
  for (int i = 0; i < 2000; ++i) {
    log.BeginTopic("Rubrique " + std::to_string(i));
    log.AddTopicError("lien absent vers la page " + std::to_string(i));
    log.AddComponentEntry("menu", 12);
    log.CurrentSection = nullptr;
  }
  const std::string text = log.PageText();
  for (auto _ : state) WriteFileAtomic(folder + "once.htm", text);
}
BENCHMARK(BM_LogWriteFinalPageOnce)->Unit(benchmark::kMillisecond);

std::vector<std::string> Texts(int n) {
  std::vector<std::string> texts;
  for (int i = 0; i < n; ++i)
    texts.push_back(i % 3 == 0   ? "Page [#1] de [#2] - [#$auteur] le [#4]"
                    : i % 3 == 1 ? "Texte simple sans champ numero " + std::to_string(i)
                                 : "[#-1] > [#3] [#99] fin");
  return texts;
}

void BM_SubstituteFields(benchmark::State& state) {
  const auto texts = Texts(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(SubstituteFields(t));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SubstituteFields)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PlainCopy(benchmark::State& state) {
  const auto texts = Texts(static_cast<int>(state.range(0)));
  for (auto _ : state)
    for (const std::string& t : texts) benchmark::DoNotOptimize(std::string(t));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainCopy)->Arg(100000)->Unit(benchmark::kMillisecond);

// A project of `topics` topics under the project line whose ".key" file gives
// every topic two keywords: "ALPHA" in group "GRP" for one topic in three,
// "BETA" without a group for the others, and "COMMUN" for all.
struct TFilterProject {
  std::unique_ptr<TkaskVrProject> project;
  std::string file;
};

TFilterProject& FilterProject(int topics) {
  static std::map<int, TFilterProject> made;
  auto found = made.find(topics);
  if (found != made.end()) return found->second;
  for (auto& [n, other] : made) other.project->CloseProject();
  const std::string folder = TempFolder() + "filter" + std::to_string(topics) + "/";
  std::filesystem::remove_all(folder);
  const std::string work = folder + "work/";
  ForceFolder(work);
  SaveTextFile(work + "version.txt", ProgramFileVersion());
  CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
  InitTopicStore();
  TFilterProject& p = made[topics];
  const std::string base = folder + "Filtre/Filtre";
  ForceFolder(folder + "Filtre");
  if (!OpenTopicStore(base)) std::abort();
  TStringList lines;
  lines.SetText("Texte de la rubrique.");
  TkaskVrKeyWord keywords;
  for (int i = 0; i < topics; ++i) {
    const std::string title = "Rubrique " + std::to_string(i);
    TNewTopic t;
    t.Lines = &lines;
    AddTopic(title, 1, title, t);
    keywords.AddKeyWord(title, i % 3 == 0 ? "alpha" : "beta", "", i % 3 == 0 ? "GRP" : "");
    keywords.AddKeyWord(title, "commun", "", "");
  }
  CloseProjectStore();
  p.file = AnsiPath(FsPath(base + ".tbx"));
  keywords.SaveToFile(ChangeFileExt(p.file, ".key"));
  TProjectStartup startup;
  startup.WorkFolder = work;
  startup.ProgramFolder = DefaultProgramDataFolder();
  startup.ProgramName = "varnel";
  p.project = std::make_unique<TkaskVrProject>(startup);
  if (!p.project->OpenProject(p.file)) std::abort();
  return p;
}

// One evaluation of "key=" over the whole project: the ".key" file is read
// once, then each topic's keywords are tested; counters: topics selected.
void BM_EvaluateTopicFilterKey(benchmark::State& state) {
  const int topics = static_cast<int>(state.range(0));
  TFilterProject& p = FilterProject(topics);
  int selected = 0;
  for (auto _ : state) {
    TStringList in, out;
    p.project->EvaluateTopicFilter("key=ALPHA@GRP;COMMUN", &in, &out);
    p.project->InclusionCache->Clear();
    selected = in.Count();
  }
  state.counters["topics"] = topics;
  state.counters["selected"] = selected;
  state.SetItemsProcessed(state.iterations() * topics);
}
BENCHMARK(BM_EvaluateTopicFilterKey)->Arg(3000)->Arg(6000)->Arg(12000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
