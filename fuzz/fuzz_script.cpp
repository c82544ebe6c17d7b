// Any bytes as a script source, run with the whole script library: compiling
// and running with a small budget never crashes, whatever the source and
// whatever built-ins it calls, and its files stay inside a temporary
// publication root and work folder. The same bytes taken as a compiled
// program are either refused when loaded or run within the budget.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "publish/engine/compile_state_reset.h"
#include "publish/engine/page_injection.h"
#include "publish/engine/publication_root.h"
#include "publish/engine/published_pictures.h"
#include "publish/engine/script_pool.h"
#include "script/engine/script_facade.h"
#include "script/engine/script_objects.h"
#include "script/library/library_state.h"
#include "script/library/script_library.h"
#include "services/files/work_folder.h"
#include "services/publication_state/compile_variables.h"

namespace {

constexpr std::uint64_t kBudget = 20000;

struct TFuzzBox {
  int value = 0;
};

std::filesystem::path& Scratch() {
  static std::filesystem::path folder;
  return folder;
}

// A fresh publication root and work folder in the temporary folder.
void MakeFolders() {
  std::filesystem::remove_all(Scratch());
  std::filesystem::create_directories(Scratch() / "racine" / "SCRIPT");
  std::filesystem::create_directories(Scratch() / "travail" / "SYSTEM.VRN" / "SCRIPT");
}

void Setup() {
  char pattern[] = "/tmp/fuzz_script_XXXXXX";
  Scratch() = mkdtemp(pattern);
  MakeFolders();
  SetPublicationRoot(Scratch().string() + "/racine/");
  SetWorkFolder(Scratch().string() + "/travail/");
  std::atexit([] { std::filesystem::remove_all(Scratch()); });
  InitScriptLibrary();
  ScriptMaxTextLength = 1 << 16;
  PooledRunInstructionLimit = kBudget;
  // Natives of every parameter shape, and a host class with objects.
  RegisterProcedure(
      "FuzzSwap",
      [](TNativeCall& c) {
        std::swap(c.Arg(0), c.Arg(1));
        return TVariant();
      },
      {psVar, psVar});
  RegisterFunction(
      "FuzzSum",
      [](TNativeCall& c) {
        std::int32_t s = 0;
        const TVariant& a = c.Arg(0);
        for (std::size_t i = 1; i < a.ArrayCount(); ++i) s += a.ArrayItem(i).ToInt();
        return TVariant::Int(s);
      },
      {psArray});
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
  static unsigned runs = 0;
  // What scripts wrote stays bounded: the folders are made afresh now and then.
  if (++runs % 1000 == 0) MakeFolders();
  std::string bytes(reinterpret_cast<const char*>(data), size);

  // As a component through the pool; a first line "//..." (a comment to the
  // compiler) gives its parameters.
  std::string parameters;
  if (bytes.starts_with("//")) parameters = bytes.substr(2, bytes.find('\n') == std::string::npos ? std::string::npos : bytes.find('\n') - 2);
  RunScriptText(bytes, parameters);
  ResetCompileState();
  BeginPageInjection();
  ScriptArray().Clear();
  ForcedPictureTypes().Clear();
  CompileVariables().Clear();

  try {
    TBinProg prog{std::string_view(bytes)};
    prog.Run(0, TScriptRunLimits{kBudget, nullptr});
  } catch (const std::exception&) {
    // A refused input is a right answer; only crashes count.
  }
  return 0;
}
