// The source editor's click and font runs on long topics:
// - a click: the code under the caret found and selected (SelectCodeAtCaret,
//   what CodeKindAtCaret runs), 1,000 clicks at random places of topics of
//   125, 250 and 500 KB, with the 95th percentile of one click; beside it the
//   same click on a copy of the whole text, as a click cost before;
// - BuildFontRuns' cutting (CutFontRuns) of 25, 50 and 100 KB of text, beside
//   `fold -b -w 220` cutting the same text into lines of the same width.
//
//   bash scripts/bench.sh source_editor --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "mainwindow/code_at_caret.h"
#include "platform/scintilla/qscintilla.h"
#include "services/text/qtext.h"
#include "topic/display/object_markup.h"

namespace {

// Topic text with codes, in lines, as topics hold it.
std::string TopicText(std::size_t n, unsigned seed) {
  static const char* words[] = {"rubrique", "projet", "<<FNT(-,-,-,G:aide)>>", "<<JMP(lien,Rubrique 3)>>",
                                "image",    "page",   "<<BMP(C,chat.png)>>",   "sommaire",
                                "<<\xB6>>", "\r\n",   "fen\xEAtre",            "titre"};
  std::mt19937 rng(seed);
  std::string s;
  while (s.size() < n) {
    s += words[rng() % 12];
    s += ' ';
  }
  s.resize(n);
  return s;
}

QApplication& App() {
  static int argc = 1;
  static char name[] = "source_editor";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

const TAliasTest kNoAlias = [](std::string_view) { return false; };

// 1,000 clicks a round at random places; p95 of one click in microseconds.
void Clicks(benchmark::State& state, bool copyText) {
  App();
  const std::size_t size = static_cast<std::size_t>(state.range(0)) * 1024;
  QsciScintilla editor;
  editor.setText(AnsiToQString(TopicText(size, 7)));
  const long length = editor.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
  std::mt19937 rng(11);
  std::vector<double> times;
  for (auto _ : state) {
    for (int i = 0; i < 1000; ++i) {
      const long at = static_cast<long>(rng() % static_cast<unsigned>(length));
      editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(at), at);
      const auto t0 = std::chrono::steady_clock::now();
      if (copyText) {
        // A click that reads the whole text first.
        const std::string text = QStringToAnsi(editor.text());
        benchmark::DoNotOptimize(ClassifyCodeAtCaret(text, static_cast<std::size_t>(at), static_cast<std::size_t>(at), kNoAlias));
      } else {
        benchmark::DoNotOptimize(SelectCodeAtCaret(&editor, kNoAlias));
      }
      times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
  }
  std::sort(times.begin(), times.end());
  state.counters["p95_us"] = times.empty() ? 0 : times[times.size() * 95 / 100];
  state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2];
}

void BM_Click(benchmark::State& state) { Clicks(state, false); }
void BM_ClickCopyingTheText(benchmark::State& state) { Clicks(state, true); }
BENCHMARK(BM_Click)->Arg(125)->Arg(250)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClickCopyingTheText)->Arg(125)->Arg(250)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string PlainLines(std::size_t n) {
  std::string s = TopicText(n, 3);
  std::replace(s.begin(), s.end(), '<', 'a');
  std::replace(s.begin(), s.end(), '>', 'b');
  return s;
}

void BM_FontRuns(benchmark::State& state) {
  const std::string answer = "Arial,10,$000000,-:" + PlainLines(static_cast<std::size_t>(state.range(0)) * 1024);
  for (auto _ : state) benchmark::DoNotOptimize(CutFontRuns(answer, true));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(answer.size()));
}
BENCHMARK(BM_FontRuns)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

// The peer: fold cutting the same text, started once per round.
void BM_Fold(benchmark::State& state) {
  const std::string file = (std::filesystem::temp_directory_path() / "varnel-bench-fold.txt").string();
  const std::string text = PlainLines(static_cast<std::size_t>(state.range(0)) * 1024);
  std::ofstream(file, std::ios::binary) << text;
  const std::string command = "fold -b -w 220 " + file + " > /dev/null";
  for (auto _ : state) benchmark::DoNotOptimize(std::system(command.c_str()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  std::remove(file.c_str());
}
BENCHMARK(BM_Fold)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
