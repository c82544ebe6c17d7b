#pragma once
// Running external programs and keeping the window alive during long work.

// Handles the events waiting in the main thread's queue and returns when none
// is left; long loops call it between steps so the window stays usable.
void ProcessPendingMessages();
