// The containers at the sizes of a large project: a settings store of 2,000
// streams, a keyword store of 5,000 topics with 10 keywords each, and a data
// file of 10,000 entries of 4 KB with one entry replaced.
//
// The data file row, both sides in process on their own copy of the same
// archive: open it, replace entry 5,000 with the same new 4 KB of text held in
// memory (deflated), save the whole archive through a temporary file renamed
// over it, close. The engine does it with its zip container, the peer with
// libzip's own update (zip_file_replace, zip_close).
//
//   ./build/bench/containers --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "bench_scratch.h"
#include "project/containers/kask_storage.h"
#include "project/containers/kask_zip.h"
#include "project/containers/keyword_store.h"
#include "services/files/paths.h"
#include "services/text/encoding.h"

namespace fs = std::filesystem;

namespace {
std::string Folder() {
  static const std::string dir = BenchScratchFolder("varnel-bench-containers");
  return dir;
}

std::string Text(std::size_t n, unsigned seed) { return TopicLikeText(n, seed); }

// ---------------------------------------------------------------- settings store
const int kStreams = 2000;

const std::string& RvrFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "projet.rvr";
    TkaskStorage s(p);
    s.WriteText("ini", "[langues]\r\nlang=FR \"French\"\r\n");
    for (int i = 0; i < kStreams - 1; ++i) s.WriteText(std::to_string(i) + ".nosource", Text(300, i));
    return p;
  }();
  return path;
}

void BM_RvrOpenReadWriteClose(benchmark::State& state) {
  const std::string path = RvrFile();
  int round = 0;
  for (auto _ : state) {
    TkaskStorage s(path);
    benchmark::DoNotOptimize(s.ReadText("1000.nosource"));
    s.WriteText("1001.nosource", Text(300, 100000 + round++));  // new content: the file is rewritten
  }
  state.counters["streams"] = kStreams;
  state.counters["file_KB"] = static_cast<double>(FileSizeOf(path)) / 1024;
}
BENCHMARK(BM_RvrOpenReadWriteClose)->Unit(benchmark::kMillisecond);

// The same without the write: opening and reading alone.
void BM_RvrOpenReadClose(benchmark::State& state) {
  const std::string path = RvrFile();
  for (auto _ : state) {
    TkaskStorage s(path);
    benchmark::DoNotOptimize(s.ReadText("1000.nosource"));
  }
}
BENCHMARK(BM_RvrOpenReadClose)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- keyword store
const int kTopics = 5000;
const int kKeyWordsPerTopic = 10;

const std::string& KeyFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "projet.key";
    std::mt19937 rng(7);
    TkaskVrKeyWord s;
    for (int t = 0; t < kTopics; ++t)
      for (int k = 0; k < kKeyWordsPerTopic; ++k)
        s.AddKeyWord("Rubrique " + std::to_string(t), "mot-clé "_a + std::to_string(rng() % 8000), "",
                     k % 4 == 0 ? "groupe" : "");
    s.SaveToFile(p);
    return p;
  }();
  return path;
}

void BM_KeyWordsLoad(benchmark::State& state) {
  const std::string path = KeyFile();
  TkaskVrKeyWord s;
  for (auto _ : state) s.LoadFromFile(path);
  state.counters["topics"] = kTopics;
  state.counters["keywords"] = s.KeyWordCount();
}
BENCHMARK(BM_KeyWordsLoad)->Unit(benchmark::kMillisecond);

void BM_KeyWordsSave(benchmark::State& state) {
  const std::string path = KeyFile();
  const std::string copy = Folder() + "copie.key";
  fs::copy_file(path, copy, fs::copy_options::overwrite_existing);
  TkaskVrKeyWord s;
  s.LoadFromFile(copy);
  for (auto _ : state) s.SaveToFile(copy);
}
BENCHMARK(BM_KeyWordsSave)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- data file
const int kEntries = 10000;

std::string EntryName(int i) {
  char b[32];
  std::snprintf(b, sizeof b, "e/%05d.txt", i);
  return b;
}

// The same archive for both sides, built once; each side updates its own copy.
const std::string& DatFile() {
  static const std::string path = [] {
    const std::string p = Folder() + "modele.dat";
    TkaskZIP z;
    z.Open(p);
    for (int i = 0; i < kEntries; ++i) {
      TMemoryStream m(Text(4096, i));
      z.AddStream(EntryName(i), &m);
    }
    z.Close();
    return p;
  }();
  return path;
}

std::string CopyOf(const std::string& name) {
  const std::string copy = Folder() + name;
  fs::copy_file(DatFile(), copy, fs::copy_options::overwrite_existing);
  return copy;
}

void BM_DatReplaceOneEntry_Varnel(benchmark::State& state) {
  const std::string path = CopyOf("varnel.dat");
  int round = 0;
  for (auto _ : state) {
    TkaskZIP z;
    z.Open(path);
    TMemoryStream m(Text(4096, 1000000 + round++));
    z.AddStream(EntryName(kEntries / 2), &m);
    z.Save();
    z.Close();
  }
  state.counters["entries"] = kEntries;
  state.counters["file_KB"] = static_cast<double>(FileSizeOf(path)) / 1024;
}
BENCHMARK(BM_DatReplaceOneEntry_Varnel)->Unit(benchmark::kMillisecond);

// libzip, in process: open the archive, replace the entry from memory with
// the same 4 KB of new text (deflated, as the engine stores it), close, which
// rewrites the archive through a temporary file renamed over it.
void BM_DatReplaceOneEntry_libzip(benchmark::State& state) {
  const std::string path = CopyOf("libzip.dat");
  const std::string name = EntryName(kEntries / 2);
  int round = 0;
  for (auto _ : state) {
    const std::string text = Text(4096, 1000000 + round++);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), 0, &error);
    if (archive == nullptr) {
      state.SkipWithError("zip_open failed");
      break;
    }
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
    if (index < 0 || source == nullptr || zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0 ||
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0) != 0) {
      if (source != nullptr) zip_source_free(source);
      zip_discard(archive);
      state.SkipWithError("zip_file_replace failed");
      break;
    }
    if (zip_close(archive) != 0) {
      zip_discard(archive);
      state.SkipWithError("zip_close failed");
      break;
    }
  }
  state.counters["entries"] = kEntries;
  state.counters["file_KB"] = static_cast<double>(FileSizeOf(path)) / 1024;
}
BENCHMARK(BM_DatReplaceOneEntry_libzip)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
