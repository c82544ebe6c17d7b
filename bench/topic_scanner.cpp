// The topic scanner and code interpreter: 1, 2 and 4 MB of prose, and of text
// with a code every 20 characters, published to HTML, RTF and plain text
// (MB/s, linear in size); side by side, cmark rendering the same prose as
// CommonMark to HTML. Run pinned to one core, for instance
//   taskset -c 2 ./build/bench/topic_scanner --benchmark_counters_tabular=true
// and under callgrind with a filter:
//   valgrind --tool=callgrind ./build/bench/topic_scanner --benchmark_filter='Codes/Html/1$'
#include <benchmark/benchmark.h>
#include <cmark.h>

#include <cstdint>
#include <string>

#include "publish/engine/compile_state.h"
#include "publish/engine/topic_scanner.h"
#include "services/publication_state/publish_state.h"
#include "topic/markup/topic_context.h"

namespace {

class TSource {
 public:
  explicit TSource(std::uint32_t seed) : state_(seed) {}
  int Below(int n) {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
  }
  const char* Word() {
    static const char* const words[] = {"le",     "projet", "aide",    "fen\xEAtre", "rubrique", "texte",
                                        "lien",   "image",  "tableau", "liste",      "publier",  "page",
                                        "r\xE9sultat", "option", "menu", "fichier", "ouvrir", "cliquer"};
    return words[Below(sizeof(words) / sizeof(words[0]))];
  }

 private:
  std::uint32_t state_;
};

// Prose: sentences of words and punctuation, paragraphs ended by a line break
// (the same text serves cmark, paragraphs separated by a blank line there).
std::string Prose(std::size_t size, bool commonMark) {
  TSource src(7);
  std::string t;
  t.reserve(size + 200);
  while (t.size() < size) {
    for (int s = 0; s < 4; ++s) {
      for (int w = 0; w < 12; ++w) {
        if (w > 0) t += ' ';
        t += src.Word();
        if (w == 5 && src.Below(3) == 0) t += ',';
      }
      t += ". ";
    }
    t += commonMark ? "\n\n" : "\r\n";
  }
  return t;
}

// A code every 20 characters or so: character entities, table cells, font
// ends, unknown and object codes (whose renderers answer nothing until they
// are built), and a condition that holds in every output.
std::string CodeDense(std::size_t size) {
  TSource src(11);
  static const char* const codes[] = {"<<&233>>", "<<FNT(END)>>", "<<JMP(Accueil|lien)>>",
                                      "<<TD:1,1>>", "<</TD>>", "<<code>>", "<<BMP(C,photo.png)>>"};
  std::string t;
  t.reserve(size + 200);
  while (t.size() < size) {
    t += "<<TABLE:100,200!BORDER>><<TR:>><<#IF(!NON)>>";
    for (int i = 0; i < 20; ++i) {
      t += src.Word();
      t += ' ';
      t += src.Word();
      t += codes[src.Below(7)];
    }
    t += "<<#END>><</TR>><</TABLE>>\r\n";
  }
  return t;
}

void Publish(benchmark::State& state, const std::string& text, int output) {
  static TTopicContext context;
  SetDefaultTopicContext(&context);
  PublishState() = TPublishState{};
  PublishState().HtmlLevel = 3;
  if (output == 0) PublishState().OutputHtml = true;
  if (output == 1) PublishState().OutputRtf = true;
  if (output == 2) PublishState().OutputText = true;
  TCompileState cs;
  std::string html, rtf, plain;
  cs.Html = &html;
  cs.Rtf = &rtf;
  cs.Text = &plain;
  for (auto _ : state) {
    html.clear();
    rtf.clear();
    plain.clear();
    cs.Source = text;
    CompileTopicText(cs);
    benchmark::DoNotOptimize(html.data());
    benchmark::DoNotOptimize(rtf.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.counters["out_MB"] = static_cast<double>(html.size() + rtf.size() + plain.size()) / 1e6;
}

constexpr std::size_t kMB = 1 << 20;

void BM_Prose(benchmark::State& state) {
  const std::string text = Prose(state.range(0) * kMB, false);
  Publish(state, text, static_cast<int>(state.range(1)));
}
void BM_Codes(benchmark::State& state) {
  const std::string text = CodeDense(state.range(0) * kMB);
  Publish(state, text, static_cast<int>(state.range(1)));
}
void BM_CmarkProse(benchmark::State& state) {
  const std::string text = Prose(state.range(0) * kMB, true);
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(html);
    free(html);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// Sizes 1, 2, 4 MB; outputs 0 HTML, 1 RTF, 2 text.
BENCHMARK(BM_Prose)->ArgsProduct({{1, 2, 4}, {0, 1, 2}})->ArgNames({"MB", "out"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Codes)->ArgsProduct({{1, 2, 4}, {0, 1, 2}})->ArgNames({"MB", "out"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CmarkProse)->Arg(1)->Arg(2)->Arg(4)->ArgName("MB")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
