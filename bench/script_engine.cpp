// The script engine side by side with Lua 5.4 on the same algorithms.
//
//   ./build/bench/script_engine --benchmark_counters_tabular=true
//
// Each pair runs one algorithm written once in the script language and once
// in Lua: an integer loop, calls of a two-parameter function, appends to the
// output, compiling a generated program of 20,000 lines, and runs of one
// 50-line script from its compiled cache (the file read, checked and loaded
// each run, as a publication does once per topic).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/script_peers.h"
#include "platform/vcl/classes.h"
#include "script/engine/script_facade.h"
#include "services/files/paths.h"

namespace {

// ---------------------------------------------------------------- integer loop
const char* kLoopScript = "var i, s: integer; begin s := 0; for i := 1 to 10000000 do s := s + i end.";
const char* kLoopLua = "local s = 0 for i = 1, 10000000 do s = s + i end return s";

// The program is compiled once, outside the timed loop, so each iteration times only RunProgram on
// the same bytes; CompileProgram also calls InitScriptEngine before compiling.
void Varnel_IntegerLoop10M(benchmark::State& state) {
  std::string bytes = CompileProgram(kLoopScript);
  for (auto _ : state) RunProgram(bytes);
}
// Load leaves the compiled chunk on the Lua stack, and CallTop pushes a copy of it before each
// call, so the original stays on top for the next iteration. The sum the chunk returns is dropped,
// because CallTop asks lua_pcall for zero results.
void Lua_IntegerLoop10M(benchmark::State& state) {
  Lua lua;
  lua.Load(kLoopLua);
  for (auto _ : state) lua.CallTop();
}

// ---------------------------------------------------------------- calls
const char* kCallScript =
    "function Add(a, b: integer): integer; begin Result := a + b end;\n"
    "var i, s: integer;\n"
    "begin s := 0; for i := 1 to 1000000 do s := Add(s, i) end.";
// Add and add are declared once, and each of the 1,000,000 iterations makes one call with the
// running sum and the counter.
const char* kCallLua =
    "local function add(a, b) return a + b end\n"
    "local s = 0 for i = 1, 1000000 do s = add(s, i) end return s";

void Varnel_Calls1M(benchmark::State& state) {
  std::string bytes = CompileProgram(kCallScript);
  for (auto _ : state) RunProgram(bytes);
}
void Lua_Calls1M(benchmark::State& state) {
  Lua lua;
  lua.Load(kCallLua);
  for (auto _ : state) lua.CallTop();
}

// ---------------------------------------------------------------- output appends
void Varnel_OutputAppends(benchmark::State& state) {
  // The benchmark argument (100000, 200000 or 400000) is written into the source text, so each
  // argument compiles its own program before timing starts.
  std::string bytes = CompileProgram("var i: integer; begin for i := 1 to " + std::to_string(state.range(0)) +
                                     " do Write('x') end.");
  for (auto _ : state) {
    // Clearing ScriptOutput before every run keeps output from piling up across iterations.
    // Without it, the buffer would grow by range(0) bytes per iteration, and later runs would time
    // appends to an ever larger string.
    ScriptOutput.clear();
    RunProgram(bytes);
    benchmark::DoNotOptimize(ScriptOutput.size());
  }
  // The append count is passed as N, so Complexity(oN) can fit time against it across the three
  // arguments.
  state.SetComplexityN(state.range(0));
}
void Lua_OutputAppends(benchmark::State& state) {
  Lua lua;
  // The Lua peer fills a table with one-character strings and joins them once, with table.concat,
  // when the chunk returns.
  lua.Load("local t = {} for i = 1, " + std::to_string(state.range(0)) +
           " do t[#t + 1] = 'x' end return table.concat(t)");
  for (auto _ : state) lua.CallTop();
  state.SetComplexityN(state.range(0));
}

// ---------------------------------------------------------------- compile 20,000 lines
// The same program in both languages: 200 functions of 48 lines (most call
// the one before, in chains of ten), then a main body of straight statements.
void GeneratePrograms(std::string& script, std::string& lua) {
  // The first line declares the variables, so lines starts at 1. Each script function counts 48
  // lines: 2 header lines, 11 if/else blocks of 4 lines each, the Result line and end.
  script = "var a, b, c, s, i: integer;\n";
  lua = "local a, b, c, s, i = 0, 0, 0, 0, 0\n";
  int lines = 1;
  for (int f = 0; f < 200; ++f) {
    std::string n = std::to_string(f);
    script += "function F" + n + "(x, y: integer): integer;\nbegin\n";
    lua += "function F" + n + "(x, y)\nlocal Result = 0\n";
    lines += 2;
    for (int k = 0; k < 11; ++k) {
      std::string kk = std::to_string(k);
      script += "  if x > " + kk + " then\n    Result := x - y * " + kk + "\n  else\n    Result := x + y;\n";
      lua += "  if x > " + kk + " then\n    Result = x - y * " + kk + "\n  else\n    Result = x + y end\n";
      lines += 4;
    }
    // F0, F10, …, F190 begin a chain and call nothing. Each of the other 180 functions calls the
    // one before it, so calls nest at most nine deep, as in F9 → F8 → … → F0.
    if (f % 10 != 0) {
      script += "  Result := Result + F" + std::to_string(f - 1) + "(1, 2);\n";
      lua += "  Result = Result + F" + std::to_string(f - 1) + "(1, 2)\n";
    } else {
      script += "  Result := Result + 1;\n";
      lua += "  Result = Result + 1\n";
    }
    script += "end;\n";
    lua += "  return Result\nend\n";
    lines += 2;
  }
  script += "begin\n";
  lua += "do\n";
  ++lines;
  for (int k = 0; lines < 19999; ++k, ++lines) {
    // k % 200 cycles through every function, and k % 4 picks one of four statement kinds in turn.
    std::string f = std::to_string(k % 200);
    switch (k % 4) {
      case 0:
        script += "  a := F" + f + "(a, " + std::to_string(k) + ") + b * 2;\n";
        lua += "  a = F" + f + "(a, " + std::to_string(k) + ") + b * 2\n";
        break;
      case 1:
        script += "  if a > b then b := b + 1 else c := c - 1;\n";
        lua += "  if a > b then b = b + 1 else c = c - 1 end\n";
        break;
      case 2:
        script += "  s := s + 'abc' + 'def';\n";
        lua += "  s = s .. 'abc' .. 'def'\n";
        break;
      default:
        script += "  for i := 1 to 3 do c := c + i;\n";
        lua += "  for i = 1, 3 do c = c + i end\n";
    }
  }
  script += "end.\n";
  lua += "end\n";
}

void Varnel_Compile20kLines(benchmark::State& state) {
  InitScriptEngine();
  std::string script, lua;
  GeneratePrograms(script, lua);
  std::size_t size = 0;
  for (auto _ : state) {
    // A fresh stream and compiler in each iteration make every iteration a full compile from
    // source. size keeps the byte count of the last compile for the counter.
    TMemoryStream out;
    TRScriptiler compiler(script, out);
    compiler.Compile();
    size = out.Bytes().size();
  }
  state.counters["bytes"] = static_cast<double>(size);
}
void Lua_Compile20kLines(benchmark::State& state) {
  std::string script, lua;
  GeneratePrograms(script, lua);
  Lua l;
  for (auto _ : state) {
    // Load compiles the chunk and pushes the function, which is never run. Popping it keeps the
    // stack from growing by one function per iteration.
    l.Load(lua);
    lua_pop(l.L, 1);
  }
}

// ---------------------------------------------------------------- runs from the cache
// A component of 50 lines: parameters, a loop, tests, text building.
const char* kComponentScript =
    "// @param=string.titre:=Sommaire\n"
    "// @param=list.style:plat|liste=liste\n"
    "// @hint=Une liste de liens\n"
    "var i, n, total: integer;\n"
    "    txt, sep: string;\n"
    "\n"
    "function Item(k: integer): string;\n"
    "begin\n"
    "  if k mod 2 = 0 then\n"
    "    Result := '<<LI>>pair '\n"
    "  else\n"
    "    Result := '<<LI>>impair ';\n"
    "end;\n"
    "\n"
    "procedure Line(const s: string);\n"
    "begin\n"
    "  Write(s);\n"
    "  Write(#13#10);\n"
    "end;\n"
    "\n"
    "begin\n"
    "  n := 20;\n"
    "  total := 0;\n"
    "  sep := ', ';\n"
    "  Line('<<H2>>Sommaire<<H2>>');\n"
    "  for i := 1 to n do\n"
    "  begin\n"
    "    total := total + i * 2;\n"
    "    if i > 10 then\n"
    "      txt := Item(i) + 'haut'\n"
    "    else\n"
    "      txt := Item(i) + 'bas';\n"
    "    Line(txt);\n"
    "  end;\n"
    "  while total > 100 do\n"
    "    total := total div 2;\n"
    "  repeat\n"
    "    total := total + 3;\n"
    "  until total > 90;\n"
    "  if total = 93 then\n"
    "    Write('ok')\n"
    "  else\n"
    "    Write('non');\n"
    "  Line(sep);\n"
    "  Line('<<FIN>>');\n"
    "end.\n";

// The Lua version collects its text in a table and joins it at the end, in place of the script's
// Write calls.
const char* kComponentLua =
    "local out = {}\n"
    "local i, n, total\n"
    "local line, sep\n"
    "\n"
    "local function Item(k)\n"
    "  if k % 2 == 0 then\n"
    "    return '<<LI>>pair '\n"
    "  else\n"
    "    return '<<LI>>impair '\n"
    "  end\n"
    "end\n"
    "\n"
    "local function Line(s)\n"
    "  out[#out + 1] = s\n"
    "  out[#out + 1] = '\\r\\n'\n"
    "end\n"
    "\n"
    "n = 20\n"
    "total = 0\n"
    "sep = ', '\n"
    "Line('<<H2>>Sommaire<<H2>>')\n"
    "for i = 1, n do\n"
    "  total = total + i * 2\n"
    "  if i > 10 then\n"
    "    line = Item(i) .. 'haut'\n"
    "  else\n"
    "    line = Item(i) .. 'bas'\n"
    "  end\n"
    "  Line(line)\n"
    "end\n"
    "while total > 100 do\n"
    "  total = total // 2\n"
    "end\n"
    "repeat\n"
    "  total = total + 3\n"
    "until total > 90\n"
    "if total == 93 then\n"
    "  out[#out + 1] = 'ok'\n"
    "else\n"
    "  out[#out + 1] = 'non'\n"
    "end\n"
    "Line(sep)\n"
    "Line('<<FIN>>')\n"
    "return table.concat(out)\n";

// The folder sits under the system temp directory and is created if needed. Its trailing slash
// lets both cached-run benchmarks append file names directly.
std::string BenchFolder() {
  std::string dir = AnsiPath(std::filesystem::temp_directory_path()) + "/varnel-bench-script/";
  std::filesystem::create_directories(FsPath(dir));
  return dir;
}

// Each timed iteration performs this many runs, so the time of one iteration covers 10,000 runs.
constexpr int kCachedRuns = 10000;

void Varnel_CachedRuns10k(benchmark::State& state) {
  InitScriptEngine();
  std::string dir = BenchFolder();
  std::string file = dir + "composant.spr";
  WriteFileAtomic(file, kComponentScript);
  // Any composant.bin left from an earlier run is deleted, so the first CompileAndRun below starts
  // without it.
  DeleteFile(dir + "composant.bin");
  TStringList lines;
  lines.SetText(kComponentScript);
  TRScript script;
  script.SetSource(lines);
  script.FileName = file;
  std::string first = script.CompileAndRun();  // writes the cache
  for (auto _ : state) {
    for (int k = 0; k < kCachedRuns; ++k) {
      // Source and FileName are set again before every run, the same way as before the first run.
      script.SetSource(lines);
      script.FileName = file;
      benchmark::DoNotOptimize(script.CompileAndRun());
    }
  }
  // Checked once, after timing. If the last run was not loaded from the cache, the figures
  // measured something other than cached runs, and the result is marked as an error.
  if (!script.LoadedFromCache()) state.SkipWithError("the cache was not used");
  // The counter is the length of the first run's output, taken before timing.
  state.counters["output"] = static_cast<double>(first.size());
}

// A lua_Writer for lua_dump: each piece is appended to the std::string passed as ud, and returning
// 0 lets the dump continue.
int LuaWriter(lua_State*, const void* p, size_t size, void* ud) {
  static_cast<std::string*>(ud)->append(static_cast<const char*>(p), size);
  return 0;
}

void Lua_CachedRuns10k(benchmark::State& state) {
  std::string dir = BenchFolder();
  std::string file = dir + "composant.luac";
  Lua lua;
  lua.Load(kComponentLua);
  std::string dumped;
  // Dumps the loaded chunk as binary into dumped, with strip 0 so debug information stays. The
  // function is then popped, and the dump is written to composant.luac.
  lua_dump(lua.L, LuaWriter, &dumped, 0);
  lua_pop(lua.L, 1);
  WriteFileAtomic(file, dumped);
  std::string path = FsPath(file).string();
  std::size_t size = 0;
  for (auto _ : state) {
    for (int k = 0; k < kCachedRuns; ++k) {
      // Mode "b" accepts only a binary chunk, so each run reads and loads the precompiled file
      // without parsing source. lua_pcall asks for one result, the joined string.
      if (luaL_loadfilex(lua.L, path.c_str(), "b") != LUA_OK || lua_pcall(lua.L, 0, 1, 0) != LUA_OK) {
        // After a failed load or call, the error message is on top of the stack.
        state.SkipWithError(lua_tostring(lua.L, -1));
        return;
      }
      // The returned string's length is kept for the counter, and the pop keeps the stack level
      // across the 10,000 runs.
      size = lua_rawlen(lua.L, -1);
      lua_pop(lua.L, 1);
    }
  }
  state.counters["output"] = static_cast<double>(size);
}

}  // namespace

BENCHMARK(Varnel_IntegerLoop10M)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_IntegerLoop10M)->Unit(benchmark::kMillisecond);
BENCHMARK(Varnel_Calls1M)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_Calls1M)->Unit(benchmark::kMillisecond);
// Three sizes, each double the one before, so the oN fit can show whether time grows linearly.
BENCHMARK(Varnel_OutputAppends)->Arg(100000)->Arg(200000)->Arg(400000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_OutputAppends)->Arg(100000)->Arg(200000)->Arg(400000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(Varnel_Compile20kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_Compile20kLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Varnel_CachedRuns10k)->Unit(benchmark::kMillisecond);
BENCHMARK(Lua_CachedRuns10k)->Unit(benchmark::kMillisecond);

// BENCHMARK_MAIN supplies main, which parses flags such as --benchmark_counters_tabular and runs
// every registered benchmark.
BENCHMARK_MAIN();
