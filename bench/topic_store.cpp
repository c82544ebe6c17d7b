// The topic store beside SQLite holding the same zlib-compressed texts keyed
// by title: 5,000 topics of 10 KB written and read back, one 500 KB topic
// read, and 10,000 random-title look-ups on a 5,000-topic outline.
//
// Both sides do the same work. Writing: the store adds each topic (its record
// and outline item, the text deflated at level 9 into records); SQLite inserts
// (title, size, level-9 deflate of the text) in one transaction. Reading: each
// topic is looked up by title, its compressed bytes read from the file and
// inflated into a new string; SQLite runs the whole pass in one read
// transaction (BEGIN ... COMMIT), as a program reading a whole project would,
// with one prepared statement. Look-ups: title to record number, title to
// rowid through the primary key index (the 10,000 of a pass in one read
// transaction too: outside one, each statement takes and lets go the file's
// lock).
//
// The store inflates with libdeflate (whole-buffer, the Adler-32 trailer not
// checked). SQLite's rows are read twice: inflated by zlib's uncompress() (as
// a program on zlib alone would), and by the same libdeflate call as the
// store's ("SameInflater"), so that the store's own share shows apart from
// the inflater's. The 500 KB topic is not the same stream on both sides: the
// store's file holds it as 28 chunks of 18,000 characters, each a stream of
// its own (no dictionary carried over, its own blocks and code tables), which
// deflate about a fifth larger and inflate in about 1.7 times the time of the
// one stream SQLite holds, with the same inflater. So SQLite also reads it as
// the store holds it ("SameChunks"): the same 18,000-character chunks, each
// deflated at level 9 into a row of its own, read in order in one read
// transaction and inflated by the same call, one after the other.
//
// Run pinned to one core for the single-core figures and unpinned for the
// threaded ones: the store shares a long topic's chunks out to as many
// threads (at most 4) as the process may use, in runs of 64 chunks at least,
// so the 500 KB topic (28 chunks) and the 10 KB ones are read on one thread
// either way; the "processors" counter shows what the process may use.
//
//   taskset -c 0 ./build/bench/topic_store --benchmark_counters_tabular=true
//   ./build/bench/topic_store --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/vcl/sysutils.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "services/files/paths.h"

namespace {
constexpr int kTopics = 5000;
constexpr std::size_t kTopicSize = 10 * 1024;
constexpr std::size_t kBigSize = 500 * 1024;
constexpr int kLookups = 10000;

std::string Folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "varnel-bench-topic-store";
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Topic markup of about `n` bytes: formatting codes, words and line ends, each
// topic its own mix.
std::string Markup(std::size_t n, unsigned seed) {
  static const char* words[] = {"rubrique ", "texte ", "aide ", "fenêtre ", "lien ", "projet ", "compilation ",
                                "\r\n", "<<FNT(Arial,10,-,G)>>", "<<FNT(-,-,-,-)>>", "<<BMP(C,image.png)>>",
                                "<<LNK(Autre rubrique,Voir aussi)>>", "été ", "1234 "};
  std::mt19937 rng(seed);
  std::string s;
  s.reserve(n + 64);
  while (s.size() < n) {
    s += words[rng() % 14];
    if (rng() % 9 == 0) s += std::to_string(rng() % 100000) + " ";
  }
  // Whole lines only, so that the text reads back from lines unchanged.
  s.resize(n);
  s.resize(s.rfind("\r\n") + 2);
  return s;
}

std::string Title(int i) { return "Rubrique numéro " + std::to_string(i); }

const std::vector<std::string>& Texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t;
    for (int i = 0; i < kTopics; ++i) t.push_back(Markup(kTopicSize, static_cast<unsigned>(i)));
    return t;
  }();
  return texts;
}

std::size_t TotalSize() {
  static const std::size_t total = [] {
    std::size_t t = 0;
    for (const std::string& s : Texts()) t += s.size();
    return t;
  }();
  return total;
}

const std::string& BigText() {
  static const std::string text = Markup(kBigSize, 99);
  return text;
}

std::vector<int> RandomTopics() {
  std::mt19937 rng(7);
  std::vector<int> picks(kLookups);
  for (int& p : picks) p = static_cast<int>(rng() % kTopics);
  return picks;
}

// ---------------------------------------------------------------- topic store

// A fresh project holding the 5,000 topics (and the big one when asked).
void FillStore(const std::string& base, bool big) {
  CloseTopicStore();
  std::filesystem::remove(FsPath(base + ".HDT"));
  if (!OpenTopicStore(base)) throw std::runtime_error("store not opened");
  TNewTopic t;
  TStringList lines;
  t.Lines = &lines;
  for (int i = 0; i < kTopics; ++i) {
    lines.SetText(Texts()[static_cast<std::size_t>(i)]);
    if (AddTopic(Title(i), 1, "t" + std::to_string(i), t) < 0) throw std::runtime_error("write");
  }
  if (big) {
    lines.SetText(BigText());
    AddTopic("Grande", 1, "grande", t);
  }
}

void BM_StoreWriteTopics(benchmark::State& state) {
  const std::string base = Folder() + "ecrit";
  for (auto _ : state) FillStore(base, false);
  state.counters["topics"] = kTopics;
  CloseTopicStore();
}

void BM_StoreReadTopics(benchmark::State& state) {
  const std::string base = Folder() + "lu";
  FillStore(base, false);
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (int i = 0; i < kTopics; ++i) bytes += ReadTopicText(Title(i)).size();
    if (bytes != TotalSize()) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(bytes);
  }
  CloseTopicStore();
}

void BM_StoreReadBigTopic(benchmark::State& state) {
  const std::string base = Folder() + "grand";
  FillStore(base, true);
  for (auto _ : state) {
    const std::string text = ReadTopicText("Grande");
    if (text.size() != BigText().size()) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["processors"] = UsableProcessorCount();
  CloseTopicStore();
}

void BM_StoreTitleLookups(benchmark::State& state) {
  const std::string base = Folder() + "titres";
  FillStore(base, false);
  std::vector<std::string> titles;
  for (int p : RandomTopics()) titles.push_back(Title(p));
  for (auto _ : state) {
    long sum = 0;
    for (const std::string& t : titles) sum += GetTopicRecord(t);
    benchmark::DoNotOptimize(sum);
  }
  CloseTopicStore();
}

// ---------------------------------------------------------------- SQLite

struct Db {
  sqlite3* db = nullptr;
  explicit Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite open");
  }
  ~Db() { sqlite3_close(db); }
  void Exec(const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
};

struct Stmt {
  sqlite3_stmt* s = nullptr;
  Stmt(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
  }
  ~Stmt() { sqlite3_finalize(s); }
};

std::string Compress(const std::string& text) {
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string out(size, '\0');
  compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  out.resize(size);
  return out;
}

std::string Uncompress(const void* data, int size, std::size_t plain) {
  std::string out(plain, '\0');
  uLongf n = static_cast<uLongf>(plain);
  uncompress(reinterpret_cast<Bytef*>(out.data()), &n, static_cast<const Bytef*>(data), static_cast<uLong>(size));
  out.resize(n);
  return out;
}

// The store's own way: raw deflate data after the two-byte header, decoded
// whole into a room of the known size.
std::string InflateSame(const void* data, int size, std::size_t plain) {
  static libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  std::string out(plain, '\0');
  std::size_t used = 0, produced = 0;
  if (size < 2 || libdeflate_deflate_decompress_ex(d, static_cast<const char*>(data) + 2, static_cast<std::size_t>(size) - 2,
                                                   out.data(), plain, &used, &produced) != LIBDEFLATE_SUCCESS)
    return std::string();
  out.resize(produced);
  return out;
}

void FillDb(const std::string& path, bool big) {
  std::filesystem::remove(path);
  Db db(path);
  db.Exec("CREATE TABLE topics(title TEXT PRIMARY KEY, size INTEGER, body BLOB)");
  db.Exec("CREATE TABLE chunks(title TEXT, part INTEGER, size INTEGER, body BLOB, PRIMARY KEY(title, part))");
  db.Exec("BEGIN");
  Stmt ins(db.db, "INSERT INTO topics(title, size, body) VALUES(?, ?, ?)");
  auto add = [&](const std::string& title, const std::string& text) {
    const std::string packed = Compress(text);
    sqlite3_bind_text(ins.s, 1, title.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins.s, 2, static_cast<int>(text.size()));
    sqlite3_bind_blob(ins.s, 3, packed.data(), static_cast<int>(packed.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(ins.s) != SQLITE_DONE) throw std::runtime_error("insert");
    sqlite3_reset(ins.s);
  };
  for (int i = 0; i < kTopics; ++i) add(Title(i), Texts()[static_cast<std::size_t>(i)]);
  if (big) {
    add("Grande", BigText());
    Stmt chunk(db.db, "INSERT INTO chunks(title, part, size, body) VALUES(?, ?, ?, ?)");
    const std::string& text = BigText();
    const std::size_t length = static_cast<std::size_t>(kChunkLength);
    for (std::size_t at = 0, part = 0; at < text.size(); at += length, ++part) {
      const std::string plain = text.substr(at, length);
      const std::string packed = Compress(plain);
      sqlite3_bind_text(chunk.s, 1, "Grande", -1, SQLITE_STATIC);
      sqlite3_bind_int(chunk.s, 2, static_cast<int>(part));
      sqlite3_bind_int(chunk.s, 3, static_cast<int>(plain.size()));
      sqlite3_bind_blob(chunk.s, 4, packed.data(), static_cast<int>(packed.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(chunk.s) != SQLITE_DONE) throw std::runtime_error("insert");
      sqlite3_reset(chunk.s);
    }
  }
  db.Exec("COMMIT");
}

std::string ReadDb(Stmt& sel, const std::string& title, bool sameInflater = false) {
  sqlite3_bind_text(sel.s, 1, title.c_str(), -1, SQLITE_STATIC);
  std::string text;
  if (sqlite3_step(sel.s) == SQLITE_ROW)
    text = (sameInflater ? InflateSame : Uncompress)(sqlite3_column_blob(sel.s, 1), sqlite3_column_bytes(sel.s, 1),
                                                     static_cast<std::size_t>(sqlite3_column_int(sel.s, 0)));
  sqlite3_reset(sel.s);
  return text;
}

void BM_SqliteWriteTopics(benchmark::State& state) {
  const std::string path = Folder() + "ecrit.db";
  for (auto _ : state) FillDb(path, false);
  state.counters["topics"] = kTopics;
}

void SqliteReadTopics(benchmark::State& state, bool sameInflater) {
  const std::string path = Folder() + "lu.db";
  FillDb(path, false);
  Db db(path);
  Stmt sel(db.db, "SELECT size, body FROM topics WHERE title = ?");
  for (auto _ : state) {
    std::size_t bytes = 0;
    db.Exec("BEGIN");
    for (int i = 0; i < kTopics; ++i) bytes += ReadDb(sel, Title(i), sameInflater).size();
    db.Exec("COMMIT");
    if (bytes != TotalSize()) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_SqliteReadTopics(benchmark::State& state) { SqliteReadTopics(state, false); }
void BM_SqliteReadTopicsSameInflater(benchmark::State& state) { SqliteReadTopics(state, true); }

void SqliteReadBigTopic(benchmark::State& state, bool sameInflater) {
  const std::string path = Folder() + "grand.db";
  FillDb(path, true);
  Db db(path);
  Stmt sel(db.db, "SELECT size, body FROM topics WHERE title = ?");
  for (auto _ : state) {
    const std::string text = ReadDb(sel, "Grande", sameInflater);
    if (text.size() != BigText().size()) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(text.data());
  }
}
void BM_SqliteReadBigTopic(benchmark::State& state) { SqliteReadBigTopic(state, false); }
void BM_SqliteReadBigTopicSameInflater(benchmark::State& state) { SqliteReadBigTopic(state, true); }

// Appends a row's raw deflate data, decoded whole into a room kept between
// calls (as the store decodes a chunk), to `out`.
bool InflateAppend(const void* data, int size, std::size_t plain, std::string& out) {
  static libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  static std::string room;
  if (room.size() < plain) room.resize(plain);
  std::size_t used = 0, produced = 0;
  if (size < 2 || libdeflate_deflate_decompress_ex(d, static_cast<const char*>(data) + 2, static_cast<std::size_t>(size) - 2,
                                                   room.data(), plain, &used, &produced) != LIBDEFLATE_SUCCESS)
    return false;
  out.append(room.data(), produced);
  return true;
}

// The big topic as the store holds it: its chunks' rows in order, each
// inflated by the store's call and appended.
void BM_SqliteReadBigTopicSameChunks(benchmark::State& state) {
  const std::string path = Folder() + "grand.db";
  FillDb(path, true);
  Db db(path);
  Stmt sel(db.db, "SELECT size, body FROM chunks WHERE title = ? ORDER BY part");
  auto read = [&](std::string& text) {
    text.clear();
    text.reserve(BigText().size());
    db.Exec("BEGIN");
    sqlite3_bind_text(sel.s, 1, "Grande", -1, SQLITE_STATIC);
    bool sound = true;
    while (sqlite3_step(sel.s) == SQLITE_ROW)
      sound = InflateAppend(sqlite3_column_blob(sel.s, 1), sqlite3_column_bytes(sel.s, 1),
                            static_cast<std::size_t>(sqlite3_column_int(sel.s, 0)), text) &&
              sound;
    sqlite3_reset(sel.s);
    db.Exec("COMMIT");
    return sound;
  };
  // The chunks give the text back whole, once, outside the timing.
  std::string text;
  if (!read(text) || text != BigText()) {
    state.SkipWithError("the chunks do not give the text back");
    return;
  }
  for (auto _ : state) {
    std::string again;
    if (!read(again) || again.size() != BigText().size()) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(again.data());
  }
}

void BM_SqliteTitleLookups(benchmark::State& state) {
  const std::string path = Folder() + "titres.db";
  FillDb(path, false);
  Db db(path);
  Stmt sel(db.db, "SELECT rowid FROM topics WHERE title = ?");
  std::vector<std::string> titles;
  for (int p : RandomTopics()) titles.push_back(Title(p));
  for (auto _ : state) {
    long sum = 0;
    db.Exec("BEGIN");
    for (const std::string& t : titles) {
      sqlite3_bind_text(sel.s, 1, t.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(sel.s) == SQLITE_ROW) sum += sqlite3_column_int64(sel.s, 0);
      sqlite3_reset(sel.s);
    }
    db.Exec("COMMIT");
    benchmark::DoNotOptimize(sum);
  }
}
}  // namespace

BENCHMARK(BM_StoreWriteTopics)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SqliteWriteTopics)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StoreReadTopics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadTopics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadTopicsSameInflater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreReadBigTopic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadBigTopic)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadBigTopicSameInflater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteReadBigTopicSameChunks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StoreTitleLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteTitleLookups)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
