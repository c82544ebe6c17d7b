// The built-ins over the open project as the bundled scripts call them, side
// by side with Lua 5.4 making the same calls into the same routines:
//
//   ./build/bench/project_builtins --benchmark_counters_tabular=true
//
// - Outline calls: the loop of the contents script ("listoftopic.spr") over
//   1,250 to 10,000 topics on three levels, eight built-in calls per topic
//   (GetNomOf, GetLevelOf three times, IsCompil, GetTableMatiere,
//   TitreToHtmlFile, GetTitreOf). Lua runs the same loop and calls the very
//   same native routines through a C function per built-in, so both sides do
//   the same work behind each call; what differs is the interpreter and the
//   cost of a call. The counter "per_call" is the time of one call.
// - The contents script itself, run as a publication runs a component, over
//   the same outlines (no peer: the file copy and output are its own).
// - The glossary script ("glossaryterme.spr") over 125 to 1,000 terms, each
//   cited by two pages.
// - 5,000 SetDynaTopicSearch calls within a publication run, then the end of
//   the run that writes the search data: one file, written once.
// Every size is run at 1x, 2x, 4x (and 8x for the outline) to show the time
// grows linearly.
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench/script_peers.h"
#include "bench_project.h"
#include "project/object/vr_project.h"
#include "project/store/topic_creation.h"
#include "project/store/topic_store.h"
#include "publish/engine/compile_state.h"
#include "publish/engine/compile_state_reset.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/script_pool.h"
#include "publish/pages/def_link.h"
#include "script/engine/native_registry.h"
#include "script/library/script_library.h"
#include "services/files/file_routines.h"
#include "services/publication_state/publish_state.h"

namespace fs = std::filesystem;

namespace {

std::string Folder() {
  static const std::string dir = [] {
    auto p = fs::temp_directory_path() / "varnel-bench-builtins";
    fs::remove_all(p);
    fs::create_directories(p);
    return p.string() + "/";
  }();
  return dir;
}

// One project object for the whole run; the project of each size is made
// once and opened when a benchmark of that size starts.
TkaskVrProject& Project() {
  static std::unique_ptr<TkaskVrProject> project = [] {
    auto p = MakeBenchProjectObject(Folder() + "work/");
    InitScriptLibrary();
    return p;
  }();
  return *project;
}

// A project of `topics` topics on three levels: a chapter every 25 topics,
// a section every 5 within it, pages under the sections.
std::string ProjectOf(int topics) {
  static std::map<int, std::string> made;
  if (auto it = made.find(topics); it != made.end()) return it->second;
  const std::string name = "P" + std::to_string(topics);
  ForceFolder(Folder() + name);
  const std::string base = Folder() + name + "/" + name;
  if (!OpenTopicStore(base)) std::abort();
  TStringList lines;
  lines.SetText("Le texte de la rubrique.");
  int chapter = 1, section = 1;
  for (int i = 0; i < topics; ++i) {
    // Every topic goes after the last one, so topic i is on line i + 2.
    const int parent = i % 25 == 0 ? 1 : i % 5 == 0 ? chapter : section;
    TNewTopic t;
    t.Lines = &lines;
    if (AddTopic("Rubrique " + std::to_string(i), parent, "r" + std::to_string(i), t) <= 0) std::abort();
    if (i % 25 == 0) chapter = i + 2;
    if (i % 5 == 0) section = i + 2;
  }
  CloseProjectStore();
  return made[topics] = base + ".tbx";
}

void Open(int topics) {
  TkaskVrProject& project = Project();
  const std::string file = ProjectOf(topics);
  if (project.ProjectFile != file) {
    if (!project.ProjectFile.empty()) project.CloseProject();
    if (!project.OpenProject(file)) std::abort();
    // Where a publication of the project writes, as the publish command sets it.
    SetPublicationRoot(ExtractFilePath(file));
  }
}

int Topics(benchmark::State& state) { return static_cast<int>(1250 * state.range(0)); }

const char* kOutlineLoop =
    "var i, n, niveau: integer; nom, s: string;\n"
    "begin\n"
    "  n := GetTopicCount;\n"
    "  for i := 0 to n do\n"
    "  begin\n"
    "    nom := GetNomOf(i);\n"
    "    niveau := GetLevelOf(i) + GetLevelOf(i) + GetLevelOf(i);\n"
    "    if IsCompil(i) and GetTableMatiere(nom) then s := TitreToHtmlFile(nom) + GetTitreOf(i);\n"
    "  end;\n"
    "end.\n";
const char* kOutlineLoopLua =
    "local n = GetTopicCount()\n"
    "local niveau, s\n"
    "for i = 0, n do\n"
    "  local nom = GetNomOf(i)\n"
    "  niveau = GetLevelOf(i) + GetLevelOf(i) + GetLevelOf(i)\n"
    "  if IsCompil(i) and GetTableMatiere(nom) then s = TitreToHtmlFile(nom) .. GetTitreOf(i) end\n"
    "end\n";
constexpr int kCallsPerTopic = 8;

// A Lua function calling the native routine of a built-in, its entry the
// closure's upvalue: arguments and result converted as scripts pass them.
int CallNative(lua_State* L) {
  auto* entry = static_cast<const TFunListItem*>(lua_touserdata(L, lua_upvalueindex(1)));
  std::array<TVariant, kArgSlots> args;
  const int n = lua_gettop(L);
  for (int i = 0; i < n && i < kArgSlots; ++i) {
    if (lua_isinteger(L, i + 1)) {
      args[static_cast<std::size_t>(i)] = TVariant::Int(static_cast<std::int32_t>(lua_tointeger(L, i + 1)));
    } else {
      std::size_t len = 0;
      const char* s = lua_tolstring(L, i + 1, &len);
      args[static_cast<std::size_t>(i)] = TVariant::Str(std::string_view(s, len));
    }
  }
  TNativeCall call;
  call.Entry = entry;
  call.Args = args.data();
  const TVariant result = entry->Routine(call);
  switch (result.Kind()) {
    case TVarKind::Integer: lua_pushinteger(L, result.ToInt()); break;
    case TVarKind::Boolean: lua_pushboolean(L, result.ToInt() != 0); break;
    default: {
      const std::string s = result.ToString();
      lua_pushlstring(L, s.data(), s.size());
    }
  }
  return 1;
}

void BindNatives(Lua& lua) {
  for (const char* name :
       {"GetTopicCount", "GetNomOf", "GetLevelOf", "IsCompil", "GetTableMatiere", "TitreToHtmlFile", "GetTitreOf"}) {
    const TFunListItem* entry = FunList().Find(name);
    if (entry == nullptr) std::abort();
    lua_pushlightuserdata(lua.L, const_cast<TFunListItem*>(entry));
    lua_pushcclosure(lua.L, CallNative, 1);
    lua_setglobal(lua.L, name);
  }
}

void Counters(benchmark::State& state, int topics) {
  state.counters["topics"] = topics;
  state.counters["per_call"] = benchmark::Counter(static_cast<double>(topics) * kCallsPerTopic,
                                                  benchmark::Counter::kIsIterationInvariantRate |
                                                      benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

void Varnel_OutlineCalls(benchmark::State& state) {
  const int topics = Topics(state);
  Open(topics);
  const std::string bytes = CompileProgram(kOutlineLoop);
  for (auto _ : state) RunProgram(bytes);
  Counters(state, topics);
}
void Lua_OutlineCalls(benchmark::State& state) {
  const int topics = Topics(state);
  Open(topics);
  Lua lua;
  BindNatives(lua);
  lua.Load(kOutlineLoopLua);
  for (auto _ : state) lua.CallTop();
  Counters(state, topics);
}

void Varnel_ListOfTopicScript(benchmark::State& state) {
  const int topics = Topics(state);
  Open(topics);
  const std::string script = Folder() + "work/SYSTEM.VRN/SCRIPT/listoftopic.spr";
  std::size_t size = 0;
  for (auto _ : state) {
    ClearIncludeCache();
    size = IncludeScriptOrSource(script, "all=true").size();
  }
  if (size < 100) {
    TScriptRunReport report;
    RunScriptFile(script, "all=true", &report);
    state.SkipWithError(("the contents script wrote no list: " + report.Error).c_str());
  }
  state.counters["topics"] = topics;
  state.counters["output"] = static_cast<double>(size);
  state.SetComplexityN(state.range(0));
}

void Varnel_GlossaryScript(benchmark::State& state) {
  Open(1250);
  const int terms = static_cast<int>(125 * state.range(0));
  StoreLists().Definitions.Clear();
  DefinitionLinks().Clear();
  for (int i = 0; i < terms; ++i) {
    const std::string term = "terme" + std::to_string(i);
    StoreLists().Definitions.Add(term + "=La definition du terme numéro " + std::to_string(i) + ".");
    DefinitionLinks().AddLink(term, "Rubrique " + std::to_string(i));
    DefinitionLinks().AddLink(term, "Rubrique " + std::to_string(i + 1));
  }
  const std::string script = Folder() + "work/SYSTEM.VRN/SCRIPT/glossaryterme.spr";
  std::size_t size = 0;
  for (auto _ : state) {
    ClearIncludeCache();
    size = IncludeScriptOrSource(script, "").size();
  }
  StoreLists().Definitions.Clear();
  DefinitionLinks().Clear();
  state.counters["terms"] = terms;
  state.counters["output"] = static_cast<double>(size);
  state.SetComplexityN(state.range(0));
}

void Varnel_SearchData5k(benchmark::State& state) {
  Open(1250);
  const int calls = static_cast<int>(5000 * state.range(0));
  const std::string bytes = CompileProgram(
      "var i: integer;\n"
      "begin for i := 1 to " +
      std::to_string(calls) + " do SetDynaTopicSearch('Page ' + IntToStr(i), 'texte', 'Le contenu cherche.') end.");
  TPublishState publish;
  publish.OutputHtml = true;
  for (auto _ : state) {
    TPublicationScope scope(publish, true);
    RunProgram(bytes);
    // The end of the run writes the search data, once.
    ResetCompileState();
  }
  state.counters["calls"] = calls;
  state.SetComplexityN(state.range(0));
}

#define SIZES Arg(1)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)
BENCHMARK(Varnel_OutlineCalls)->SIZES->Arg(8);
BENCHMARK(Lua_OutlineCalls)->SIZES->Arg(8);
BENCHMARK(Varnel_ListOfTopicScript)->SIZES->Arg(8);
BENCHMARK(Varnel_GlossaryScript)->SIZES->Arg(8);
BENCHMARK(Varnel_SearchData5k)->SIZES;

}  // namespace

BENCHMARK_MAIN();
