#pragma once
// The application's idle handler and its activation handlers, as the main
// window installs and removes them.
//
// The idle handler runs each time the event queue has become empty (just
// before the program waits for the next event); commands that must not be
// disturbed by idle work pause it while they run (TIdlePause).

class TIdleHandler {
 public:
  virtual ~TIdleHandler() = default;
  virtual void OnIdle() {}
};
// The installed handler, else the default (which does nothing).
TIdleHandler& IdleHandler();
// Installs the handler (nullptr removes it); not owned.
void SetIdleHandler(TIdleHandler* handler);
void RemoveIdleHandler();
bool HasIdleHandler();

// Removes the idle handler for the life of this object, then puts back the
// one that was installed when it began (none when none was): a pause inside
// another leaves the outer one paused.
class TIdlePause {
 public:
  TIdlePause();
  ~TIdlePause();
  TIdlePause(const TIdlePause&) = delete;
  TIdlePause& operator=(const TIdlePause&) = delete;

 private:
  TIdleHandler* paused_;
};

// Called when the application becomes active and when it stops being
// active; the default does nothing.
class TActivationHandler {
 public:
  virtual ~TActivationHandler() = default;
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
};
TActivationHandler& ActivationHandler();
// Installs the handler (nullptr removes it); not owned.
void SetActivationHandler(TActivationHandler* handler);
