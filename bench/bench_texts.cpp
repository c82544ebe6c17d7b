// Text conversions over large Windows-1252 texts, and message translation
// against a large language file.
//
// The conversions run over texts of 256 KB to 4 MB in which 5 % of the bytes
// belong to entity markers, markup codes and references; the
// complexity line at the end of each family shows whether the time grows
// linearly with the size. The translation benchmark makes 100,000 lookups of
// message texts against a language file of 2,000 keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "services/publication_state/publish_state.h"
#include "services/messages/message_table.h"
#include "services/messages/translation.h"
#include "services/text/text_conversions.h"

namespace {
// A text of `size` bytes: French words (accented letters included) with 5 % of
// its bytes taken by entity markers, markup codes and references, and 2 % more
// by single characters that the escapes rewrite.
std::string MakeText(std::size_t size) {
  // Words are Windows-1252 bytes, so the accented ones put high characters between the markers and
  // escapes.
  static const char* const kWords[] = {"le",      "texte",   "d\xE9j\xE0", "\xE9t\xE9", "rubrique", "na\xEFve",
                                       "fen\xEAtre", "projet", "\xE0",        "c\xF4t\xE9", "publication", "aper\xE7u"};
  static const char* const kMarkers[] = {"<<&9983>>", "<<&233>>", "<<&8364>>", "<<B>>", "&lt;", "&amp;"};
  static const char* const kSingles[] = {"&", "<", ">", "\\", "%", "~", "\xA7", "\"", ",", "=", "\r\n", "\xF7", "'"};
  std::mt19937 rng(42);
  std::string text;
  // The last token added can run past `size` by at most 12 bytes (a word and its space), so 64
  // spare bytes keep the loop from reallocating.
  text.reserve(size + 64);
  std::size_t markers = 0;
  std::size_t singles = 0;
  // Markers are added while their bytes stay under 1/20 of the text (5 %), and single characters
  // while theirs stay under 1/50 (2 %). Markers are checked first, and an empty text starts with a
  // word because 0 < 0 is false. For example, with 100 bytes written and 4 bytes of markers, 4 *
  // 20 = 80 < 100, so the next token is a marker.
  while (text.size() < size) {
    if (markers * 20 < text.size()) {
      const std::string m = kMarkers[rng() % std::size(kMarkers)];
      markers += m.size();
      text += m;
    } else if (singles * 50 < text.size()) {
      const std::string c = kSingles[rng() % std::size(kSingles)];
      singles += c.size();
      text += c;
    } else {
      text += kWords[rng() % std::size(kWords)];
      text += ' ';
    }
  }
  // Cuts the overshoot, which can split the last token, so the shares are close to 5 % and 2 %
  // rather than exact.
  text.resize(size);
  return text;
}

// Each size is built once per process and shared by every benchmark and repetition. The returned
// reference stays valid because std::map never moves its nodes.
const std::string& TextOfSize(std::size_t size) {
  static std::map<std::size_t, std::string> texts;
  auto it = texts.find(size);
  if (it == texts.end()) it = texts.emplace(size, MakeText(size)).first;
  return it->second;
}

// `prepare` runs once, outside the timed loop. Bytes processed and the complexity N both count the
// prepared input, not the base text.
void RunConversion(benchmark::State& state, const std::function<std::string(std::string_view)>& fn,
                   const std::function<std::string(std::string_view)>& prepare = nullptr) {
  const std::string& base = TextOfSize(static_cast<std::size_t>(state.range(0)));
  const std::string input = prepare ? prepare(base) : base;
  for (auto _ : state) {
    std::string out = fn(input);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
  state.SetComplexityN(static_cast<std::int64_t>(input.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Multiplier 4 from 256 KB to 4 MB gives three sizes: 262,144, 1,048,576 and 4,194,304 bytes.
  // The oN fit is made over these three.
  b->RangeMultiplier(4)->Range(256 << 10, 4 << 20)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
}

void BM_ConvertEntityMarkupHtml(benchmark::State& state) {
  // Starts from a fresh publication state with only the HTML flag set. The state is reset
  // afterwards so the flag does not carry into the benchmarks that follow.
  PublishState() = TPublishState();
  PublishState().OutputHtml = true;
  RunConversion(state, ConvertEntityMarkup);
  PublishState() = TPublishState();
}
BENCHMARK(BM_ConvertEntityMarkupHtml)->Apply(Sizes);

void BM_ConvertEntityMarkupRtf(benchmark::State& state) {
  PublishState() = TPublishState();
  PublishState().OutputRtf = true;
  RunConversion(state, ConvertEntityMarkup);
  PublishState() = TPublishState();
}
BENCHMARK(BM_ConvertEntityMarkupRtf)->Apply(Sizes);

void BM_EntityMarkupToEditorHtml(benchmark::State& state) { RunConversion(state, EntityMarkupToEditorHtml); }
BENCHMARK(BM_EntityMarkupToEditorHtml)->Apply(Sizes);

void BM_EditorHtmlToEntityMarkup(benchmark::State& state) {
  // The spans as the editor hands them back, among other spans.
  RunConversion(state, EditorHtmlToEntityMarkup, [](std::string_view text) {
    // The '~' and '\xA7' bytes from the single-character pool become spans, so the prepared input
    // is longer than the base text.
    std::string html;
    for (char c : text) {
      if (c == '~') html += "<span id=\"vr-entity\" vr=\"9983\">?</span>";
      else if (c == '\xA7') html += "<span class=\"k\">x</span>";
      else html += c;
    }
    return html;
  });
}
BENCHMARK(BM_EditorHtmlToEntityMarkup)->Apply(Sizes);

void BM_StripMarkup(benchmark::State& state) { RunConversion(state, StripMarkup); }
BENCHMARK(BM_StripMarkup)->Apply(Sizes);

void BM_TextToHtmlEntities(benchmark::State& state) { RunConversion(state, TextToHtmlEntities); }
BENCHMARK(BM_TextToHtmlEntities)->Apply(Sizes);

void BM_EscapeHtmlSpecials(benchmark::State& state) { RunConversion(state, EscapeHtmlSpecials); }
BENCHMARK(BM_EscapeHtmlSpecials)->Apply(Sizes);

void BM_EscapeRtfText(benchmark::State& state) { RunConversion(state, EscapeRtfText); }
BENCHMARK(BM_EscapeRtfText)->Apply(Sizes);

void BM_EscapeRtfHighChars(benchmark::State& state) { RunConversion(state, EscapeRtfHighChars); }
BENCHMARK(BM_EscapeRtfHighChars)->Apply(Sizes);

void BM_EncodeWinHelpName(benchmark::State& state) { RunConversion(state, EncodeWinHelpName); }
BENCHMARK(BM_EncodeWinHelpName)->Apply(Sizes);

void BM_EncodeWinHelpArgument(benchmark::State& state) { RunConversion(state, EncodeWinHelpArgument); }
BENCHMARK(BM_EncodeWinHelpArgument)->Apply(Sizes);

void BM_EncodeMarkupArgument(benchmark::State& state) { RunConversion(state, EncodeMarkupArgument); }
BENCHMARK(BM_EncodeMarkupArgument)->Apply(Sizes);

void BM_DecodeMarkupArgument(benchmark::State& state) {
  // Decoding is measured on encoded text, so every marker it meets has something to undo.
  RunConversion(state, DecodeMarkupArgument, [](std::string_view text) { return EncodeMarkupArgument(text); });
}
BENCHMARK(BM_DecodeMarkupArgument)->Apply(Sizes);

void BM_FoldAccents(benchmark::State& state) { RunConversion(state, FoldAccents); }
BENCHMARK(BM_FoldAccents)->Apply(Sizes);

void BM_MakeFileNameFromTitle(benchmark::State& state) {
  RunConversion(state, [](std::string_view text) { return MakeFileNameFromTitle(text, "-"); });
}
BENCHMARK(BM_MakeFileNameFromTitle)->Apply(Sizes);

// 100,000 translations per iteration against a language file of 2,000 keys:
// message texts of the table (translated or not) and texts absent from it.
void BM_TranslateMessages(benchmark::State& state) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "bench_texts.lng";
  std::vector<std::string> keys;
  {
    std::ofstream out(file, std::ios::binary);
    // Starts the file with a form section, then the section that holds the 2,000 numbered keys.
    out << "[Form]\r\nCaption=x\r\n[::Constantes::]\r\n";
    for (int i = 0; i < 2000; ++i) {
      keys.push_back("Texte de message num\xE9ro " + std::to_string(i) + " pour la traduction");
      out << keys.back() << "=Message text number " << i << " for translation\r\n";
    }
    out << "Annuler=Cancel\r\nObjet=Object\r\nPublication=Publishing\r\n";
  }
  InitTranslation(file.string());
  // The 500 keys added after the file is written are never in it, so 2,500 keys rotate and 500 of
  // them miss.
  for (int i = 0; i < 500; ++i) keys.push_back("Texte absent " + std::to_string(i));
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 100000; ++i) {
      // Cases 0 to 2 each take one fifth of the lookups through the message functions; i % 5 of 3
      // or 4 looks up keys[i % 2500]. For example, i = 2004 gives case 4 and keys[2004], which is
      // an absent key.
      switch (i % 5) {
        case 0: total += MsgCancel().size(); break;
        case 1: total += MsgObjectLabel().size(); break;
        case 2: total += MsgPublishHtml().size(); break;
        default: total += TranslateConstant(keys[static_cast<std::size_t>(i) % keys.size()]).size(); break;
      }
    }
    // Summing the lengths and passing the total here keeps the lookups from being optimised away.
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 100000);
  // Closes the translation and deletes the temporary language file once the benchmark has run.
  DoneTranslation();
  std::filesystem::remove(file);
}
BENCHMARK(BM_TranslateMessages)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
