// The script library side by side with Lua 5.4 on the same work:
//
//   ./build/bench/script_library --benchmark_counters_tabular=true
//
// - 10^5 Writeln calls making about 1 MB of output (Lua: table.concat);
// - 10^6 calls each of Copy, Pos and Replace (Lua: string.sub, string.find
//   with plain search, string.gsub);
// - 10,000 runs of a component script with parameters through the
//   interpreter pool, as a publication runs them within one topic: the file
//   looked at once, its program kept in memory, the machine reset for each run
//   (Lua: lua_pcall of a precompiled chunk reading a parameter table).
// Each is run at 1x, 2x and 4x its size to show that the time grows linearly.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/script_peers.h"
#include "platform/vcl/classes.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "script/engine/script_facade.h"
#include "script/library/script_library.h"
#include "services/files/paths.h"
#include "services/files/work_folder.h"

namespace {

// A program calling the library's built-ins.
std::string Compile(const std::string& source) {
  InitScriptLibrary();
  return CompileProgram(source);
}

std::string N(benchmark::State& state, long base) { return std::to_string(base * state.range(0)); }

// ---------------------------------------------------------------- output
void Varnel_Writeln100k(benchmark::State& state) {
  const std::string bytes =
      Compile("var i: integer; begin for i := 1 to " + N(state, 100000) + " do Writeln('abcdefgh') end.");
  for (auto _ : state) {
    ScriptOutput.clear();
    RunProgram(bytes);
    benchmark::DoNotOptimize(ScriptOutput.size());
  }
  state.counters["bytes"] = static_cast<double>(ScriptOutput.size());
  state.SetComplexityN(state.range(0));
}
void Lua_Writeln100k(benchmark::State& state) {
  Lua lua;
  lua.Load("local t = {} for i = 1, " + N(state, 100000) +
           " do t[#t + 1] = 'abcdefgh' t[#t + 1] = '\\r\\n' end return table.concat(t)");
  for (auto _ : state) lua.CallTop();
  state.SetComplexityN(state.range(0));
}

// ---------------------------------------------------------------- text built-ins
const char* kText = "'Une phrase de test pour la bibliotheque des scripts'";

// 10^6 x the size of one statement over the text t, in a loop of each language.
void VarnelTextLoop(benchmark::State& state, const std::string& statement) {
  const std::string bytes = Compile("var i, p: integer; s, t: string; begin t := " + std::string(kText) +
                                           "; for i := 1 to " + N(state, 1000000) + " do " + statement + " end.");
  for (auto _ : state) RunProgram(bytes);
  state.SetComplexityN(state.range(0));
}
void LuaTextLoop(benchmark::State& state, const std::string& statement) {
  Lua lua;
  lua.Load("local s, p local t = " + std::string(kText) + " for i = 1, " + N(state, 1000000) + " do " + statement +
           " end return s");
  for (auto _ : state) lua.CallTop();
  state.SetComplexityN(state.range(0));
}

void Varnel_Copy1M(benchmark::State& state) { VarnelTextLoop(state, "s := Copy(t, 5, 6)"); }
void Lua_Copy1M(benchmark::State& state) { LuaTextLoop(state, "s = string.sub(t, 5, 10)"); }
void Varnel_Pos1M(benchmark::State& state) { VarnelTextLoop(state, "p := Pos('scripts', t)"); }
void Lua_Pos1M(benchmark::State& state) { LuaTextLoop(state, "p = string.find(t, 'scripts', 1, true)"); }
void Varnel_Replace1M(benchmark::State& state) { VarnelTextLoop(state, "s := Replace(t, 'de', 'du')"); }
void Lua_Replace1M(benchmark::State& state) { LuaTextLoop(state, "s = string.gsub(t, 'de', 'du')"); }

// ---------------------------------------------------------------- pooled component runs
const char* kComponent =
    "// @param=string.titre:=Sommaire\n"
    "var i, n: integer;\n"
    "begin\n"
    "  n := StrToInt(GetParam('n', '3'));\n"
    "  Write('<h2>' + GetParam('titre', 'Sans titre') + '</h2>');\n"
    "  for i := 1 to n do\n"
    "    Write('<p>' + IntToStr(i) + '</p>');\n"
    "end.\n";
const char* kComponentLua =
    "local out = {}\n"
    "local n = tonumber(params.n or '3')\n"
    "out[#out + 1] = '<h2>' .. (params.titre or 'Sans titre') .. '</h2>'\n"
    "for i = 1, n do out[#out + 1] = '<p>' .. tostring(i) .. '</p>' end\n"
    "return table.concat(out)\n";

struct TComponentFolder {
  std::filesystem::path folder;
  std::string file;
  TComponentFolder() {
    char pattern[] = "/tmp/bench_script_library_XXXXXX";
    folder = mkdtemp(pattern);
    SetPublicationRoot(folder.string() + "/");
    SetWorkFolder(folder.string() + "/");
    file = folder.string() + "/composant.spr";
    TStringList lines;
    lines.SetText(kComponent);
    lines.SaveToFile(file);
  }
  ~TComponentFolder() { std::filesystem::remove_all(folder); }
};

void Varnel_ComponentRuns10k(benchmark::State& state) {
  InitScriptLibrary();
  TComponentFolder folder;
  const long runs = 10000 * state.range(0);
  std::size_t size = 0;
  for (auto _ : state)
    for (long k = 0; k < runs; ++k) {
      // Each inclusion as on a new topic: the include cache would answer
      // every run after the first.
      ClearIncludeCache();
      size = IncludeScriptOrSource(folder.file, "titre=Accueil,n=3").size();
    }
  state.counters["output"] = static_cast<double>(size);
  state.SetComplexityN(state.range(0));
}
void Lua_ComponentRuns10k(benchmark::State& state) {
  Lua lua;
  lua.Load(kComponentLua);
  const long runs = 10000 * state.range(0);
  for (auto _ : state)
    for (long k = 0; k < runs; ++k) {
      lua_newtable(lua.L);
      lua_pushstring(lua.L, "Accueil");
      lua_setfield(lua.L, -2, "titre");
      lua_pushstring(lua.L, "3");
      lua_setfield(lua.L, -2, "n");
      lua_setglobal(lua.L, "params");
      lua.CallTop();
    }
  state.SetComplexityN(state.range(0));
}

}  // namespace

#define SIZES Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN)
BENCHMARK(Varnel_Writeln100k)->SIZES;
BENCHMARK(Lua_Writeln100k)->SIZES;
BENCHMARK(Varnel_Copy1M)->SIZES;
BENCHMARK(Lua_Copy1M)->SIZES;
BENCHMARK(Varnel_Pos1M)->SIZES;
BENCHMARK(Lua_Pos1M)->SIZES;
BENCHMARK(Varnel_Replace1M)->SIZES;
BENCHMARK(Lua_Replace1M)->SIZES;
BENCHMARK(Varnel_ComponentRuns10k)->SIZES;
BENCHMARK(Lua_ComponentRuns10k)->SIZES;

BENCHMARK_MAIN();
