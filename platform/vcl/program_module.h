#pragma once
// The program's own modules (shared libraries built beside it and opened on
// first use, so that their heavy dependencies are not bound at start).
#include <atomic>
#include <mutex>
#include <string>

// Opens the module `name`, beside the program first (an installed program
// carries its modules), then at `builtPath` when it is not empty (tests and
// benchmarks run from other folders), and returns its entry point `symbol`.
// nullptr when none gives it; `error` then says why, in French, after
// `what` ("L'aperçu PDF ne peut pas être chargé").
void* LoadProgramModule(const char* name, const char* builtPath, const char* symbol, const std::string& what,
                        std::string& error);

// A module's entry point, looked up once, on the first call that needs it,
// whatever the thread.
class TProgramModule {
 public:
  TProgramModule(const char* name, const char* builtPath, const char* symbol, std::string what)
      : Name(name), BuiltPath(builtPath), SymbolName(symbol), What(std::move(what)) {}
  // The entry point, the module opened if need be; nullptr when it cannot be,
  // Error() then saying why.
  void* Entry();
  const std::string& Error();
  // Whether the module has been opened with its entry point, without opening it.
  bool Loaded() const { return Found.load() != nullptr; }

 private:
  void Load();

  const char* Name;
  const char* BuiltPath;
  const char* SymbolName;
  std::string What;
  std::once_flag Once;
  std::string Why;
  std::atomic<void*> Found{nullptr};
};
