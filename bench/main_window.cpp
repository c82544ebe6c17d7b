// The main window on a large project: opening a project of 5,000 topics until
// its tree is drawn and its first topic shown, the check of its files that
// opening begins with and the recovery copies it makes; the time from a click
// on a topic of 500 KB to its text in the source editor; and the cost of one
// keystroke typed into that topic (1,000 keystrokes per round), and the
// window's own share of it.
//
//   ./build/bench/main_window --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTreeWidget>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>

#include "bench/bench_project.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_form_services.h"
#include "mainwindow/main_state.h"
#include "mainwindow/program_entry.h"
#include "platform/scintilla/qscintilla.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/recovery_copies.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/app_ini.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/program_version.h"

namespace fs = std::filesystem;

namespace {

const int kTopics = 5000;
const std::size_t kBigTopic = 500 * 1024;

std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-main-window";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Text with markup, as topics hold it, in lines.
std::string Text(std::size_t n, std::mt19937& rng) {
  static const char* words[] = {"rubrique", "projet", "<<FNT(-,-,-,G:aide)>>", "<<JMP(lien,Rubrique 3)>>",
                                "image",    "page",   "texte",                 "sommaire",
                                "<<¶>>",    "\r\n",   "fenetre",               "titre"};
  std::string s;
  while (s.size() < n) {
    s += words[rng() % 12];
    s += " ";
  }
  s.resize(n);
  return s;
}

// A user with an installed work folder, the project made once, and the main window.
struct TBenchWindow {
  std::string file;
  std::unique_ptr<TMainForm> form;
  std::string bigTitle = "Rubrique 2500";

  TBenchWindow() {
    setenv("XDG_DATA_HOME", (Folder() + "data").c_str(), 1);
    const std::string work = Folder() + "data/Varnel/";
    ForceFolder(work + "SYSTEM.VRN");
    SaveTextFile(work + "version.txt", ProgramFileVersion());
    CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
    CopyFileForced(DefaultProgramDataFolder() + "varnel.ini.start", work + "varnel.ini");
    {
      // No question at closing, no version check: the measurement stays in the window.
      TIniFile32 ini(work + "varnel.ini");
      ini.WriteBool("CONFIG", "OnCloseBackup", false);
      ini.WriteBool("CONFIG", "Auto backup", false);
    }
    MakeProject();
    TMainFormStart start;
    start.ProgramFolder = Folder();
    start.ProgramFile = Folder() + "varnel";
    start.DataFolder = DefaultProgramDataFolder();
    start.Restart = [] {};
    form = std::make_unique<TMainForm>(start);
    form->AskUser = [](const std::string&, TMsgDlgType, TMsgDlgButtons) { return mrNo; };
    form->NewVersionOffered = [] { return false; };
    // A user with no known project is offered a new one in a modal dialog at
    // the window's first activation, which would hold the measurement there.
    KnownProjectCount = 1;
    form->resize(1200, 800);
    form->show();
    QApplication::processEvents();
  }

  void MakeProject() {
    ForceFolder(Folder() + "Grand");
    const std::string base = Folder() + "Grand/Grand";
    file = base + ".TBX";
    std::mt19937 rng(1);
    InitTopicStore();
    if (!OpenTopicStore(base)) std::abort();
    TStringList lines;
    // Chapters of 50 topics each, so the tree has depth.
    int chapter = 0;
    for (int i = 0; i < kTopics; ++i) {
      const std::string title = "Rubrique " + std::to_string(i);
      lines.SetText(title == bigTitle ? Text(kBigTopic, rng) : Text(600, rng));
      TNewTopic t;
      t.Lines = &lines;
      const int line = AddTopic(title, i % 50 == 0 ? 1 : chapter, "t" + std::to_string(i), t);
      if (i % 50 == 0) chapter = line;
    }
    CloseProjectStore();
  }

  void Open() {
    if (!form->Project->OpenProject(file)) std::abort();
  }
  void Close() { form->Project->CloseProject(); }
  int LineOf(const std::string& title) { return BenchOutline().GetTextItem(title); }
  void Click(int line) { form->TreePanel().IndexRubrique->setCurrentItem(form->TreeItemAt(line)); }
};

TBenchWindow& Window() {
  static TBenchWindow window;
  return window;
}

void BM_OpenProjectToFilledTree(benchmark::State& state) {
  TBenchWindow& w = Window();
  for (auto _ : state) {
    w.Open();
    QApplication::processEvents();
    if (w.form->TreeDrawnCount() != kTopics + 1) state.SkipWithError("tree not filled");
    state.PauseTiming();
    w.Close();
    state.ResumeTiming();
  }
  state.counters["topics"] = kTopics;
}
BENCHMARK(BM_OpenProjectToFilledTree)->Unit(benchmark::kMillisecond)->Iterations(5);

// The opening's share that checks the project's files before it counts as
// open (and again before the recovery copies): the project file's structure,
// the store's size and the chain fields of the records named.
void BM_CheckProjectFilesBeforeOpening(benchmark::State& state) {
  TBenchWindow& w = Window();
  const std::string base = ChangeFileExt(w.file, "");
  for (auto _ : state)
    if (!ProjectFilesSound(base)) state.SkipWithError("project refused");
  state.counters["topics"] = kTopics;
}
BENCHMARK(BM_CheckProjectFilesBeforeOpening)->Unit(benchmark::kMillisecond);

// What "Auto backup" adds to an opening: the recovery copies of the project's
// files (a store of 44 MB here), each written whole and renamed over the last.
void BM_MakeRecoveryCopies(benchmark::State& state) {
  TBenchWindow& w = Window();
  TIniFile32* ini = GetAppIni();
  ini->WriteBool("CONFIG", "Auto backup", true);
  const std::string base = ChangeFileExt(w.file, "");
  for (auto _ : state) MakeRecoveryCopies(base);
  ini->WriteBool("CONFIG", "Auto backup", false);
  if (FileSizeOf(base + ".HD~") != FileSizeOf(base + ".HDT")) state.SkipWithError("no copy made");
  state.counters["store_MB"] = static_cast<double>(FileSizeOf(base + ".HDT")) / 1e6;
}
BENCHMARK(BM_MakeRecoveryCopies)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ClickToText500KB(benchmark::State& state) {
  TBenchWindow& w = Window();
  w.Open();
  const int big = w.LineOf(w.bigTitle);
  const int small = w.LineOf("Rubrique 7");
  for (auto _ : state) {
    w.Click(big);
    QApplication::processEvents();
    if (w.form->EditorViews().Page->length() < static_cast<int>(kBigTopic) - 1) state.SkipWithError("text not shown");
    state.PauseTiming();
    w.Click(small);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["topic_KB"] = static_cast<double>(kBigTopic) / 1024;
  w.Close();
}
BENCHMARK(BM_ClickToText500KB)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Keystrokes(benchmark::State& state) {
  TBenchWindow& w = Window();
  w.Open();
  w.Click(w.LineOf(state.range(0) != 0 ? w.bigTitle : std::string("Rubrique 7")));
  QApplication::processEvents();
  QsciScintilla* page = w.form->EditorViews().Page;
  page->setCursorPosition(200, 0);
  QWidget* target = page->viewport();
  const int keys = 1000;
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < keys; ++k) {
      const QChar c = QChar('a' + k % 26);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A + k % 26, Qt::NoModifier, QString(c));
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + k % 26, Qt::NoModifier, QString(c));
      QApplication::sendEvent(page, &press);
      QApplication::sendEvent(page, &release);
      // Every keystroke is followed by a pass of the event loop (painting), as typing is.
      QApplication::processEvents();
    }
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (void)target;
  state.counters["per_keystroke_us"] = seconds * 1e6 / static_cast<double>(state.iterations() * keys);
  state.SetItemsProcessed(state.iterations() * keys);
  w.Close();
}
// Argument 1: in the 500 KB topic; 0: in a topic of 600 bytes.
BENCHMARK(BM_Keystrokes)->Unit(benchmark::kMillisecond)->Iterations(3)->Arg(1)->Arg(0);

// The window's own share of a keystroke: the source editor's change handler
// (undo states, the topic marked for publication in the compile INI, kept in
// memory, and the link mode).
void BM_PageChangeHandler(benchmark::State& state) {
  TBenchWindow& w = Window();
  w.Open();
  w.Click(w.LineOf(w.bigTitle));
  QApplication::processEvents();
  for (auto _ : state) w.form->PageChange();
  state.SetItemsProcessed(state.iterations());
  w.Close();
}
BENCHMARK(BM_PageChangeHandler)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // As in the program, the web engine's module and the OpenGL context it
  // shares are made with the first page shown, not with the application.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Window().form.reset();
  benchmark::Shutdown();
  return 0;
}
