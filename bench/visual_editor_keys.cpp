// The visual editor's cost of one key: from the key sent to the page until
// the editor's toolbar state for it is applied, over 200 keys typed into a
// topic of 500, 1,000 and 2,000 paragraphs, and into one of 1,000
// paragraphs holding 1,000 bookmark anchors. Reported: the 95th percentile
// and the median in milliseconds, and the round trips to the page per key.
//
//   xvfb-run -a ./build-bench/bench/visual_editor_keys --benchmark_counters_tabular=true
//
// Offscreen unless a display is given; as root the web engine needs
// QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/visual/design_host.h"
#include "editor/visual/editing_page.h"

namespace {

constexpr int kKeys = 200;

void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

std::string Topic(int paragraphs, int anchors) {
  std::string html;
  for (int i = 0; i < paragraphs; ++i) {
    html += "<p>Paragraphe " + std::to_string(i) + " de la rubrique, avec <strong>du gras</strong> et du texte.";
    if (i < anchors) html += "<a class=\"vr-signet-link\" name=\"s" + std::to_string(i) + "\" vr=\"icb:\"></a>";
    html += "</p>";
  }
  return html;
}

struct TEditorWindow {
  QWidget window;
  TEditeurSemantique* form = nullptr;
  TEditorWindow() {
    window.resize(900, 700);
    auto* layout = new QVBoxLayout(&window);
    form = new TEditeurSemantique(&window);
    layout->addWidget(form);
    window.show();
    form->Host().LoadTimeoutMs = 120000;
    form->Host().CallTimeoutMs = 30000;
  }
};

// Made with the first benchmark, gone before the application object.
std::unique_ptr<TEditorWindow> editor;

void TypeKeys(benchmark::State& state, int paragraphs, int anchors) {
  if (!editor) editor = std::make_unique<TEditorWindow>();
  TEditeurSemantique& form = *editor->form;
  const int generation = form.LoadDocument(Topic(paragraphs, anchors));
  if (!WaitFor([&] { return form.Host().HasDocument() && form.Host().Generation() == generation; }, 120000)) {
    state.SkipWithError("the page did not load");
    return;
  }
  form.FormActivate();
  QWidget* view = form.Host().View();
  view->setFocus();
  Spin(200);
  QWidget* keys = view->focusProxy() != nullptr ? view->focusProxy() : view;
  // The caret in the middle of the topic.
  form.Host().SelectRange(paragraphs * 30, 0);
  std::vector<double> ms;
  int trips = 0;
  for (auto _ : state) {
    ms.clear();
    trips = 0;
    for (int i = 0; i < kKeys; ++i) {
      const QString letter(QChar('a' + i % 26));
      const int before = form.Host().EventsHandled;
      const int tripsBefore = form.Host().RoundTrips;
      QElapsedTimer t;
      t.start();
      QKeyEvent press(QEvent::KeyPress, Qt::Key_A + i % 26, Qt::NoModifier, letter);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + i % 26, Qt::NoModifier, letter);
      QApplication::sendEvent(keys, &press);
      QApplication::sendEvent(keys, &release);
      if (!WaitFor([&] { return form.Host().EventsHandled > before; }, 10000)) {
        state.SkipWithError("a key brought no snapshot");
        return;
      }
      ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
      trips += form.Host().RoundTrips - tripsBefore;
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["p95_ms"] = ms[static_cast<std::size_t>(ms.size() * 95 / 100)];
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["trips_per_key"] = static_cast<double>(trips) / kKeys;
  state.counters["bookmarks"] = static_cast<double>(form.Host().Snapshot().Bookmarks.size());
}

void BM_KeyToToolbar(benchmark::State& state) { TypeKeys(state, static_cast<int>(state.range(0)), 0); }
void BM_KeyToToolbarWithAnchors(benchmark::State& state) {
  TypeKeys(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

}  // namespace

BENCHMARK(BM_KeyToToolbar)->Arg(500)->Arg(1000)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyToToolbarWithAnchors)->Args({1000, 0})->Args({1000, 1000})->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  editor.reset();
  return 0;
}
