// Switching tabs with a topic of 50 components on show, until the page is
// displayed: the topic views' "Édition" to "A" (the topic laid out and drawn
// by the preview), and the ribbon's tabs to the topic page. Each run is timed
// alone; the median and the 95th percentile of 20 runs are the counters.
//
//   ./build/bench/view_switch --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given. No view of the web engine
// is made: the visual editor is not installed (the source view is shown) and
// neither the "Html" nor the "PDF" tab is entered, so the engine's start-up
// is never part of a measurement.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "app/composition_root.h"
#include "mainwindow/main_form.h"
#include "mainwindow/main_state.h"
#include "mainwindow/ribbon/ribbon.h"
#include "mainwindow/topic_preview_pane.h"
#include "project/object/editor_bridge.h"
#include "project/object/vr_project.h"
#include "project/store/outline.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"
#include "services/ini/ini_file.h"
#include "services/toolbox/program_version.h"
#include "services/windows/main_window_commands.h"
#include "topic/markup/image_topic.h"

namespace fs = std::filesystem;

namespace {

constexpr int kComponents = 50;
constexpr int kRuns = 20;
const char* const kTopic = "Cinquante composants";

std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-view-switch";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// A topic of paragraphs, each with a component of the shipped scripts
// between formatted words.
std::string ComponentsTopic() {
  static const char* scripts[] = {"expand.spr:titre=Plus,texte=D\xE9tails", "faq.spr:question=Pourquoi",
                                  "definition.spr:mot=Rubrique", "highlight-info.spr:texte=Attention",
                                  "autotitre.spr:niveau=2"};
  std::string text;
  for (int i = 0; i < kComponents; ++i) {
    text += "Paragraphe " + std::to_string(i + 1) + " avec <<FNT(-,-,-,G:du gras)>> et un composant : ";
    text += "<<REF(" + std::string(scripts[i % 5]) + ")>>";
    text += " puis la suite du texte de la rubrique.\r\n";
  }
  return text;
}

struct TBenchWindow {
  std::string file;
  std::unique_ptr<TMainForm> form;

  TBenchWindow() {
    setenv("XDG_DATA_HOME", (Folder() + "data").c_str(), 1);
    const std::string work = Folder() + "data/Varnel/";
    ForceFolder(work + "SYSTEM.VRN");
    SaveTextFile(work + "version.txt", ProgramFileVersion());
    CopyFolderTree(DefaultProgramDataFolder() + "SYSTEM.VRN/", work + "SYSTEM.VRN/");
    CopyFileForced(DefaultProgramDataFolder() + "varnel.ini.start", work + "varnel.ini");
    MakeProject();
    {
      TIniFile32 ini(work + "varnel.ini");
      ini.WriteBool("CONFIG", "OnCloseBackup", false);
      ini.WriteBool("CONFIG", "Auto backup", false);
      // The first activation opens this project (without one, it would
      // offer to make a project, in a dialog of the web engine).
      ini.WriteString("CONFIG", "Projet ouvert", file);
    }
    WireLayers();
    // The visual editor is a page of the web engine: without it the editing
    // view is the source editor alone.
    SetEditorMaker(nullptr);
    TMainFormStart start;
    start.ProgramFolder = Folder();
    start.ProgramFile = Folder() + "varnel";
    start.DataFolder = DefaultProgramDataFolder();
    start.Restart = [] {};
    form = std::make_unique<TMainForm>(start);
    form->AskUser = [](const std::string&, TMsgDlgType, TMsgDlgButtons) { return mrNo; };
    form->NewVersionOffered = [] { return false; };
    form->FirstActivationWait = 0;
    form->resize(1200, 800);
    form->show();
    QApplication::processEvents();
    if (!MainWindowCommands().IsProjectOpen()) std::abort();
    form->EditorViews().TabEdition->setCurrentIndex(1);
    const int line = TopicStore().IndexRubrique.GetTextItem(kTopic);
    form->TreePanel().IndexRubrique->setCurrentItem(form->TreeItemAt(line));
    QApplication::processEvents();
    if (form->Project->CurrentTopic != kTopic) std::abort();
  }

  void MakeProject() {
    ForceFolder(Folder() + "Composants");
    const std::string base = Folder() + "Composants/Composants";
    file = base + ".TBX";
    InitTopicStore();
    if (!OpenTopicStore(base)) std::abort();
    TStringList lines;
    TNewTopic t;
    t.Lines = &lines;
    lines.SetText("Accueil du projet.");
    AddTopic("Accueil", 1, "accueil", t);
    lines.SetText(ComponentsTopic());
    AddTopic(kTopic, 1, "composants", t);
    CloseProjectStore();
  }
};

TBenchWindow& Window() {
  static TBenchWindow window;
  return window;
}

void Percentiles(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) {
    const std::size_t rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(ms.size())));
    return ms[std::min(ms.size(), std::max<std::size_t>(rank, 1)) - 1];
  };
  state.counters["median_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["components"] = kComponents;
}

// "Édition" to "A": the topic saved, loaded into the preview, laid out to
// the pane's width and drawn.
void BM_EditToPreviewView(benchmark::State& state) {
  TBenchWindow& w = Window();
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    w.form->EditorViews().Flatpage->setCurrentIndex(1);
    w.form->EditorViews().apercu->viewport()->repaint();
    QApplication::processEvents();
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    if (w.form->MainTopic->GetItemCount() < kComponents) state.SkipWithError("topic not drawn");
    w.form->EditorViews().Flatpage->setCurrentIndex(0);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  Percentiles(state, runs);
}
BENCHMARK(BM_EditToPreviewView)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

// A ribbon tab to the topic page ("Rubriques"): the page of the tab left
// released, the topic page made for the topic on show and painted.
void BM_RibbonTabToTopicPage(benchmark::State& state) {
  TBenchWindow& w = Window();
  TRibbon& ribbon = *w.form->Ribbon;
  std::vector<double> runs;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ribbon.SelectTab(TRibbon::TabTopic);
    if (ribbon.ActivePage() != nullptr) ribbon.ActivePage()->repaint();
    QApplication::processEvents();
    runs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    state.PauseTiming();
    if (ribbon.ActiveTab() != TRibbon::TabTopic) state.SkipWithError("tab not shown");
    ribbon.SelectTab(TRibbon::TabProject);
    QApplication::processEvents();
    state.ResumeTiming();
  }
  Percentiles(state, runs);
}
BENCHMARK(BM_RibbonTabToTopicPage)->Unit(benchmark::kMillisecond)->Iterations(kRuns);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Window().form.reset();
  UnwireLayers();
  benchmark::Shutdown();
  return 0;
}
