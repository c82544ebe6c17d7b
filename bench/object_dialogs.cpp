// The colour picker, the text enrichment form and the button form, from the
// call that makes the form to the form drawn on screen. The first opening of
// a run also makes what the forms keep for the whole run (the web colours'
// picture, the font list, the glyph sheets), so it is measured in a fresh
// process each time: the benchmark starts itself 20 times with
// "--first-opening NAME", and the child prints its one time. Later openings
// are measured in this process, 20 times each. Each reports its p95.
//
//   bash scripts/bench.sh object_dialogs --benchmark_counters_tabular=true
//
// Headless (offscreen) unless a display is given.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "objects/dialogs/button_dialog.h"
#include "objects/dialogs/colour_dialog.h"
#include "objects/dialogs/font_dialog.h"
#include "objects/dialogs/glyph_chooser.h"

namespace {

double P95(const std::vector<double>& v) {
  std::vector<double> s = v;
  std::sort(s.begin(), s.end());
  return s[std::min(s.size() - 1, static_cast<std::size_t>(0.95 * static_cast<double>(s.size())))];
}

template <class Form>
void Drawn(Form& form) {
  form.show();
  QCoreApplication::processEvents();
  form.repaint();
}

// One opening of the named form, in milliseconds.
double OpenOnce(const std::string& name) {
  const auto start = std::chrono::steady_clock::now();
  if (name == "colour") {
    TkaskColor form(nullptr);
    TStringList personal;
    personal.SetText("ColorA=FF0000\r\nColorB=00FF00\r\nColorC=0000FF\r\n");
    form.LoadCustomColors(personal);
    form.SetColor(RGB(12, 34, 56));
    Drawn(form);
  } else if (name == "font") {
    TDlgFonteHLP form(nullptr);
    form.Load(DecodeFontRunParams("cls.Verdana,12,-,GI:abc"));
    Drawn(form);
  } else if (name == "button") {
    TBTNdlg form(nullptr);
    const std::string params = "Aide,10080,30,255,255,255,257,258,;|TEBRIX,#105";
    form.Load(ButtonValuesFromCode(kButtonKindCbt, &params));
    Drawn(form);
    // The glyph chooser with its sheets, as the author opens it from the form.
    TDlgBmpDLL chooser(&form);
    Drawn(chooser);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

const char* kChildFlag = "--first-opening";
std::string selfPath;

void BM_FirstOpening(benchmark::State& state, const char* name) {
  for (auto _ : state) {
    QProcess child;
    child.start(QString::fromStdString(selfPath), {kChildFlag, name});
    child.waitForFinished(60000);
    const double ms = QString::fromUtf8(child.readAllStandardOutput()).trimmed().toDouble();
    state.SetIterationTime(ms / 1000.0);
  }
}

void BM_LaterOpening(benchmark::State& state, const char* name) {
  OpenOnce(name);  // the first opening of this run, not counted
  for (auto _ : state) state.SetIterationTime(OpenOnce(name) / 1000.0);
}

void Register() {
  for (const char* name : {"colour", "font", "button"}) {
    benchmark::RegisterBenchmark((std::string("BM_FirstOpening/") + name).c_str(), BM_FirstOpening, name)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", P95);
    benchmark::RegisterBenchmark((std::string("BM_LaterOpening/") + name).c_str(), BM_LaterOpening, name)
        ->Iterations(1)
        ->Repetitions(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("p95", P95);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) {
    std::printf("%.3f\n", OpenOnce(argv[2]));
    return 0;
  }
  selfPath = QCoreApplication::applicationFilePath().toStdString();
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
