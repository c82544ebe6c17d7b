// The project object at the size of a large project: opening and closing a
// project of 3,000 topics in 3 languages whose data file is 20 MB, and
// 100,000 object-property reads over 3,000 topics and 30 names, with an empty
// cache (each read goes to the properties file) and with a full one.
//
//   ./build/bench/project_object --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "bench_project.h"
#include "project/containers/kask_zip.h"
#include "project/object/vr_project.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/toolbox/object_properties.h"
#include "services/toolbox/program_version.h"

namespace fs = std::filesystem;

namespace {

const int kTopics = 3000;
const int kNames = 30;
const char* const kOtherLanguages[] = {"EN", "DE"};

// The lambda runs once, on first call, and empties any folder left by an earlier run; the returned
// path ends in "/" so callers append file names directly.
std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-project";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Text that compresses as a topic's text does.
std::string Text(std::size_t n, std::mt19937& rng) {
  static const char* words[] = {"rubrique", "projet", "aide", "<<FNT(Arial,10)>>", "lien", "image", "page", "texte",
                                "sommaire", "index", "\r\n", "fenetre", "titre", "chapitre"};
  std::string s;
  // Words are drawn with rng() % 14, which matches the 14 entries of the array, and half of them
  // get a number after them; the string is then cut to exactly n characters, so the last word may
  // be cut short.
  while (s.size() < n) {
    s += words[rng() % 14];
    s += rng() % 2 == 0 ? std::to_string(rng() % 100000) + " " : " ";
  }
  s.resize(n);
  return s;
}

// Titles are the keys by which topics are found again, both through GetTopicId and by
// ReadObjectProperty.
std::string Title(int i) { return "Rubrique " + std::to_string(i); }
std::string Name(int j) { return "_PROP" + std::to_string(j) + "_"; }

// The project object on its work folder, and the project made once.
struct TBenchProject {
  std::unique_ptr<TkaskVrProject> project;
  std::string file;

  // The project object has to exist first, because MakeProject opens it to add the language data
  // and properties.
  TBenchProject() {
    project = MakeBenchProjectObject(Folder() + "work/");
    MakeProject();
  }

  void MakeProject() {
    ForceFolder(Folder() + "Grand");
    const std::string base = Folder() + "Grand/Grand";
    file = base + ".TBX";
    std::mt19937 rng(1);
    // The topics are written through the topic store directly; CloseProjectStore releases the
    // files before the project object opens them.
    if (!OpenTopicStore(base)) std::abort();
    TStringList lines;
    for (int i = 0; i < kTopics; ++i) {
      lines.SetText(Text(800, rng));
      TNewTopic t;
      t.Lines = &lines;
      AddTopic(Title(i), 1, "t" + std::to_string(i), t);
    }
    CloseProjectStore();

    if (!project->OpenProject(file)) std::abort();
    project->SetProjectLanguages("EN \"English\"\r\nDE \"Deutsch\"");
    TkaskZIP& data = *project->DataArchive;
    TStringList statuses, toc;
    for (int i = 0; i < kTopics; ++i) {
      const std::string id = project->GetTopicId(Title(i));
      project->SetTopicProperty(Title(i), "cursor_pos", std::to_string(i));
      statuses.Add(id + "=" + std::to_string(i % 5));
      toc.Add(id + "=Topic " + std::to_string(i));
      // Each topic gets a 10,000-character text for each of the two other languages: 3,000 × 2 ×
      // 10,000 = 60 million characters before compression.
      for (const char* code : kOtherLanguages) {
        TMemoryStream text(Text(10000, rng));
        data.AddStream("lang/" + id + "/" + code, &text);
      }
    }
    data.AddStrings("data/statut.txt", statuses);
    for (const char* code : kOtherLanguages) {
      data.AddStrings(std::string("data/statut.txt.") + code, statuses);
      data.AddStrings(std::string("lang/") + code + "-toc", toc);
    }
    // Properties: a third of the names set on each topic, a sixth as project defaults.
    TIniFile32& ini = *project->GetTopicPropertiesIni();
    // AutoSave is off so the 30,000 writes stay in memory; UpdateFile writes them once, then
    // AutoSave is restored.
    ini.AutoSave = false;
    // j runs from i % 3 in steps of 3, so each topic gets 10 of the 30 names; the defaults under
    // "objets." are names 0, 5, …, 25, six in all.
    for (int i = 0; i < kTopics; ++i)
      for (int j = i % 3; j < kNames; j += 3)
        ini.WriteString("objets." + project->GetTopicId(Title(i)), Name(j), "valeur " + std::to_string(i * kNames + j));
    for (int j = 0; j < kNames; j += 5) ini.WriteString("objets.", Name(j), "defaut " + std::to_string(j));
    ini.UpdateFile();
    ini.AutoSave = true;
    // The project is left closed, so each benchmark opens it itself.
    project->CloseProject();
  }
};

TBenchProject& Bench() {
  static TBenchProject bench;
  return bench;
}

void BM_OpenAndCloseProject(benchmark::State& state) {
  TBenchProject& b = Bench();
  for (auto _ : state) {
    // A failed open still reaches CloseProject, so the next iteration starts from a closed
    // project.
    if (!b.project->OpenProject(b.file)) state.SkipWithError("project did not open");
    b.project->CloseProject();
  }
  state.counters["dat_MB"] = static_cast<double>(FileSizeOf(ChangeFileExt(b.file, ".dat"))) / 1e6;
  state.counters["topics"] = kTopics;
}
BENCHMARK(BM_OpenAndCloseProject)->Unit(benchmark::kMillisecond);

// 100,000 reads: each topic's 30 names once (90,000 distinct properties),
// then 10,000 reads again.
void ReadProperties(benchmark::State& state, bool warm) {
  TBenchProject& b = Bench();
  // A project left closed, for example by BM_OpenAndCloseProject, is reopened; an open one is
  // kept.
  if (b.project->ProjectFile.empty() && !b.project->OpenProject(b.file)) state.SkipWithError("project did not open");
  std::vector<std::string> titles, names;
  for (int i = 0; i < kTopics; ++i) titles.push_back(Title(i));
  for (int j = 0; j < kNames; ++j) names.push_back(Name(j));
  auto readAll = [&] {
    std::size_t total = 0;
    // Read k uses topic k % 3000 and name (k / 3000) % 30: k = 3001 gives topic 1, name 1. The
    // reads from k = 90,000 on give names 0 to 3 again.
    for (int k = 0; k < 100000; ++k)
      total += ReadObjectProperty(titles[static_cast<std::size_t>(k % kTopics)], names[static_cast<std::size_t>((k / kTopics) % kNames)]).size();
    return total;
  };
  // The cache starts empty in both modes. In warm mode, one pass fills it before the timed loop.
  b.project->PropertyCache->Clear();
  if (warm) readAll();
  for (auto _ : state) {
    if (!warm) {
      // In cold mode, the clear runs with the timer paused, so only the reads are measured.
      state.PauseTiming();
      b.project->PropertyCache->Clear();
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(readAll());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ReadObjectPropertyCold(benchmark::State& state) { ReadProperties(state, false); }
void BM_ReadObjectPropertyWarm(benchmark::State& state) { ReadProperties(state, true); }
BENCHMARK(BM_ReadObjectPropertyCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadObjectPropertyWarm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
