#include "services/files/external_programs.h"

#include <QCoreApplication>
#include <QThread>

void ProcessPendingMessages() {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() != app->thread()) return;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}
