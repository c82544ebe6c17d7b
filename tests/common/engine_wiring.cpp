#include "common/engine_wiring.h"

void WireEngineForTests() {}

void UnwireEngineForTests() {}
