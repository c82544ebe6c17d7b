#pragma once
// The program's own modules (shared libraries built beside it and opened on
// first use, so that their heavy dependencies are not bound at start).
#include <string>

// Opens the module `name`, beside the program first (an installed program
// carries its modules), then at `builtPath` when it is not empty (tests and
// benchmarks run from other folders), and returns its entry point `symbol`.
// nullptr when none gives it; `error` then says why, in French, after
// `what` ("L'aperçu PDF ne peut pas être chargé").
void* LoadProgramModule(const char* name, const char* builtPath, const char* symbol, const std::string& what,
                        std::string& error);
