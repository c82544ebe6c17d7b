// The table engine side by side with its peers on tables of 8 fields:
//   load and save  against Python's csv module (/usr/bin/python3, delimiter ";"),
//   the query      against SQLite in memory, without an index,
//   sort by number and DISTINCT on their own (their time per row must stay flat).
//
//   ./build/bench/table_engine --benchmark_counters_tabular=true
//
// Python's times are measured inside the interpreter (start-up excluded) and
// reported as manual times; its save flushes to disk as the engine's does.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "script/data/mlb2.h"
#include "script/data/mlb2_sql.h"

namespace {

const char* const kQuery = "SELECT * WHERE (ville='Lyon') AND age>30 OR nom~='*dup*'";
// SQLite binds AND tighter than OR, so this selects Lyon rows older than 30 plus every row whose
// nom contains "dup". LIKE ignores ASCII case by default, so the "Dupont" names match. The "rows"
// counter lets this result be set against the engine's.
const char* const kSqlQuery =
    "SELECT * FROM t WHERE (ville='Lyon') AND age>30 OR nom LIKE '%dup%'";
// Rows pick a city by i % 7, so rows 0, 7 and 14 are Lyon.
const char* const kVilles[] = {"Lyon", "Paris", "Marseille", "Lille", "Nantes", "Grenoble", "Dijon"};

// The folder is created on the first call only, through the static initializer. The trailing slash
// lets callers append file names directly, and main removes the whole folder after the runs.
std::string Folder() {
  static const std::string dir = [] {
    auto p = std::filesystem::temp_directory_path() / "varnel-bench-tables";
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// Row i of the sample: one name in 50 holds "dup".
std::vector<std::string> SampleRow(int i) {
  return {(i % 50 == 0 ? "Dupont" : "Martin") + std::to_string(i),
          "Jean-" + std::to_string(i % 997),
          kVilles[i % 7],
          std::to_string(i % 91),
          std::to_string(69000 + i % 1000),
          "p" + std::to_string(i) + "@exemple.fr",
          std::to_string(i % 20) + "," + std::to_string(i % 10),
          i % 3 ? "France" : "Suisse"};
}

// The CSV file of n rows, written once.
const std::string& CsvFile(int n) {
  // Caches one file per row count for the whole process. References returned from the map stay
  // valid when later sizes are inserted.
  static std::map<int, std::string> files;
  auto it = files.find(n);
  if (it != files.end()) return it->second;
  TMlb2 t;
  // The field order matches SampleRow and the SQLite table's columns.
  for (const char* f : {"nom", "prenom", "ville", "age", "cp", "email", "note", "pays"}) t.AddField(f);
  for (int i = 0; i < n; ++i) t.AppendValues(SampleRow(i));
  std::string path = Folder() + "t" + std::to_string(n) + ".csv";
  t.SaveToCsv(path);
  return files.emplace(n, path).first->second;
}

// The loaded table of n rows, kept for the benchmarks that do not load.
TMlb2& Table(int n) {
  // operator[] inserts a null pointer for a new size, and that null triggers the single load.
  // Later benchmarks of the same size share the loaded table.
  static std::map<int, std::unique_ptr<TMlb2>> tables;
  auto& t = tables[n];
  if (!t) {
    t = std::make_unique<TMlb2>();
    t->LoadFromCsv(CsvFile(n));
  }
  return *t;
}

void BM_Table_LoadCsv(benchmark::State& state) {
  const std::string& path = CsvFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh table each iteration, so every load starts from empty.
    TMlb2 t;
    benchmark::DoNotOptimize(t.LoadFromCsv(path));
    state.PauseTiming();  // freeing the table is not loading it
    t.Clear();
    state.ResumeTiming();
  }
  // Counts rows, not bytes: 10000 rows over 3 iterations reports 30000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Table_SaveCsv(benchmark::State& state) {
  TMlb2& t = Table(static_cast<int>(state.range(0)));
  const std::string out = Folder() + "saved.csv";
  // The same output file is overwritten on every iteration.
  for (auto _ : state) benchmark::DoNotOptimize(t.SaveToCsv(out));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Python's csv module on the same file: each run of the interpreter reads
// (or reads, then writes) the file `reps` times and prints each time.
std::vector<double> PythonTimes(const std::string& mode, const std::string& path, int reps) {
  // In save mode t0 is taken again after reading, so only the write and fsync are timed. In load
  // mode the read is timed. Each repetition prints one number.
  const std::string script =
      "import csv, os, sys, time\n"
      "mode, path, reps = sys.argv[1], sys.argv[2], int(sys.argv[3])\n"
      "out = os.path.join(os.path.dirname(path), 'py_saved.csv')\n"
      "for _ in range(reps):\n"
      "    t0 = time.perf_counter()\n"
      "    with open(path, newline='', encoding='cp1252') as f:\n"
      "        rows = list(csv.reader(f, delimiter=';'))\n"
      "    if mode == 'save':\n"
      "        t0 = time.perf_counter()\n"
      "        with open(out, 'w', newline='', encoding='cp1252') as f:\n"
      "            csv.writer(f, delimiter=';', lineterminator='\\r\\n').writerows(rows)\n"
      "            f.flush(); os.fsync(f.fileno())\n"
      "    print(time.perf_counter() - t0, flush=True)\n";
  // The script is rewritten to the same path on every call.
  const std::string scriptPath = Folder() + "py_csv.py";
  {
    FILE* f = std::fopen(scriptPath.c_str(), "wb");
    std::fwrite(script.data(), 1, script.size(), f);
    std::fclose(f);
  }
  const std::string cmd = "/usr/bin/python3 " + scriptPath + " " + mode + " " + path + " " + std::to_string(reps);
  std::vector<double> times;
  // If popen fails the vector comes back empty, which makes PythonBenchmark skip.
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return times;
  char line[128];
  while (std::fgets(line, sizeof line, p)) times.push_back(std::strtod(line, nullptr));
  pclose(p);
  return times;
}

void PythonBenchmark(benchmark::State& state, const std::string& mode) {
  const int n = static_cast<int>(state.range(0));
  // max_iterations is the 5 set by PythonSizes, so one interpreter runs every repetition and its
  // start-up falls outside the reported times.
  const std::vector<double> times = PythonTimes(mode, CsvFile(n), static_cast<int>(state.max_iterations));
  // Skipping here keeps times[i++] below from reading past the measured values.
  if (static_cast<benchmark::IterationCount>(times.size()) < state.max_iterations) {
    state.SkipWithError("python3 did not run");
    return;
  }
  std::size_t i = 0;
  // With UseManualTime the reported time is the Python measurement, not this loop's own duration.
  for (auto _ : state) state.SetIterationTime(times[i++]);
  state.SetItemsProcessed(state.iterations() * n);
}
void BM_Python_LoadCsv(benchmark::State& state) { PythonBenchmark(state, "load"); }
void BM_Python_SaveCsv(benchmark::State& state) { PythonBenchmark(state, "save"); }

void BM_Table_Query(benchmark::State& state) {
  TMlb2& t = Table(static_cast<int>(state.range(0)));
  TMlb2Sql sql(&t);
  int rows = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sql.Execute(kQuery));
    // Only the last iteration's count is kept, which is enough since every run gives the same
    // result.
    rows = sql.Result().RowCount();
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// SQLite in memory, the same rows (age as an integer column), no index; every
// selected value is read, as the engine copies them into its result.
void BM_Sqlite_Query(benchmark::State& state) {
  // The database is built before the timed loop, so only the query is measured.
  const int n = static_cast<int>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  sqlite3_exec(db,
               "CREATE TABLE t(nom TEXT, prenom TEXT, ville TEXT, age INTEGER, cp TEXT, email TEXT, note TEXT, pays TEXT)",
               nullptr, nullptr, nullptr);
  // One transaction around all the inserts avoids SQLite committing each row on its own.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?,?,?,?,?,?,?)", -1, &ins, nullptr);
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> row = SampleRow(i);
    for (int c = 0; c < 8; ++c) {
      // Age is bound as an integer so age>30 compares numbers. SQLITE_TRANSIENT makes SQLite copy
      // each string before the row vector is destroyed.
      if (c == 3)
        sqlite3_bind_int(ins, c + 1, std::stoi(row[3]));
      else
        sqlite3_bind_text(ins, c + 1, row[c].c_str(), -1, SQLITE_TRANSIENT);
    }
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, kSqlQuery, -1, &q, nullptr);
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    // The statement is stepped to exhaustion, then reset so the next iteration reruns it.
    while (sqlite3_step(q) == SQLITE_ROW) {
      for (int c = 0; c < 8; ++c) benchmark::DoNotOptimize(sqlite3_column_text(q, c));
      ++rows;
    }
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_Table_SortByNumber(benchmark::State& state) {
  TMlb2& source = Table(static_cast<int>(state.range(0)));
  TMlb2 t;
  for (auto _ : state) {
    // Assign runs untimed, so each sort starts from the loaded order rather than from the previous
    // result.
    state.PauseTiming();
    t.Assign(source);
    state.ResumeTiming();
    benchmark::DoNotOptimize(t.SortByNumber("age", true));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Table_Distinct(benchmark::State& state) {
  TMlb2& t = Table(static_cast<int>(state.range(0)));
  TMlb2Sql sql(&t);
  int rows = 0;
  for (auto _ : state) {
    // age>=0 holds for every row. Because 7 divides 91, i % 91 fixes i % 7, so there are only 91
    // distinct (ville, age) pairs once n is at least 91.
    benchmark::DoNotOptimize(sql.Execute("SELECT DISTINCT ville, age WHERE age>=0"));
    rows = sql.Result().RowCount();
  }
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Sqlite_Distinct(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open(":memory:", &db);
  // Only the two selected columns are stored.
  sqlite3_exec(db, "CREATE TABLE t(ville TEXT, age INTEGER)", nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?,?)", -1, &ins, nullptr);
  for (int i = 0; i < n; ++i) {
    std::vector<std::string> row = SampleRow(i);
    sqlite3_bind_text(ins, 1, row[2].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(ins, 2, std::stoi(row[3]));
    sqlite3_step(ins);
    sqlite3_reset(ins);
  }
  sqlite3_finalize(ins);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(db, "SELECT DISTINCT ville, age FROM t WHERE age>=0", -1, &q, nullptr);
  int rows = 0;
  for (auto _ : state) {
    rows = 0;
    while (sqlite3_step(q) == SQLITE_ROW) {
      // Reading the first column is enough to fetch each distinct row.
      benchmark::DoNotOptimize(sqlite3_column_text(q, 0));
      ++rows;
    }
    sqlite3_reset(q);
  }
  sqlite3_finalize(q);
  sqlite3_close(db);
  state.counters["rows"] = rows;
  state.SetItemsProcessed(state.iterations() * n);
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Row counts of 10 thousand, 100 thousand and a million, reported in milliseconds.
  b->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}
void PythonSizes(benchmark::internal::Benchmark* b) {
  // The fixed 5 iterations must equal the repetitions passed to the script, since PythonBenchmark
  // reads one time per iteration.
  b->Args({10000})->Args({100000})->Args({1000000})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Table_LoadCsv)->Apply(Sizes);
BENCHMARK(BM_Python_LoadCsv)->Apply(PythonSizes);
BENCHMARK(BM_Table_SaveCsv)->Apply(Sizes);
BENCHMARK(BM_Python_SaveCsv)->Apply(PythonSizes);
BENCHMARK(BM_Table_Query)->Apply(Sizes);
BENCHMARK(BM_Sqlite_Query)->Apply(Sizes);
BENCHMARK(BM_Table_SortByNumber)->Apply(Sizes);
// The DISTINCT pair stops at 100000 rows.
BENCHMARK(BM_Table_Distinct)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sqlite_Distinct)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Deletes the CSV files, the saved files and the Python script once every benchmark has
  // finished.
  std::filesystem::remove_all(Folder());
  return 0;
}
