// A topic of 200 KB through the visual editor over the real web engine
// (offscreen): from TWysiwyg::SetMarkup (editor HTML, the page written and
// loaded, the core ready) to TWysiwyg::GetMarkup (the page written back, and
// converted to markup when the author changed it). 20 runs, each with a topic
// that differs from the one before (so that the page loads every time); the
// median and the 95th percentile are reported, with the page left as loaded
// and with the page changed before the read.
//
//   QT_QPA_PLATFORM=offscreen QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"
//       ./build/bench/visual_editor
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"
#include "editor/visual/visual_editor.h"

namespace {

// Lets the events run until `done` holds or `ms` have passed.
template <typename Done>
bool WaitFor(Done done, int ms) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

std::string Topic(int run) {
  const std::string piece =
      "<<ALIGNE : ,Centr\xE9>>Un <<FNT(-,-,-,G:)>>texte<<FNT(END)>> avec <<FNT(-,-,-,I:)>>des mots<<FNT(END)>> et "
      "<<MCR(EF(http://exemple.fr):un lien)>>.<<\xB6>>\r\n"
      "<<TABLE.grille:100,250!BORDER,Left,,Prix=@Top,1>><<TR.:>><<TD.:>>a<</TD>><<TD.:>>b<</TD>><</TR>>"
      "<<TR.:>><<TD.:>>c<</TD>><<TD.:>>d<</TD>><</TR>><</TABLE>>\r\n"
      "<<WEB(ul)>>\r\n<<WEB(li)>>premier<<WEB(</li>)>>\r\n<<WEB(li)>>second<<WEB(</li>)>>\r\n<<WEB(/ul)>>\r\n"
      "<<#IF(WEB)>>pour le web<<#END>> <<BTN(Suite|Accueil)>> <<&8364>> fin de ligne\r\n";
  std::string text = "Essai " + std::to_string(run) + "\r\n";
  while (text.size() < 200 * 1024) text += piece;
  return text;
}

void SetMarkupToGetMarkup(benchmark::State& state) {
  QWidget window;
  window.resize(1024, 768);
  auto* layout = new QVBoxLayout(&window);
  auto* panel = new QWidget(&window);
  layout->addWidget(panel);
  window.show();
  TWysiwyg editor(panel);
  TkaskMshtml& host = editor.Form().Host();
  host.CallTimeoutMs = 60000;
  host.LoadTimeoutMs = 120000;
  // The first page starts the engine's helper process: not counted.
  editor.SetMarkup(Topic(-1));
  WaitFor([&] { return host.HasDocument(); }, 120000);
  std::vector<double> samples;
  double loading = 0, reading = 0;
  int run = 0;
  for (auto _ : state) {
    const std::string markup = Topic(run++);
    QElapsedTimer timer;
    timer.start();
    editor.SetMarkup(markup);
    if (!WaitFor([&] { return host.HasDocument(); }, 120000)) state.SkipWithError("page not loaded");
    const qint64 loaded = timer.nsecsElapsed();
    loading += static_cast<double>(loaded) / 1e6;
    if (state.range(0) == 1) {
      // The author changed the page (one character, put in by the host and
      // not counted): the read converts the whole page back to markup.
      host.SelectRange(0, 0);
      host.InsertHtml("x");
    }
    QElapsedTimer read;
    read.start();
    std::string back;
    if (!editor.GetMarkup(back) || back.empty()) state.SkipWithError("no markup read back");
    const qint64 readNs = read.nsecsElapsed();
    reading += static_cast<double>(readNs) / 1e6;
    const double seconds = static_cast<double>(loaded + readNs) / 1e9;
    state.SetIterationTime(seconds);
    samples.push_back(seconds * 1000.0);
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p95_ms"] = samples[std::min(samples.size() - 1, (samples.size() * 95 + 99) / 100 - 1)];
    // Of the mean: the page loaded, and the page read back as markup.
    state.counters["load_ms"] = loading / static_cast<double>(samples.size());
    state.counters["read_ms"] = reading / static_cast<double>(samples.size());
  }
}

}  // namespace

// 0: the page read back as loaded (an unchanged page gives back the markup it
// was made of); 1: the page changed before it is read.
BENCHMARK(SetMarkupToGetMarkup)->Arg(0)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
