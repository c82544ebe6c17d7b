// The visual editor's way back: its HTML tokenizer alone and the whole
// conversion of editor HTML to markup, on a body of 1 MB of editor HTML and on
// a page of 5,000 headings, each at 1x, 2x and 4x its size (the time should
// grow linearly). Side by side, libxml2's HTML parser builds its tree of the
// same bytes (htmlReadMemory, errors off, recovering).
//
// The body is the editor HTML of topics with every kind of content (runs,
// links, paragraphs, tables, lists, pictures, conditions, components,
// markers), as the page writes it back; the headings page is raw headings
// with a paragraph each.
//
// Run pinned to one core, for instance
//   taskset -c 2 ./build/bench/html_to_markup --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>

#include <string>

#include "editor/html/html_parser.h"
#include "editor/html/html_to_markup.h"

namespace {

// One piece of editor HTML as the page gives it back.
const char* const kPiece =
    "<p class=\"p-center\">Un <strong>texte</strong> avec <em>des mots</em> et un "
    "<a class=\"vr-link\" vr=\"mcr:macro%61Accueil&#5;_lass%61&#5;win%61\">lien</a> vers "
    "<a class=\"vr-www-link\" vr=\"wmcr:link%61http://exemple.fr&#5;_lass%61&#5;win%61\">un site</a>.</p>"
    "<p class=\"p-left intro\" vr=\"p:_lass%61intro\">Champ <span class=\"vr-champ\" vr=\"[#titre]\">"
    "<span vr=\"[#titre]\">Titre</span></span> et <span id=\"vr-entity\" vr=\"8364\">&#8364;</span> &amp; "
    "<span class=\"vr-balise\" contenteditable=\"false\" style=\"background-image:url()\" vr=\"BTN(Suite|Accueil)\">"
    "<b>apercu</b><span vr=\"balise\"></span></span></p>"
    "<table class=\"grille\" border=\"1\" vr=\"table:w0%61100&#5;w1%61150&#5;resume%61&#5;head%611\"><caption>Prix"
    "</caption><tbody><tr class=\"entete\"><td width=\"100\">a</td><td width=\"150\">b</td></tr><tr><td width=\"100\">"
    "c</td><td width=\"150\">d</td></tr></tbody></table>"
    "<ul><li>premier</li><li>second <span class=\"note\">avec classe</span></li></ul>"
    "<img src=\"file:///img/photo.png\" vr=\"img:alt%61Photo&#5;_lass%61cadre&#5;pos%61Droite&#5;align%61&#5;ismap%61"
    "&#5;macro%61&#5;src%61photo.png\" width=\"120\" height=\"80\">"
    "<div class=\"vr-if\" vr=\"if:condi%61WEB\"><div vr=\"condi\" class=\"vr-if-condition\">WEB</div>pour le web"
    "<span contenteditable=\"false\" class=\"vr-end-if\" vr=\"if\"></span></div>"
    "<span class=\"vr-composant\" contenteditable=\"false\" style=\"background-image:url(web/Menu.bmp)\" "
    "vr=\"menu.spr:titre%61Accueil&#5;signet%61true\"><b>apercu</b><span vr=\"spr\" class=\"vr-composant-name\">menu"
    "</span><span class=\"vr-composant-edit\">Modifier</span></span><br>\r\n";

std::string Body(std::size_t bytes) {
  std::string html;
  while (html.size() < bytes) html += kPiece;
  return html;
}

std::string Headings(int count) {
  std::string html;
  for (int i = 0; i < count; ++i)
    html += "<h2>Titre " + std::to_string(i) + "</h2><p>Le paragraphe sous le titre " + std::to_string(i) + ".</p>";
  return html;
}

const std::string& Input(int kind, int factor) {
  static std::string cache[2][5];
  std::string& text = cache[kind][factor];
  if (text.empty()) text = kind == 0 ? Body(static_cast<std::size_t>(factor) << 20) : Headings(5000 * factor);
  return text;
}

void Report(benchmark::State& state, const std::string& text) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

void Tokenizer(benchmark::State& state) {
  const std::string& text = Input(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    THTMLParser parser;
    parser.Parse(text);
    benchmark::DoNotOptimize(parser.Count());
  }
  Report(state, text);
}

void ToMarkup(benchmark::State& state) {
  const std::string& text = Input(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto isTitle = [](const std::string& title) { return title == "Accueil"; };
  for (auto _ : state) benchmark::DoNotOptimize(HtmlToMarkup(text, isTitle));
  Report(state, text);
}

void LibXml2(benchmark::State& state) {
  const std::string& text = Input(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) {
    htmlDocPtr doc = htmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, "windows-1252",
                                    HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  }
  Report(state, text);
}

// (kind: 0 the 1 MB body, 1 the 5,000 headings; factor 1, 2, 4)
void Sizes(benchmark::internal::Benchmark* b) {
  for (int kind : {0, 1})
    for (int factor : {1, 2, 4}) b->Args({kind, factor});
  b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(Tokenizer)->Apply(Sizes);
BENCHMARK(ToMarkup)->Apply(Sizes);
BENCHMARK(LibXml2)->Apply(Sizes);
BENCHMARK_MAIN();
