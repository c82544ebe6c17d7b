// Restore points, old LH5 backups and the CSV import at the sizes of a large
// project, each beside a peer doing the same work on the same files:
//
// - a point of a project with a 100 MB topic store (".HDT", records of text
//   and zeros as the store writes them) and a 50 MB data file (".dat", a zip
//   archive), data file included, beside `zip -9` of the same two files; and
//   its restore into the project beside `unzip -o` of that zip; libzip does
//   both in process too (the two files deflated at level 9 into a new
//   archive, then written out again), so that no shell or process start
//   enters the peer's figure;
// - pruning 500 points down to 50;
// - decoding LH5 files of 12.5, 25 and 50 MB of the same records beside lhasa
//   (`lha -xq`) extracting the same stream from an ".lzh" archive, both writing
//   the file;
// - the CSV import of 2,500, 5,000 and 10,000 lines into an open project.
//
//   ./build/bench/restore_points --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>

#include "bench_libzip.h"
#include "bench_scratch.h"
#include "platform/zip/zip_archive.h"
#include "project/containers/lh5_decoder.h"
#include "project/containers/restore_points.h"
#include "project/dialogs/import_dialogs.h"
#include "project/store/store_view.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_record.h"
#include "project/store/topic_store.h"
#include "project/containers/lh5_encoder.h"
#include "services/files/file_routines.h"
#include "services/files/paths.h"

namespace fs = std::filesystem;

namespace {

std::string Folder() {
  static const std::string dir = BenchScratchFolder("varnel-bench-points");
  return dir;
}

std::string Text(std::size_t n, unsigned seed) { return TopicLikeText(n, seed); }

// Records of the store's size: a text, then zeros.
std::string Records(std::size_t bytes, unsigned seed) {
  std::string out;
  const std::size_t record = static_cast<std::size_t>(kTopicRecordSize);
  out.reserve(bytes + record);
  std::mt19937 rng(seed);
  while (out.size() < bytes) {
    const std::size_t text = 400 + rng() % 6000;
    out += Text(text, static_cast<unsigned>(rng()));
    out += std::string(record - text, '\0');
  }
  return out;
}

// A real project (two topics) whose store is grown to 100 MB and with a 50 MB
// data file.
struct TBigProject {
  std::string file, base;
  TBigProject() {
    base = Folder() + "Grand/GRAND";
    ForceFolder(Folder() + "Grand");
    if (!OpenTopicStore(base)) std::abort();
    TNewTopic topic;
    AddTopic("Accueil", 1, "Accueil", topic);
    AddTopic("Suite", 1, "Suite", topic);
    CloseProjectStore();
    CloseTopicStore();
    file = AnsiPath(FsPath(base + ".TBX"));
    const std::string store = AnsiPath(FsPath(base + ".HDT"));
    std::string bytes = ReadFileBytes(store);
    bytes += Records(100u << 20, 1);
    const std::size_t record = static_cast<std::size_t>(kTopicRecordSize);
    bytes.resize(bytes.size() / record * record);
    WriteFileAtomic(store, bytes);
    TZipArchive zip;
    zip.Open(base + ".dat");
    for (int i = 0; i < 50; ++i) zip.Add("data/entree" + std::to_string(i) + ".txt", Text(1u << 20, 100 + i));
    zip.Close();
  }
};

TBigProject& Big() {
  static TBigProject project;
  return project;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

void BM_MakePoint(benchmark::State& state) {
  TBigProject& p = Big();
  std::string point;
  for (auto _ : state) {
    point = CreateRestorePoint(p.file, "bench", true);
    if (point.empty()) state.SkipWithError("no point");
    state.PauseTiming();
    DeleteFile(point);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * (FileSizeOf(p.base + ".HDT") + FileSizeOf(p.base + ".dat")));
}
BENCHMARK(BM_MakePoint)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_Zip9(benchmark::State& state) {
  TBigProject& p = Big();
  const std::string out = Folder() + "peer.zip";
  const std::string command = "cd " + Quote(Folder() + "Grand") + " && zip -9 -q " + Quote(out) + " " +
                              Quote(ExtractFileName(AnsiPath(FsPath(p.base + ".HDT")))) + " GRAND.dat";
  for (auto _ : state) {
    DeleteFile(out);
    if (std::system(command.c_str()) != 0) state.SkipWithError("zip failed");
  }
}
BENCHMARK(BM_Zip9)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_LibzipWrite9(benchmark::State& state) {
  TBigProject& p = Big();
  const std::string out = Folder() + "libzip.zip";
  const std::vector<std::string> names = {ExtractFileName(AnsiPath(FsPath(p.base + ".HDT"))), "GRAND.dat"};
  for (auto _ : state)
    if (!LibzipWrite(Folder() + "Grand", names, out, 9)) state.SkipWithError("libzip failed");
}
BENCHMARK(BM_LibzipWrite9)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_RestorePoint(benchmark::State& state) {
  TBigProject& p = Big();
  const std::string point = CreateRestorePoint(p.file, "bench", true);
  for (auto _ : state) RestoreProject(p.file, point);
  DeleteFile(point);
}
BENCHMARK(BM_RestorePoint)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_Unzip(benchmark::State& state) {
  Big();
  const std::string zip = Folder() + "peer.zip";
  const std::string into = Folder() + "unzipped";
  ForceFolder(into);
  if (!FileExists(zip)) {
    state.SkipWithError("run BM_Zip9 first");
    return;
  }
  const std::string command = "unzip -o -q " + Quote(zip) + " -d " + Quote(into);
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("unzip failed");
}
BENCHMARK(BM_Unzip)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_LibzipExtract(benchmark::State& state) {
  Big();
  const std::string zip = Folder() + "libzip.zip";
  if (!FileExists(zip)) {
    state.SkipWithError("run BM_LibzipWrite9 first");
    return;
  }
  for (auto _ : state)
    if (!LibzipExtract(zip, Folder() + "libzip-out")) state.SkipWithError("libzip failed");
}
BENCHMARK(BM_LibzipExtract)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

void BM_Prune500(benchmark::State& state) {
  const std::string project = Folder() + "Elague/";
  for (auto _ : state) {
    state.PauseTiming();
    ForceFolder(project + "RESTAURATION.VRN");
    for (int i = 0; i < 500; ++i) {
      char name[64];
      std::snprintf(name, sizeof name, "2025-01-01 %02d-%02d-%02d%s.rst", i / 3600, i / 60 % 60, i % 60, i % 50 == 0 ? "!" : "");
      WriteFileAtomic(project + "RESTAURATION.VRN/" + name, "x");
    }
    state.ResumeTiming();
    PruneRestorePoints(project, 50);
  }
}
BENCHMARK(BM_Prune500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The LH5 files and archives of each size, made once.
struct TLh5Input {
  std::string file, archive, name;
};
const TLh5Input& Lh5Input(std::int64_t megabytes10) {
  static std::map<std::int64_t, TLh5Input> made;
  auto it = made.find(megabytes10);
  if (it != made.end()) return it->second;
  const std::string data = Records(static_cast<std::size_t>(megabytes10) * (1u << 20) / 10, 7);
  const std::string stream = Lh5EncodeStream(data);
  TLh5Input in;
  in.name = "store" + std::to_string(megabytes10) + ".bin";
  in.file = Folder() + "backup" + std::to_string(megabytes10) + ".z01";
  in.archive = Folder() + "backup" + std::to_string(megabytes10) + ".lzh";
  std::string sized;
  for (int k = 0; k < 4; ++k) sized += static_cast<char>((data.size() >> (8 * k)) & 0xFF);
  WriteFileAtomic(in.file, sized + stream);
  WriteFileAtomic(in.archive, Lh5Archive(in.name, data, stream));
  return made[megabytes10] = in;
}

void BM_Lh5Decode(benchmark::State& state) {
  const TLh5Input& in = Lh5Input(state.range(0));
  const std::string out = Folder() + "decoded.HDT";
  for (auto _ : state)
    if (!LH5DecodeFile(in.file, out)) state.SkipWithError("decoding failed");
  state.SetBytesProcessed(state.iterations() * FileSizeOf(out));
}
BENCHMARK(BM_Lh5Decode)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Lhasa(benchmark::State& state) {
  const TLh5Input& in = Lh5Input(state.range(0));
  const std::string into = Folder() + "lhasa/";
  ForceFolder(into);
  const std::string command = "cd " + Quote(into) + " && lha -xqf " + Quote(in.archive) + " >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("lhasa failed (is it installed?)");
  state.SetBytesProcessed(state.iterations() * FileSizeOf(into + in.name));
}
BENCHMARK(BM_Lhasa)->Arg(125)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvImport(benchmark::State& state) {
  const int lines = static_cast<int>(state.range(0));
  std::string csv;
  for (int i = 0; i < lines; ++i) {
    std::string text = Text(300, i);
    for (char& c : text)
      if (c == '\r' || c == '\n' || c == '"') c = ' ';
    csv += "Rubrique " + std::to_string(i) + ";" + text + "\n";
  }
  const QString text = QString::fromLatin1(csv.data(), static_cast<qsizetype>(csv.size()));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string base = Folder() + "Import" + std::to_string(++run) + "/IMPORT";
    ForceFolder(ExtractFilePath(base));
    if (!OpenTopicStore(base)) std::abort();
    TImportCSV dialog(nullptr);
    dialog.vue->setPlainText(text);
    state.ResumeTiming();
    dialog.import->click();
    state.PauseTiming();
    const bool all = dialog.Imported() == lines;
    CloseTopicStore();
    state.ResumeTiming();
    if (!all) {
      state.SkipWithError("not every line imported");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(BM_CsvImport)->Arg(2500)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  InitTopicStore();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  CloseTopicStore();
  fs::remove_all(Folder());
  return 0;
}
