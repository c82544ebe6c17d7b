#include "common/engine_wiring.h"

#include "app/composition_root.h"

// The engine's part of the program's own wiring; what the user interface
// answers (the questions to the author) keeps its "cancelled" defaults.
void WireEngineForTests() { WireEngine(); }

void UnwireEngineForTests() { UnwireEngine(); }
