/*
 * Helpers shared by the script tests, which turn a run into comparable text. Describe renders a
 * variant as Kind:text, an array as Array[a|b] (recursing into nested items), and an object as
 * Object. RunSource compiles and runs one source, catches any exception into an error string, and
 * captures both output and the engine's Result. RegisterTestNatives registers, once per process,
 * the test constants and natives and a host class hierarchy whose instances are counted so tests
 * can see when the object table frees them.
 */
#include "script_test_support.h"

#include "script/engine/host_variables.h"
#include "script/engine/native_registry.h"
#include "script/engine/script_objects.h"

std::string Describe(const TVariant& v) {
  if (v.IsArray()) {
    std::string s = "Array[";
    for (std::size_t i = 0; i < v.ArrayCount(); ++i) s += (i ? "|" : "") + Describe(v.ArrayItem(i));
    return s + "]";
  }
  if (v.IsObject()) return "Object";
  return v.KindName() + ":" + v.ToString();
}

ScriptRunResult RunSource(const std::string& source) {
  RegisterTestNatives();
  // Result is reset before each run, so a script that never assigns it is described as an empty
  // variant rather than a value left over from an earlier test.
  InternalResult() = TVariant();
  ScriptRunResult r;
  TRScript script;
  script.SetSourceText(source);
  try {
    r.output = script.CompileAndRun();
  } catch (const std::exception& e) {
    r.error = e.what();
    r.output = ScriptOutput;
  }
  r.result = Describe(InternalResult());
  return r;
}

namespace {

// A host object for the object tests.
struct TTestCounter {
  int value = 0;
  // Counts constructions minus destructions, so a test can check through TestCountersAlive that a
  // script's Free, or the object table's release, really destroyed each counter.
  static int live;
  TTestCounter() { ++live; }
  ~TTestCounter() { --live; }
};
int TTestCounter::live = 0;

}  // namespace

int TestCountersAlive() { return TTestCounter::live; }

void RegisterTestNatives() {
  // The registry persists for the whole process, so registration runs only on the first call and
  // later calls return at once; tests may call it freely before each run.
  static bool done = false;
  if (done) return;
  done = true;
  InitScriptEngine();
  RegisterConstant("TESTFORTYTWO", TVariant::Int(42));
  RegisterConstant("TESTWORD", TVariant::Str("mot"));
  // Swap(a, b): both by reference.
  RegisterProcedure(
      "TestSwap",
      [](TNativeCall& c) {
        // Both parameters are psVar, so swapping the arguments swaps the script's own variables.
        std::swap(c.Arg(0), c.Arg(1));
        return TVariant();
      },
      {psVar, psVar});
  // Sum of the elements of an array parameter.
  RegisterFunction(
      "TestSum",
      [](TNativeCall& c) {
        const TVariant& a = c.Arg(0);
        std::int32_t s = 0;
        // The array argument carries its element count in item 0 and the elements in items 1 to n.
        // For example, items [3, 1, 2, 4] give 1 + 2 + 4 = 7.
        std::int32_t n = a.ArrayItem(0).ToInt();
        for (std::int32_t i = 1; i <= n; ++i) s += a.ArrayItem(static_cast<std::size_t>(i)).ToInt();
        return TVariant::Int(s);
      },
      {psArray});
  // The text of any value, for writing numbers.
  RegisterFunction("TestStr", [](TNativeCall& c) { return TVariant::Str(c.Arg(0).ToString()); }, {psValue});
  // Four parameters: their texts joined.
  RegisterFunction(
      "TestJoin4",
      [](TNativeCall& c) {
        return TVariant::Str(c.Arg(0).ToString() + c.Arg(1).ToString() + c.Arg(2).ToString() + c.Arg(3).ToString());
      },
      {psValue, psValue, psValue, psValue});
  RegisterFunction("TestFail", [](TNativeCall&) -> TVariant { throw Exception("boom"); }, {psValue});
  RegisterFunction("TestFailNoArgs", [](TNativeCall&) -> TVariant { throw Exception("boom"); }, {psNone});
  // A host class with a parent, a method, a property and an indexed property.
  RegisterHostClass("TTestCounter", "TTestBase");
  RegisterHostClass("TTestBase", "TPersistent");
  RegisterFunction(
      "TTestCounter.Create",
      [](TNativeCall&) { return TScriptObjects::Instance().Adopt(std::make_unique<TTestCounter>()); }, {psNone});
  RegisterProcedure(
      "TTestCounter.Free",
      [](TNativeCall& c) {
        TScriptObjects::Instance().Free(c.Self);
        return TVariant();
      },
      {psNone});
  RegisterProcedure(
      "TTestCounter.Bump",
      [](TNativeCall& c) {
        // Get<TTestCounter> resolves the script's handle in c.Self back to the adopted counter.
        TScriptObjects::Instance().Get<TTestCounter>(c.Self)->value += c.Arg(0).ToInt();
        return TVariant();
      },
      {psValue});
  RegisterProperty(
      "TTestCounter.Value",
      [](TNativeCall& c) { return TVariant::Int(TScriptObjects::Instance().Get<TTestCounter>(c.Self)->value); },
      [](TNativeCall& c) {
        TScriptObjects::Instance().Get<TTestCounter>(c.Self)->value = c.Arg(0).ToInt();
        return TVariant();
      });
  RegisterIndexedProperty(
      "TTestCounter.Cell", 2,
      [](TNativeCall& c) {
        // Reads value * 100 + i * 10 + j; with value 5, Cell(1, 2) gives 500 + 10 + 2 = 512.
        return TVariant::Int(TScriptObjects::Instance().Get<TTestCounter>(c.Self)->value * 100 +
                             c.Arg(0).ToInt() * 10 + c.Arg(1).ToInt());
      },
      [](TNativeCall& c) {
        // The setter receives both indexes and then the assigned value; Cell(1, 2) := 3 sets value
        // to 10 + 2 + 3 = 15.
        TScriptObjects::Instance().Get<TTestCounter>(c.Self)->value =
            c.Arg(0).ToInt() * 10 + c.Arg(1).ToInt() + c.Arg(2).ToInt();
        return TVariant();
      });
  // A method found through the parent class only.
  RegisterFunction("TTestBase.Kind", [](TNativeCall&) { return TVariant::Str("base"); }, {psNone});
}
