#pragma once
// The user interface's side of long work: at each step that the base and the
// engine report, the events waiting in the main thread's queue are handled,
// so that the window stays usable. Only this layer runs the event loop.
#include "services/files/external_programs.h"

class TEventPumpProgress : public TWorkProgress {
 public:
  void Step() override;
};
