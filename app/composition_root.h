#pragma once
// The composition root: the one place where the implementations that higher
// layers give to the interfaces of lower ones are made and handed over. The
// program calls WireLayers() before its main window is made and
// UnwireLayers() after it is gone; the user-interface tests and benchmarks do
// the same through this library. The engine's part of the wiring is a library
// of its own (without the user interface), which the engine tests use.

// Installs every implementation for the whole run.
void WireLayers();
// Puts every interface back to its default (no project, no window).
void UnwireLayers();

// The engine's part: what the project level and the publication give to the
// folders below them.
void WireEngine();
void UnwireEngine();
