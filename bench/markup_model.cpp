// The topic markup model: parse and write back many topics of 20 KB and one
// topic of 16 KB to 4 MB, insert fragments at the start of a large topic, and,
// side by side, the same amount of CommonMark text parsed and rendered to HTML
// by cmark.
//
// Both sides, per text: the engine parses the topic's markup into its items
// (fonts, links, tables, lists, pictures, bookmarks) and writes the markup back
// from the items; cmark parses CommonMark text of the same size with the same
// kinds of content (emphasis, links, headings, lists, pictures) into its tree
// and renders it to HTML. Run pinned to one core, for instance
//   taskset -c 2 ./build/bench/markup_model --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
//   ./build/bench/markup_model --benchmark_counters_tabular=true
//
// Item sizes are measured with the fixed-advance measurer, so that the figures
// do not depend on the fonts installed. Both sides run under the allocator
// settings the program starts with (KeepFreedMemoryForReuse): freed memory is
// kept for the next text rather than returned to the system after each one.
#include <benchmark/benchmark.h>
#include <cmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/vcl/memory_policy.h"
#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {

class TBenchContext : public TTopicContext {
 public:
  bool TopicExists(const std::string& name) override { return name == "Accueil" || name == "Sommaire"; }
  bool GetPictureSize(const std::string&, int& w, int& h) override {
    w = 120;
    h = 80;
    return true;
  }
  bool FileExists(const std::string& path) override { return path.ends_with(".png"); }
  void ShowError(const std::string&) override {}
};

TBenchContext& Context() {
  static TBenchContext context;
  return context;
}

// A small deterministic generator of words and choices.
class TSource {
 public:
  explicit TSource(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  const char* Word() {
    static const char* const words[] = {"le",     "projet",  "aide",   "fen\xEAtre", "rubrique", "texte",
                                        "lien",   "image",   "tableau", "liste",     "publier",  "page",
                                        "r\xE9sultat", "option", "menu",   "fichier",   "ouvrir",   "cliquer"};
    return words[Below(sizeof(words) / sizeof(words[0]))];
  }
  std::string Sentence(int words) {
    std::string s;
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += ' ';
      s += Word();
    }
    return s;
  }

 private:
  std::uint32_t state_;
};

// A topic of about `size` bytes: paragraphs with font changes and links,
// tables, lists, pictures, buttons and bookmarks.
std::string MarkupTopic(std::size_t size, std::uint32_t seed) {
  TSource src(seed);
  std::string t;
  while (t.size() < size) {
    switch (src.Below(10)) {
      case 0:
        t += "<<FNT(Arial,14,0,G:" + src.Sentence(4) + ")>>\r\n";
        break;
      case 1:
        t += "<<TABLE:150,300,450!BORDER,LEFT,80,Prix=Tarifs@TOP,1>>\r\n";
        for (int r = 0; r < 3; ++r) {
          t += "<<TR>>";
          for (int c = 0; c < 3; ++c) t += "<<TD>>" + src.Sentence(3) + "<</TD>>";
          t += "<</TR>>\r\n";
        }
        t += "<</TABLE>>\r\n";
        break;
      case 2:
        t += "<<WEB(ul)>>\r\n";
        for (int i = 0; i < 4; ++i) t += "<<WEB(li)>>" + src.Sentence(5) + "<<WEB(/li)>>\r\n";
        t += "<<WEB(/ul)>>\r\n";
        break;
      case 3:
        t += "<<BMP(C,photo.png)>> <<BTN(Suite|Accueil)>> <<ICB(marque" + std::to_string(src.Below(100)) + ")>>\r\n";
        break;
      default:
        t += src.Sentence(8) + " <<FNT(-,-,4,I:" + src.Sentence(2) + ")>> " + src.Sentence(6) + " <<JMP(" +
             src.Sentence(2) + ",Accueil)>> " + src.Sentence(5) + " <<MCR(Sommaire:" + src.Sentence(1) + ")>> " +
             src.Sentence(7) + " <<FNT(Verdana,10,-,-)>>" + src.Sentence(6) + "<<FNT(END)>>.\r\n";
        break;
    }
  }
  return t;
}

// CommonMark text of about `size` bytes with the same kinds of content:
// emphasis, links, headings, lists, pictures.
std::string CommonMarkText(std::size_t size, std::uint32_t seed) {
  TSource src(seed);
  std::string t;
  while (t.size() < size) {
    switch (src.Below(10)) {
      case 0:
        t += "## " + src.Sentence(4) + "\n\n";
        break;
      case 1:
        for (int r = 0; r < 3; ++r) t += "    " + src.Sentence(9) + "\n";
        t += "\n";
        break;
      case 2:
        for (int i = 0; i < 4; ++i) t += "- " + src.Sentence(5) + "\n";
        t += "\n";
        break;
      case 3:
        t += "![photo](photo.png) [Suite](accueil.html) <a id=\"marque\"></a>\n\n";
        break;
      default:
        t += src.Sentence(8) + " *" + src.Sentence(2) + "* " + src.Sentence(6) + " [" + src.Sentence(2) +
             "](accueil.html) " + src.Sentence(5) + " [" + src.Sentence(1) + "](sommaire.html) " + src.Sentence(7) +
             " **" + src.Sentence(6) + "**.\n\n";
        break;
    }
  }
  return t;
}

const std::vector<std::string>& Topics() {
  static const std::vector<std::string> topics = [] {
    std::vector<std::string> v;
    for (std::uint32_t i = 0; i < 2000; ++i) v.push_back(MarkupTopic(20 * 1024, i + 1));
    return v;
  }();
  return topics;
}

const std::vector<std::string>& CommonMarkTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> v;
    for (const std::string& topic : Topics()) v.push_back(CommonMarkText(topic.size(), static_cast<std::uint32_t>(v.size() + 1)));
    return v;
  }();
  return texts;
}

std::int64_t TotalSize(const std::vector<std::string>& texts) {
  std::int64_t n = 0;
  for (const std::string& t : texts) n += static_cast<std::int64_t>(t.size());
  return n;
}

void ParseAndWrite(const std::string& text, benchmark::State& state) {
  TImageTopic topic(&Context());
  topic.SetText(text);
  std::string written = topic.GetMarkup(0, topic.GetItemCount() - 1);
  benchmark::DoNotOptimize(written);
}

void BM_Topics2000x20KB(benchmark::State& state) {
  const auto& topics = Topics();
  for (auto _ : state)
    for (const std::string& t : topics) ParseAndWrite(t, state);
  state.SetBytesProcessed(state.iterations() * TotalSize(topics));
  state.counters["topics"] = static_cast<double>(topics.size());
}
BENCHMARK(BM_Topics2000x20KB)->Unit(benchmark::kMillisecond);

void BM_CmarkSameAmount(benchmark::State& state) {
  const auto& texts = CommonMarkTexts();
  for (auto _ : state) {
    for (const std::string& t : texts) {
      char* html = cmark_markdown_to_html(t.data(), t.size(), CMARK_OPT_DEFAULT);
      benchmark::DoNotOptimize(html);
      free(html);
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalSize(texts));
}
BENCHMARK(BM_CmarkSameAmount)->Unit(benchmark::kMillisecond);

// One topic of 16 KB to 4 MB, and CommonMark text of the same size: the cost
// per byte must stay flat as the topic grows.
const std::string& TopicOfSize(std::size_t size) {
  static std::map<std::size_t, std::string> texts;
  auto [it, added] = texts.try_emplace(size);
  if (added) it->second = MarkupTopic(size, 4242);
  return it->second;
}

const std::string& CommonMarkOfSize(std::size_t size) {
  static std::map<std::size_t, std::string> texts;
  auto [it, added] = texts.try_emplace(size);
  if (added) it->second = CommonMarkText(size, 4242);
  return it->second;
}

void BM_OneTopic(benchmark::State& state) {
  const std::string& text = TopicOfSize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) ParseAndWrite(text, state);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  TImageTopic topic(&Context());
  topic.SetText(text);
  state.counters["items"] = topic.GetItemCount();
}
BENCHMARK(BM_OneTopic)->Arg(16 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

void BM_CmarkOneText(benchmark::State& state) {
  const std::string& text = CommonMarkOfSize(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_DEFAULT);
    benchmark::DoNotOptimize(html);
    free(html);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_CmarkOneText)->Arg(16 << 10)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// 1,000 fragments inserted at the start of a topic of N items: the time per
// fragment must not grow with N.
void BM_FragmentsAtTheStart(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  std::string text;
  for (int i = 0; text.size() < 1 || i < items / 2; ++i) text += "mot <<ICB(m" + std::to_string(i) + ")>>";
  for (auto _ : state) {
    state.PauseTiming();
    TImageTopic topic(&Context());
    topic.SetText(text);
    state.ResumeTiming();
    for (int f = 0; f < 1000; ++f) {
      topic.InsertionIndex = 0;
      topic.ParseFragment("<<FNT(Arial,-,-,G:ins\xE9r\xE9)>> texte <<ICB(i)>>");
    }
    benchmark::DoNotOptimize(topic.GetItemCount());
  }
  state.SetComplexityN(items);
}
BENCHMARK(BM_FragmentsAtTheStart)->Arg(2500)->Arg(5000)->Arg(10000)->Arg(20000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  KeepFreedMemoryForReuse();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
