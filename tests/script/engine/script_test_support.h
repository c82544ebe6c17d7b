#pragma once
// Helpers of the script engine tests: run a source text and describe values.
#include <string>

#include "script/engine/host_variables.h"
#include "script/engine/script_facade.h"

// A value as "Kind:text", arrays as "Array[e0|e1|...]".
std::string Describe(const TVariant& v);

struct ScriptRunResult {
  std::string output;
  std::string result;  // Describe() of the host-bound Result after the run
  std::string error;   // the exception's message, empty when the run succeeded
};

// Runs source text (no file) on a fresh TRScript; the host-bound Result is
// cleared first.
ScriptRunResult RunSource(const std::string& source);

// Registers the natives that the engine tests call (once): see the .cpp.
void RegisterTestNatives();
