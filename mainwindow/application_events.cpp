/*
 * Keeps the idle and activation handlers in one function-local static record and wires each to Qt
 * only once. Installing the first idle handler connects the current thread's event dispatcher's
 * aboutToBlock signal to RunIdle. Installing the first activation handler connects the
 * application's state change to OnActivate or OnDeactivate. Removing a handler only clears its
 * pointer and leaves the connection in place, so the accessors then return a default that does
 * nothing. TIdlePause saves and clears the idle pointer, and its destructor puts it back.
 */
#include "mainwindow/application_events.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QObject>
#include <QThread>

namespace {

struct THandlers {
  TIdleHandler* idle = nullptr;
  TActivationHandler* activation = nullptr;
  QMetaObject::Connection idleConnection;
  QMetaObject::Connection stateConnection;
  bool inIdle = false;
};

THandlers& Handlers() {
  static THandlers handlers;
  return handlers;
}

void RunIdle() {
  THandlers& h = Handlers();
  if (h.idle == nullptr || h.inIdle) return;
  // A handler that processes events itself must not run again inside itself.
  h.inIdle = true;
  h.idle->OnIdle();
  h.inIdle = false;
}

}  // namespace

TIdleHandler& IdleHandler() {
  static TIdleHandler none;
  TIdleHandler* idle = Handlers().idle;
  return idle != nullptr ? *idle : none;
}

void SetIdleHandler(TIdleHandler* handler) {
  THandlers& h = Handlers();
  h.idle = handler;
  // The connection is made only while none exists, so a handler installed again after removal
  // reuses it; when the thread has no dispatcher yet, nothing is connected and a later call tries
  // again.
  if (handler != nullptr && !h.idleConnection) {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (dispatcher != nullptr) {
      h.idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &RunIdle);
    }
  }
}

void RemoveIdleHandler() { Handlers().idle = nullptr; }

bool HasIdleHandler() { return Handlers().idle != nullptr; }

TIdlePause::TIdlePause() : paused_(Handlers().idle) { RemoveIdleHandler(); }

// Restoring goes through SetIdleHandler, so it also makes the dispatcher connection if none was
// made before.
TIdlePause::~TIdlePause() { SetIdleHandler(paused_); }

TActivationHandler& ActivationHandler() {
  static TActivationHandler none;
  TActivationHandler* activation = Handlers().activation;
  return activation != nullptr ? *activation : none;
}

void SetActivationHandler(TActivationHandler* handler) {
  THandlers& h = Handlers();
  h.activation = handler;
  // qGuiApp is null before the application object exists; then nothing is connected until a later
  // call.
  if (handler != nullptr && !h.stateConnection && qGuiApp != nullptr) {
    h.stateConnection = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged,
                                         [](Qt::ApplicationState state) {
                                           if (state == Qt::ApplicationActive) {
                                             // The handler is looked up at each signal, so one
                                             // replaced or removed later is honoured; after
                                             // removal the default's empty methods run.
                                             ActivationHandler().OnActivate();
                                           } else {
                                             ActivationHandler().OnDeactivate();
                                           }
                                         });
  }
}
