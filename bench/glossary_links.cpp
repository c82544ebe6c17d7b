// Glossary links: AddDefinitionLinks over 1,000 topics of 5 KB (and 10 KB,
// 20 KB: 1x/2x/4x) with a glossary of 500 terms, half of them found in the
// texts. The time per topic should grow with the text's length, not with
// length times terms. The peer is GNU grep finding the same terms in the same
// texts, written by the benchmark to its scratch folder:
//
//   ./build-rel/bench/glossary_links --benchmark_counters_tabular=true
//   time grep -F -i -o -f /tmp/varnel-bench-glossary/terms.txt /tmp/varnel-bench-glossary/topics-5.txt | wc -l
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <fstream>

#include "bench_scratch.h"
#include "publish/engine/glossary_links.h"

namespace {

const std::string& Scratch() {
  static const std::string folder = BenchScratchFolder("varnel-bench-glossary");
  return folder;
}

// 500 terms: "terme<n>" words that the texts hold for even n only.
TGlossary Glossary() {
  TGlossary glossary;
  for (int i = 0; i < 500; ++i) glossary.push_back({"terme" + std::to_string(i), "D\xE9" "finition " + std::to_string(i)});
  return glossary;
}

// 1,000 topics of `kb` kilobytes, each with a few glossary words spread in it.
std::vector<std::string> Topics(int kb) {
  std::vector<std::string> topics;
  for (int t = 0; t < 1000; ++t) {
    std::string text = TopicLikeText(static_cast<std::size_t>(kb) * 1024, static_cast<unsigned>(t));
    for (std::size_t at = 400, n = 0; at + 40 < text.size(); at += 900, ++n)
      text.insert(at, " terme" + std::to_string((2 * (t + n * 37)) % 500) + " ");
    topics.push_back(std::move(text));
  }
  return topics;
}

void Write(const std::string& path, const std::vector<std::string>& lines) {
  std::ofstream out(path, std::ios::binary);
  for (const std::string& line : lines) out << line << '\n';
}

void BM_AddDefinitionLinks(benchmark::State& state) {
  const int kb = static_cast<int>(state.range(0));
  const TGlossary glossary = Glossary();
  const std::vector<std::string> topics = Topics(kb);
  std::vector<std::string> terms;
  for (const auto& entry : glossary) terms.push_back(entry.first);
  Write(Scratch() + "terms.txt", terms);
  Write(Scratch() + "topics-" + std::to_string(kb) + ".txt", topics);
  // The one reading must link as the terms taken one by one.
  for (std::size_t t = 0; t < topics.size(); t += 20)
    if (AddDefinitionLinks(topics[t], glossary, {}, nullptr) !=
        AddDefinitionLinksTermByTerm(topics[t], glossary, {}, nullptr)) {
      state.SkipWithError("the one reading links otherwise than the terms one by one");
      return;
    }
  std::size_t links = 0;
  for (auto _ : state) {
    links = 0;
    for (const std::string& topic : topics) {
      const std::string out = AddDefinitionLinks(topic, glossary, {}, nullptr);
      for (std::size_t at = out.find("<<"); at != std::string::npos; at = out.find("<<", at + 2)) ++links;
    }
  }
  state.counters["topics"] = static_cast<double>(topics.size());
  state.counters["codes_out"] = static_cast<double>(links);
  state.counters["s_per_topic"] = benchmark::Counter(static_cast<double>(topics.size()),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(topics.size()) * kb * 1024);
}
BENCHMARK(BM_AddDefinitionLinks)->Arg(5)->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
