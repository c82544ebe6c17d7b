// The visual editor's HTML of a topic of 1 MB, and, side by side, cmark
// parsing and rendering to HTML as much CommonMark text with the same kinds of
// content.
//
// The topic: paragraphs with font runs, links, fields and bookmarks, aligned
// paragraphs, tables of 3 x 3 cells, lists of raw HTML tags, pictures,
// conditional blocks and buttons (markers). The CommonMark text: paragraphs
// with emphasis and links, headings, lists, pictures, inline HTML. Both sides
// produce HTML from the whole text in one call. The publication's preview of
// a marker is answered at once (the editor's part is measured, not the web
// output's), pictures are found with a fixed size without asking the file
// system, as the project's picture cache answers.
//
// Run pinned to one core, for instance
//   taskset -c 2 ./build/bench/editor_html --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <cmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "topic/markup/image_topic.h"
#include "topic/markup/topic_context.h"

namespace {

class TBenchContext : public TTopicContext {
 public:
  std::string ResolvePicture(const std::string& name) override { return "/images/" + name; }
  bool FileExists(const std::string& path) override { return path.ends_with(".png"); }
  std::string GetWebImagePath(const std::string& path, int& width, int& height) override {
    width = 120;
    height = 80;
    return path;
  }
  std::string TopicTextToPreviewHtml(const std::string&) override { return "<b>apercu</b>"; }
  std::string SubstituteFields(std::string_view) override { return "valeur"; }
  void ResetCompileState() override {}
  void ShowError(const std::string&) override {}
};

class TSource {
 public:
  explicit TSource(std::uint32_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
  std::string Sentence(int words) {
    static const char* const list[] = {"le",    "projet",  "aide",    "fen\xEAtre", "rubrique", "texte",
                                       "lien",  "image",   "tableau", "liste",      "publier",  "page",
                                       "r\xE9sultat", "option", "menu", "fichier",  "ouvrir",   "cliquer"};
    std::string s;
    for (int i = 0; i < words; ++i) {
      if (i > 0) s += ' ';
      s += list[Below(sizeof(list) / sizeof(list[0]))];
    }
    return s;
  }

 private:
  std::uint32_t state_;
};

std::string MarkupTopic(std::size_t size) {
  TSource src(7);
  std::string t;
  while (t.size() < size) {
    switch (src.Below(12)) {
      case 0:
        t += "<<ALIGNE:titre,Centr\xE9>>\r\n<<FNT(titre.Arial,14,0,G:" + src.Sentence(4) + ")>><<\xB6>>\r\n";
        break;
      case 1:
        t += "<<TABLE.grille:150,300,450!BORDER,LEFT,80,Prix=Tarifs@TOP,1>>\r\n";
        for (int r = 0; r < 3; ++r) {
          t += "<<TR>>";
          for (int c = 0; c < 3; ++c) t += "<<TD>>" + src.Sentence(3) + "<</TD>>";
          t += "<</TR>>\r\n";
        }
        t += "<</TABLE>>\r\n";
        break;
      case 2:
        t += "<<WEB(ul)>>\r\n";
        for (int i = 0; i < 4; ++i) t += "<<WEB(li)>>" + src.Sentence(5) + "<<WEB(</li>)>>\r\n";
        t += "<<WEB(/ul)>>\r\n";
        break;
      case 3:
        t += "<<BMP(C,photo.png)>> <<BTN(Suite|Accueil)>> <<ICB(marque " + std::to_string(src.Below(100)) + ")>>\r\n";
        break;
      case 4:
        t += "<<#IF(WEB)>>" + src.Sentence(6) + " [#titre]<<#ELSE>>" + src.Sentence(4) + "<<#END>>\r\n";
        break;
      default:
        t += src.Sentence(8) + " <<FNT(-,-,4,I:" + src.Sentence(2) + ")>> " + src.Sentence(6) + " <<MCR(JI(qchPath,`" +
             src.Sentence(1) + ".htm'):" + src.Sentence(2) + ")>> " + src.Sentence(7) + " <<FNT(note.Verdana,10,-,-)>>" +
             src.Sentence(6) + "<<FNT(END)>>.\r\n";
        break;
    }
  }
  return t;
}

std::string CommonMarkText(std::size_t size) {
  TSource src(7);
  std::string t;
  while (t.size() < size) {
    switch (src.Below(12)) {
      case 0:
        t += "## " + src.Sentence(4) + "\n\n";
        break;
      case 1:
        t += "| a | b | c |\n|---|---|---|\n";
        for (int r = 0; r < 3; ++r) t += "| " + src.Sentence(3) + " | " + src.Sentence(3) + " | " + src.Sentence(3) + " |\n";
        t += "\n";
        break;
      case 2:
        for (int i = 0; i < 4; ++i) t += "- " + src.Sentence(5) + "\n";
        t += "\n";
        break;
      case 3:
        t += "![photo](photo.png) [Suite](accueil.html) <a id=\"marque\"></a>\n\n";
        break;
      case 4:
        t += "<div class=\"si\">" + src.Sentence(6) + "</div>\n\n";
        break;
      default:
        t += src.Sentence(8) + " *" + src.Sentence(2) + "* " + src.Sentence(6) + " [" + src.Sentence(2) +
             "](page.html) " + src.Sentence(7) + " **" + src.Sentence(6) + "**.\n\n";
        break;
    }
  }
  return t;
}

constexpr std::size_t kSize = 1024 * 1024;

void BM_EditorHtml1MB(benchmark::State& state) {
  static TBenchContext context;
  const std::string markup = MarkupTopic(kSize);
  TImageTopic topic(&context);
  std::size_t out = 0;
  for (auto _ : state) {
    std::string html = topic.ToEditorHtml(markup);
    out = html.size();
    benchmark::DoNotOptimize(html);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(markup.size()));
  state.counters["html_bytes"] = static_cast<double>(out);
}
BENCHMARK(BM_EditorHtml1MB)->Unit(benchmark::kMillisecond);

void BM_CmarkSameAmount(benchmark::State& state) {
  const std::string text = CommonMarkText(kSize);
  std::size_t out = 0;
  for (auto _ : state) {
    char* html = cmark_markdown_to_html(text.data(), text.size(), CMARK_OPT_DEFAULT);
    out = std::char_traits<char>::length(html);
    benchmark::DoNotOptimize(html);
    std::free(html);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  state.counters["html_bytes"] = static_cast<double>(out);
}
BENCHMARK(BM_CmarkSameAmount)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
