#include "services/windows/event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

void TEventPumpProgress::Step() {
  // Work on another thread reports steps too; only the main thread owns the
  // window's events.
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}
