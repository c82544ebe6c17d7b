#pragma once
// The application's idle handler and its activation handlers, as the main
// window installs and removes them.
//
// The idle handler runs each time the event queue has become empty (just
// before the program waits for the next event); commands that must not be
// disturbed by idle work remove it while they run and install it again.
#include <functional>

void SetIdleHandler(std::function<void()> handler);
void RemoveIdleHandler();
bool HasIdleHandler();

// Called when the application becomes active and when it stops being
// active; empty functions remove them.
void SetActivationHandlers(std::function<void()> activate, std::function<void()> deactivate);
