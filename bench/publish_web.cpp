// Web publication benchmarks.
//
// BM_PublishWeb: the publish driver's topic loop over a project of small
// topics in memory with the writer of titles: folders, cleaning, one page per
// topic, the changed-pages list at the end. 1,000, 5,000 and 20,000 topics;
// the output folder is emptied before each round. Counters: topics per
// second, folder scans of the path layer per run (a few, whatever the size),
// and the process's peak resident memory.
//
// BM_PublishProjectWeb: the same run over a real project of 1,000 topics
// opened by the project object, counting the files of the project and work
// folders that the run rewrites (INI files among them) while it lasts.
//
// The side-by-side with a static-site generator (bench/publish_web_hugo.sh)
// runs this program once per process:
//   publish_web --make N FOLDER   writes FOLDER/web-N (a project of N topics
//                                 made by the topic store: font runs, jumps,
//                                 a picture, about 1.9 KB of markup each) and
//                                 FOLDER/hugo-N (the same text as Markdown)
//   publish_web --once N FOLDER tidy|notidy
//                                 publishes FOLDER/web-N to the web through
//                                 the publish command, Tidy on or off, as the
//                                 author's settings otherwise stand
//
//   ./build-bench/bench/publish_web --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>

#include "app/composition_root.h"
#include "bench_project.h"
#include "bench_publish_project.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/publish_command.h"
#include "publish/engine/publish_driver.h"
#include "publish/engine/vr_publish_project.h"
#include "publish/links/jumps.h"
#include "publish/objects/object_renderers.h"
#include "publish/renderers/text_renderers.h"
#include "samples/sample_project.h"
#include "services/files/folder_lookup.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/text/encoding.h"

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


// The generated project and its Markdown twin. Every topic holds a heading,
// five paragraphs of French words with bold, italic and coloured runs, two
// jumps to other topics and the shared picture: about 1.9 KB of markup. The
// Markdown says the same with the same emphasis, links and picture (the
// coloured runs as inline HTML, which the generator passes through).
struct TTopicTwin {
  std::string Markup;    // Windows-1252, CR LF
  std::string Markdown;  // UTF-8
};

const char* const kWords[] = {"la",      "rubrique", "d\xE9" "crit", "le",       "projet",  "et",
                              "chaque",  "page",     "de",       "l'aide",   "en",      "ligne",
                              "avec",    "des",      "liens",    "vers",     "autres",  "fen\xEAtres",
                              "un",      "sommaire", "index",    "\xE9" "crit", "par",   "auteur",
                              "pour",    "lecteur",  "mise",     "forme",    "th\xE8me", "publi\xE9" "e"};

std::string Words(std::mt19937& rng, int count) {
  std::string t;
  for (int i = 0; i < count; ++i) t += std::string(i ? " " : "") + kWords[rng() % std::size(kWords)];
  return t;
}

TTopicTwin MakeTopicTwin(int i, int topics, std::mt19937& rng) {
  TTopicTwin t;
  const std::string title = "Rubrique " + std::to_string(i);
  t.Markup = "<<FNT(Arial,14,$804000,G:" + title + ")>>\r\n";
  t.Markdown = "## " + title + "\n\n";
  for (int p = 0; p < 5; ++p) {
    std::string m, d;
    auto plain = [&](int n) {
      const std::string w = Words(rng, n);
      m += w;
      d += AnsiToUtf8(w);
    };
    plain(17);
    const std::string bold = Words(rng, 3);
    m += " <<FNT(-,-,-,G:" + bold + ")>> ";
    d += " **" + AnsiToUtf8(bold) + "** ";
    plain(14);
    const std::string italic = Words(rng, 2);
    m += " <<FNT(-,-,-,I:" + italic + ")>> ";
    d += " *" + AnsiToUtf8(italic) + "* ";
    plain(8);
    if (p == 1 || p == 3) {
      const int target = 1 + static_cast<int>(rng() % static_cast<unsigned>(topics));
      const std::string text = "la rubrique " + std::to_string(target);
      m += ", voir <<JMP(" + text + ",Rubrique " + std::to_string(target) + ")>>";
      d += ", voir [" + text + "](rubrique_" + std::to_string(target) + ".html)";
    }
    if (p == 2) {
      const std::string coloured = Words(rng, 2);
      m += " <<FNT(-,-,$0000C0,-:" + coloured + ")>>";
      d += " <span style=\"color:#C00000\">" + AnsiToUtf8(coloured) + "</span>";
    }
    m += " ";
    d += " ";
    plain(8);
    t.Markup += m + ".\r\n";
    t.Markdown += d + ".\n\n";
    if (p == 1) {
      t.Markup += "<<BMP(C,schema.png)>>\r\n";
      t.Markdown += "![](images/schema.png)\n\n";
    }
  }
  return t;
}

const char* const kHugoConfig =
    "baseURL = \"http://localhost/\"\n"
    "uglyURLs = true\n"
    "relativeURLs = true\n"
    "disableKinds = [\"taxonomy\", \"term\", \"RSS\", \"sitemap\", \"robotsTXT\", \"404\"]\n"
    "[markup.goldmark.renderer]\n"
    "unsafe = true\n";
// A page as the system frames one: title, style sheet, the text, links to
// the contents; the home page lists every page as the contents page does.
const char* const kHugoSingle =
    "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\" />"
    "<title>{{ .Title }}</title><link rel=\"stylesheet\" href=\"defaut.css\" /></head>\n"
    "<body><p><a href=\"index.html\">Sommaire</a></p>\n{{ .Content }}\n</body></html>\n";
const char* const kHugoList =
    "<!DOCTYPE html>\n<html lang=\"fr\"><head><meta charset=\"utf-8\" />"
    "<title>Sommaire</title><link rel=\"stylesheet\" href=\"defaut.css\" /></head>\n"
    "<body><ul>{{ range .Site.RegularPages }}<li><a href=\"{{ .RelPermalink }}\">{{ .Title }}</a></li>"
    "{{ end }}</ul></body></html>\n";

// FOLDER/web-N/web-N.TBX and FOLDER/hugo-N; a project made before is made
// again. False when the store cannot be written.
bool MakeTwins(const std::string& root, int topics) {
  const std::string name = "web-" + std::to_string(topics);
  const std::string folder = root + name + "/";
  const std::string site = root + "hugo-" + std::to_string(topics) + "/";
  fs::remove_all(folder);
  fs::remove_all(site);
  ForceFolder(folder + "IMAGES.VRN");
  ForceFolder(site + "content");
  ForceFolder(site + "layouts/_default");
  ForceFolder(site + "static/images");
  const std::string picture = SamplePicturePng();
  WriteFileAtomic(folder + "IMAGES.VRN/schema.png", picture);
  WriteFileAtomic(site + "static/images/schema.png", picture);
  WriteFileAtomic(site + "config.toml", kHugoConfig);
  WriteFileAtomic(site + "layouts/_default/single.html", kHugoSingle);
  WriteFileAtomic(site + "layouts/_default/list.html", kHugoList);
  const std::string sheet = DefaultProgramDataFolder() + "SYSTEM.VRN/CSS/defaut.css";
  if (FileExists(sheet)) {
    CopyFileForced(sheet, folder + name + ".css");
    CopyFileForced(sheet, site + "static/defaut.css");
  }
  InitTopicStore();
  if (!OpenTopicStore(folder + name)) return false;
  std::mt19937 rng(1);
  std::size_t bytes = 0;
  {
    TTopicStoreEdit edit(TopicStore());
    TStringList lines;
    for (int i = 1; i <= topics; ++i) {
      const TTopicTwin twin = MakeTopicTwin(i, topics, rng);
      bytes += twin.Markup.size();
      lines.SetText(twin.Markup);
      TNewTopic t;
      t.Lines = &lines;
      const std::string title = "Rubrique " + std::to_string(i);
      if (AddTopic(title, 1, "r" + std::to_string(i), t) < 0) return false;
      WriteFileAtomic(site + "content/rubrique_" + std::to_string(i) + ".md",
                      "---\ntitle: \"" + title + "\"\n---\n" + twin.Markdown);
    }
    if (!edit.Commit()) return false;
  }
  StoreLists().PictureList.Add("schema.png");
  CloseProjectStore();
  if (FileExists(folder + name + ".css")) {
    TIniFile32 cfg(folder + name + ".cfg");
    cfg.WriteString("CSS", "c0", name + ".css");
    cfg.WriteString("CSS.media", name + ".css", "screen");
  }
  std::printf("%d topics, %zu bytes of markup on average\n", topics, bytes / static_cast<std::size_t>(topics));
  return true;
}

// Publishes FOLDER/web-N to the web with the publish command, the author's
// settings but for Tidy and the page opened after the run. True when every
// topic has its page.
bool PublishTwin(const std::string& root, int topics, bool tidy) {
  using TClock = std::chrono::steady_clock;
  const auto seconds = [](TClock::time_point from, TClock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
  };
  const auto start = TClock::now();
  const std::string name = "web-" + std::to_string(topics);
  std::unique_ptr<TkaskVrProject> object = MakeBenchProjectObject(root + "work/");
  if (!object->OpenProject(AnsiPath(FsPath(root + name + "/" + name + ".TBX")))) return false;
  TIniFile32* ini = GetAppIni();
  ini->WriteBool(object->GetProjectName(), "tidy", tidy);
  ini->WriteBool(object->GetProjectName(), "HTML auto-test", false);
  const auto opened = TClock::now();
  PublishProject(1, otWeb, 0);
  const auto published = TClock::now();
  // Pages are named after the topics' titles; the first topic's takes the
  // start page's name.
  int pages = FileExists(object->ProjectFolder + "HTML/index2.htm");
  for (int i = 2; i <= topics; ++i)
    pages += FileExists(object->ProjectFolder + "HTML/rubrique_" + std::to_string(i) + ".htm");
  const auto counted = TClock::now();
  object->CloseProject();
  const auto closed = TClock::now();
  // The phases, for a reader who wants the publication apart from opening
  // and closing the project.
  std::fprintf(stderr, "open %.3f s, publish %.3f s, close %.3f s\n", seconds(start, opened),
               seconds(opened, published), seconds(counted, closed));
  if (pages != topics) std::fprintf(stderr, "%d pages of %d topics written\n", pages, topics);
  return pages == topics;
}

}  // namespace

int main(int argc, char** argv) {
  const bool make = argc == 4 && std::strcmp(argv[1], "--make") == 0;
  const bool once = argc == 5 && std::strcmp(argv[1], "--once") == 0;
  // The picture is drawn with fonts: making the project needs the GUI
  // application, without a display.
  if (make && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::unique_ptr<QCoreApplication> app =
      make ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  // The project's routines (page names among them) reach the open project
  // through the links the program installs at start.
  WireEngine();
  // The renderers of font runs, pictures, jumps and objects, as the program
  // registers them at start.
  RegisterTextAndPictureRenderers();
  RegisterLinkRenderers();
  RegisterObjectRenderers();
  if (make || once) {
    const int topics = std::atoi(argv[2]);
    const std::string root = IncludeTrailingPathDelimiter(argv[3]);
    ForceFolder(root);
    if (make) return MakeTwins(root, topics) ? 0 : 1;
    return PublishTwin(root, topics, std::strcmp(argv[4], "tidy") == 0) ? 0 : 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
