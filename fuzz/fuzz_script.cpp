// Any bytes as a script source: compiling and running with a small budget
// never crashes, whatever the source; the same bytes taken as a compiled
// program are either refused when loaded or run within the budget.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "script/engine/script_facade.h"
#include "script/engine/script_objects.h"

namespace {

struct TFuzzBox {
  int value = 0;
};

void Setup() {
  InitScriptEngine();
  ScriptMaxTextLength = 1 << 16;
  // Natives of every parameter shape, and a host class with objects.
  RegisterProcedure(
      "Swap",
      [](TNativeCall& c) {
        std::swap(c.Arg(0), c.Arg(1));
        return TVariant();
      },
      {psVar, psVar});
  RegisterFunction(
      "Sum",
      [](TNativeCall& c) {
        std::int32_t s = 0;
        const TVariant& a = c.Arg(0);
        for (std::size_t i = 1; i < a.ArrayCount(); ++i) s += a.ArrayItem(i).ToInt();
        return TVariant::Int(s);
      },
      {psArray});
  RegisterFunction("Str", [](TNativeCall& c) { return TVariant::Str(c.Arg(0).ToString()); }, {psValue});
  RegisterConstant("clRed", TVariant::Int(255));
  RegisterHostClass("TBox", "TPersistent");
  RegisterFunction(
      "TBox.Create", [](TNativeCall&) { return TScriptObjects::Instance().Adopt(std::make_unique<TFuzzBox>()); },
      {psNone});
  RegisterProcedure(
      "TBox.Free",
      [](TNativeCall& c) {
        TScriptObjects::Instance().Free(c.Self);
        return TVariant();
      },
      {psNone});
  RegisterProperty(
      "TBox.Value", [](TNativeCall& c) { return TVariant::Int(TScriptObjects::Instance().Get<TFuzzBox>(c.Self)->value); },
      [](TNativeCall& c) {
        TScriptObjects::Instance().Get<TFuzzBox>(c.Self)->value = c.Arg(0).ToInt();
        return TVariant();
      });
  RegisterIndexedProperty(
      "TBox.Cell", 1, [](TNativeCall& c) { return c.Arg(0); },
      [](TNativeCall& c) {
        TScriptObjects::Instance().Get<TFuzzBox>(c.Self)->value = c.Arg(1).ToInt();
        return TVariant();
      });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  std::string bytes(reinterpret_cast<const char*>(data), size);

  TRScript script;
  script.Limits.MaxInstructions = 20000;
  script.SetSourceText(bytes);
  try {
    script.CompileAndRun();
  } catch (const std::exception&) {
    // A refused input is a right answer; only crashes count.
  }

  try {
    TBinProg prog{std::string_view(bytes)};
    prog.Run(0, TScriptRunLimits{20000, nullptr});
  } catch (const std::exception&) {
    // A refused input is a right answer; only crashes count.
  }
  return 0;
}
