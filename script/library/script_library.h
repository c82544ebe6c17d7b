#pragma once
// The script library: every built-in function, named constant and host class
// that scripts may use.
//
// InitScriptLibrary runs once before any script is compiled (the program
// entry, the test mains and the tools call it; later calls do nothing): it
// makes the script engine's own natives, the table functions and the
// library's lists, registers every built-in with its kind and parameter
// shapes, the named constants and the host classes with their parents, and
// switches side effects on. Built-ins whose behaviour is still to come are
// registered all the same and end the script with "<nom> : fonction pas
// encore disponible", so the registry, and with it the compiled caches of
// scripts, stays the same when they arrive. Nothing is saved at exit.
#include <cstdint>

void InitScriptLibrary();

// Seeds the one pseudo-random generator of Random (Randomize seeds it from the
// clock); the same seed gives the same numbers.
void SeedScriptRandom(std::uint32_t seed);
