#include "mainwindow/application_events.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QObject>
#include <QThread>

namespace {

struct THandlers {
  std::function<void()> idle;
  std::function<void()> activate;
  std::function<void()> deactivate;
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
  if (!h.idle || h.inIdle) return;
  // A handler that processes events itself must not run again inside itself.
  h.inIdle = true;
  const auto handler = h.idle;
  handler();
  h.inIdle = false;
}

}  // namespace

void SetIdleHandler(std::function<void()> handler) {
  THandlers& h = Handlers();
  h.idle = std::move(handler);
  if (!h.idleConnection) {
    auto* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    if (dispatcher != nullptr) {
      h.idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &RunIdle);
    }
  }
}

void RemoveIdleHandler() { Handlers().idle = nullptr; }

bool HasIdleHandler() { return static_cast<bool>(Handlers().idle); }

void SetActivationHandlers(std::function<void()> activate, std::function<void()> deactivate) {
  THandlers& h = Handlers();
  h.activate = std::move(activate);
  h.deactivate = std::move(deactivate);
  if (!h.stateConnection && qGuiApp != nullptr) {
    h.stateConnection = QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged,
                                         [](Qt::ApplicationState state) {
                                           THandlers& hs = Handlers();
                                           if (state == Qt::ApplicationActive) {
                                             if (hs.activate) hs.activate();
                                           } else if (hs.deactivate) {
                                             hs.deactivate();
                                           }
                                         });
  }
}
